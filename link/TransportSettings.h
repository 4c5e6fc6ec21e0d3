#pragma once
// The persistent settings store over QSettings, and the transport settings
// kept in it. A registry-style key "Software\\<organisation>\\<application>"
// maps to QSettings(organisation, application): on Windows that is the same
// registry key; elsewhere the platform's per-user configuration file.

#include "platform/Settings.h"

inline constexpr const char* kNetworkSettingsKey = "Software\\R4M-T.exe\\Network";
inline constexpr const char* kDeviceHostName = "Host";
inline constexpr const char* kTransportName = "Transport"; // 0 USB, 1 network, 2 COM
inline constexpr const char* kComPortName = "ComPort";

class CQtSettingsStore : public CSettingsStore {
public:
    std::string Read(const std::string& key, const std::string& name, const std::string& fallback) override;
    void Write(const std::string& key, const std::string& name, const std::string& value) override;
};

// g_strDeviceHost, g_nTransport and g_strComPort from the installed store, and
// back. A missing or empty host is the compiled-in one; a missing or unknown
// transport is USB; a missing port is "NULL" (none chosen).
void LoadTransportSettings();
void SaveTransportSettings();
