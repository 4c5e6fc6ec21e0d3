#pragma once
// The colour entries of the colour list: per cell a text and a background colour, applied
// in the order they were set so that the last setting wins. Pure, tested without a list.

#include <cstddef>
#include <cstdint>
#include <vector>

struct CellColourEntry {
    int item = -1;
    int subItem = -1;
    uint32_t text = 0;       // 0x00BBGGRR
    uint32_t background = 0;
};

class CCellColours {
public:
    void Set(int item, int subItem, uint32_t text, uint32_t background);
    void Clear() { m_entries.clear(); }
    // A row was deleted: its entries go, and the entries of later rows move up with them.
    void RowDeleted(int item);
    // The colours of a cell, starting from the defaults.
    void Lookup(int item, int subItem, uint32_t& text, uint32_t& background) const;
    size_t Count() const { return m_entries.size(); }

private:
    std::vector<CellColourEntry> m_entries;
};
