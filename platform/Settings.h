#pragma once
// The program's settings store, in place of the registry: string values
// under a key and a name ("Software\\R4M-T.exe\\DspMcu", "Path"). This layer
// knows no GUI or Qt; the program installs a persistent store at start-up
// (the QSettings one, link/TransportSettings.h). Until then, and in tests,
// values live in memory only.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class CSettingsStore {
public:
    virtual ~CSettingsStore() = default;
    virtual std::string Read(const std::string& key, const std::string& name, const std::string& fallback) = 0;
    virtual void Write(const std::string& key, const std::string& name, const std::string& value) = 0;
};

class CMemorySettings : public CSettingsStore {
public:
    std::string Read(const std::string& key, const std::string& name, const std::string& fallback) override;
    void Write(const std::string& key, const std::string& name, const std::string& value) override;

private:
    std::mutex m_lock;
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};

// The installed store; nullptr installs a fresh memory store.
std::shared_ptr<CSettingsStore> GetSettingsStore();
void SetSettingsStore(std::shared_ptr<CSettingsStore> store);

inline std::string ReadSetting(const std::string& key, const std::string& name, const std::string& fallback = {})
{
    return GetSettingsStore()->Read(key, name, fallback);
}

inline void WriteSetting(const std::string& key, const std::string& name, const std::string& value)
{
    GetSettingsStore()->Write(key, name, value);
}
