#pragma once
// The first-in first-out list of send objects. Element 0 is the head, the frame in
// flight. The queue owns what it holds: removing the head deletes it, clearing
// deletes everything. No lock of its own: g_csSendQueue guards it.

#include <deque>
#include <memory>

#include "model/SendData.h"

class CSendDataQueue {
public:
    // Appends at the tail and returns the new element's index.
    int Add(std::unique_ptr<CSendData> command);
    CSendData* Head() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    CSendData* At(int index) const;
    // Deletes the head; nothing on an empty queue.
    void RemoveHead();
    void Clear() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

private:
    std::deque<std::unique_ptr<CSendData>> m_items;
};
