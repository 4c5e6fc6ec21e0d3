/*
 * Keeps colour settings as a plain list that is searched in full for each lookup.
 */
#include "controls/CellColours.h"

#include <algorithm>

void CCellColours::Set(int item, int subItem, uint32_t text, uint32_t background)
{
    m_entries.push_back({item, subItem, text, background});
}

void CCellColours::RowDeleted(int item)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [item](const CellColourEntry& e) { return e.item == item; }),
                    m_entries.end());
    // After row 2 is deleted, an entry for row 5 belongs to row 4.
    for (CellColourEntry& e : m_entries)
        if (e.item > item)
            --e.item;
}

void CCellColours::Lookup(int item, int subItem, uint32_t& text, uint32_t& background) const
{
    // There is no early exit, so later entries overwrite earlier ones; without a match the
    // caller's values stay.
    for (const CellColourEntry& e : m_entries) {
        if (e.item == item && e.subItem == subItem) {
            text = e.text;
            background = e.background;
        }
    }
}
