/*
 * Keeps string settings in memory and hands out one shared store, made on first request;
 * g_storeLock guards the shared pointer, while a memory store's own lock guards its map.
 */
#include "platform/Settings.h"

std::string CMemorySettings::Read(const std::string& key, const std::string& name, const std::string& fallback)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_values.find({key, name});
    return found == m_values.end() ? fallback : found->second;
}

void CMemorySettings::Write(const std::string& key, const std::string& name, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_values[{key, name}] = value;
}

namespace {

std::mutex g_storeLock;
std::shared_ptr<CSettingsStore> g_store;

} // namespace

std::shared_ptr<CSettingsStore> GetSettingsStore()
{
    std::lock_guard<std::mutex> lock(g_storeLock);
    if (!g_store)
        g_store = std::make_shared<CMemorySettings>();
    // The copy shares ownership, so a caller's store stays alive if another is installed
    // meanwhile.
    return g_store;
}

void SetSettingsStore(std::shared_ptr<CSettingsStore> store)
{
    std::lock_guard<std::mutex> lock(g_storeLock);
    g_store = std::move(store);
}
