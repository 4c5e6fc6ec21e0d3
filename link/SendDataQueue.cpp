/*
 * Appends, looks up and drops owned send objects, with a refused input showing up as -1 or null.
 */
#include "link/SendDataQueue.h"

#include <utility>

int CSendDataQueue::Add(std::unique_ptr<CSendData> command)
{
    // Refusing null keeps null elements out, so At returns null just for a bad index.
    if (!command)
        return -1;
    m_items.push_back(std::move(command));
    return static_cast<int>(m_items.size()) - 1;
}

CSendData* CSendDataQueue::At(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CSendDataQueue::RemoveHead()
{
    if (!m_items.empty())
        m_items.pop_front();
}
