#pragma once
// Shared pieces of the file-format tests: a snapshot of every program-wide table,
// patterned images, and a scratch folder that is removed afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

#include "files/FileStatus.h"
#include "model/DeviceImage.h"

// Test output names a status instead of printing its bytes.
inline void PrintTo(FileStatus status, std::ostream* os) { *os << FileStatusName(status); }

namespace filetest {

// Every table a file could touch, byte for byte.
struct CTablesSnapshot {
    std::vector<uint8_t> bytes;

    static CTablesSnapshot Take()
    {
        CTablesSnapshot s;
        auto add = [&](const void* p, std::size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            s.bytes.insert(s.bytes.end(), b, b + n);
        };
        add(g_DeviceImage, sizeof g_DeviceImage);
        add(g_GroupImages, sizeof g_GroupImages);
        add(g_EffectGroups, sizeof g_EffectGroups);
        add(g_SystemArea, sizeof g_SystemArea);
        add(g_DelayField, sizeof g_DelayField);
        add(g_SystemText, sizeof g_SystemText);
        return s;
    }
    bool operator==(const CTablesSnapshot&) const = default;
};

// A deterministic byte pattern, different for every seed.
inline void FillPattern(uint8_t* p, std::size_t n, uint32_t seed)
{
    uint32_t x = seed * 2654435761u + 12345u;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        p[i] = static_cast<uint8_t>(x >> 24);
    }
}

// Fills every table with its own pattern; the current listening position stays valid.
inline void FillAllTables(uint32_t seed)
{
    InitDefaultData();
    FillPattern(g_DeviceImage, sizeof g_DeviceImage, seed);
    for (int g = 0; g < kGroupCount; ++g)
        FillPattern(g_GroupImages[g], kImageSize, seed + 100 + g);
    FillPattern(&g_EffectGroups[0][0], sizeof g_EffectGroups, seed + 200);
    FillPattern(g_SystemArea, sizeof g_SystemArea, seed + 300);
    FillPattern(g_DelayField, sizeof g_DelayField, seed + 400);
    FillPattern(g_SystemText, sizeof g_SystemText, seed + 500);
    g_DelayField[kDelayCurrentPosition] = static_cast<uint8_t>(seed % kListenPositions);
}

class CScratchFolder {
public:
    CScratchFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("r4m-files-") + (info ? info->test_suite_name() : "x") + "-"
            + (info ? info->name() : "y") + "-" + std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CScratchFolder() { std::filesystem::remove_all(m_path); }

    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The standard output of a shell command.
inline std::string RunCommand(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

// While it lives, no file of this process grows past `bytes`: every longer write fails
// part-way, as on a full disk.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &m_previousAction);
        ::getrlimit(RLIMIT_FSIZE, &m_previousLimit);
        rlimit small = m_previousLimit;
        small.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previousLimit);
        ::sigaction(SIGXFSZ, &m_previousAction, nullptr);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;
    bool Ok() const { return m_ok; }

private:
    struct sigaction m_previousAction {};
    rlimit m_previousLimit {};
    bool m_ok = false;
};

} // namespace filetest
