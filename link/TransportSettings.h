#pragma once
// The persistent settings store over QSettings, and the transport settings
// kept in it. A registry-style key "Software\\<organisation>\\<application>"
// maps to QSettings(organisation, application): on Windows that is the same
// registry key; elsewhere the platform's per-user configuration file.

#include "platform/Settings.h"

inline constexpr const char* kNetworkSettingsKey = "Software\\R4M-T.exe\\Network";
inline constexpr const char* kDeviceHostName = "Host";

class CQtSettingsStore : public CSettingsStore {
public:
    std::string Read(const std::string& key, const std::string& name, const std::string& fallback) override;
    void Write(const std::string& key, const std::string& name, const std::string& value) override;
};

// g_strDeviceHost from the installed store (its compiled-in value when the
// setting is missing or empty), and back.
void LoadTransportSettings();
void SaveTransportSettings();
