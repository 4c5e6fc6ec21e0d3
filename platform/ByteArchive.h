#pragma once
// A byte archive in the manner of the class library's serialisation archive, over a
// buffer in memory: one direction (storing or loading), raw bytes, and the short
// string form (a length byte, then the characters). File routines read a whole file
// into a buffer first, so a loading archive always knows how many bytes are left and a
// routine can check a layout completely before it takes anything.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CByteArchive {
public:
    // A storing archive that collects what is written.
    CByteArchive();
    // A loading archive over a copy of `data`.
    explicit CByteArchive(std::vector<uint8_t> data);
    CByteArchive(const uint8_t* data, std::size_t size);

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }

    // Loading: bytes not yet read.
    std::size_t Remaining() const { return m_buffer.size() - m_nPos; }
    std::size_t Position() const { return m_nPos; }

    // Loading. Each returns false, and reads nothing, when fewer bytes are left than asked.
    bool Read(void* dest, std::size_t size);
    bool ReadByte(uint8_t& value);
    // The class library's string form: a length byte below 0xFF, or 0xFF and a 16-bit
    // length below 0xFFFE, or 0xFF FF FF and a 32-bit length, then the characters.
    // The wide-character marker is not supported and gives false.
    bool ReadString(std::string& value);

    // Storing.
    void Write(const void* src, std::size_t size);
    void WriteByte(uint8_t value);
    void WriteString(const std::string& value);

    // Storing: everything written so far.
    const std::vector<uint8_t>& Bytes() const { return m_buffer; }

private:
    bool m_bStoring;
    std::vector<uint8_t> m_buffer;
    std::size_t m_nPos = 0;
};
