/*
 * Backs the settings store with QSettings and moves the device host, transport kind and COM port
 * between that store and their globals as text. Loading replaces unusable text with a default, so
 * the kind is always a known one and the port name is never empty. Saving writes the globals back
 * under the same key and names.
 */
#include "link/TransportSettings.h"

#include "link/Transport.h"

#include <charconv>

#include <QSettings>
#include <QString>

namespace {

struct SettingsLocation {
    QString organisation;
    QString application;
};

// Accepts both slash styles and drops the Software prefix in any letter case: "Software\A\B\C"
// gives organisation "A" and application "B/C". Without a further separator the whole rest is the
// organisation and the application stays empty.
SettingsLocation LocationOf(const std::string& key)
{
    QString path = QString::fromStdString(key);
    path.replace('/', '\\');
    const QString software = QStringLiteral("Software\\");
    if (path.startsWith(software, Qt::CaseInsensitive))
        path.remove(0, software.size());
    const qsizetype split = path.indexOf('\\');
    if (split < 0)
        return {path, QString()};
    QString application = path.mid(split + 1);
    application.replace('\\', '/');
    return {path.left(split), application};
}

} // namespace

std::string CQtSettingsStore::Read(const std::string& key, const std::string& name, const std::string& fallback)
{
    const SettingsLocation where = LocationOf(key);
    QSettings settings(where.organisation, where.application);
    // An invalid variant means the entry is absent; a stored empty string is valid and comes back
    // empty, so LoadTransportSettings tests for empty text itself.
    const QVariant value = settings.value(QString::fromStdString(name));
    return value.isValid() ? value.toString().toStdString() : fallback;
}

void CQtSettingsStore::Write(const std::string& key, const std::string& name, const std::string& value)
{
    const SettingsLocation where = LocationOf(key);
    QSettings settings(where.organisation, where.application);
    settings.setValue(QString::fromStdString(name), QString::fromStdString(value));
}

void LoadTransportSettings()
{
    const std::string compiledIn = kDefaultDeviceHost;
    const std::string host = ReadSetting(kNetworkSettingsKey, kDeviceHostName, compiledIn);
    g_strDeviceHost = host.empty() ? compiledIn : host;

    const std::string kind = ReadSetting(kNetworkSettingsKey, kTransportName, "0");
    int value = TRANSPORT_USB_HID;
    // The whole text must be a number in range: "2x" parses as 2 but stops before the x, so USB is
    // taken.
    const auto [end, error] = std::from_chars(kind.data(), kind.data() + kind.size(), value);
    const bool known = error == std::errc() && end == kind.data() + kind.size() && value >= TRANSPORT_USB_HID
                    && value <= TRANSPORT_COM_PORT;
    g_nTransport = known ? value : TRANSPORT_USB_HID;

    const std::string port = ReadSetting(kNetworkSettingsKey, kComPortName, "NULL");
    g_strComPort = port.empty() ? "NULL" : port;
}

void SaveTransportSettings()
{
    WriteSetting(kNetworkSettingsKey, kDeviceHostName, g_strDeviceHost);
    WriteSetting(kNetworkSettingsKey, kTransportName, std::to_string(g_nTransport.load()));
    WriteSetting(kNetworkSettingsKey, kComPortName, g_strComPort);
}
