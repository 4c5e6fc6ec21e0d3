#include "link/LinkSession.h"

#include "link/DeviceLink.h"
#include "link/DeviceMonitorNotifier.h"
#include "link/FirmwareUpdate.h"
#include "link/KTVDataLinkModel.h"
#include "link/LinkNoticeDispatcher.h"
#include "link/TransportSettings.h"

// Members in the order they are built; the link comes first and goes last, and its
// worker is stopped before anything it calls goes.
struct CLinkSession::Parts {
    Parts(CKTV_Data& data, const CLinkTimings& timings, CLinkSession& session)
        : model(data), firmware(link), notices([&session](const LinkNotice& n) { session.OnNotice(n); })
    {
        link.SetTimings(timings);
        link.SetModel(&model);
        link.SetNotify(&notices);
        monitor = std::make_unique<CDeviceMonitorNotifier>(GetHidDeviceAccess(), &link);
    }

    CDeviceLink link;
    CKTVDataLinkModel model;
    CFirmwareUpdate firmware;
    CLinkNoticeDispatcher notices;
    std::unique_ptr<CDeviceMonitorNotifier> monitor;
};

CLinkSession::CLinkSession(CKTV_Data& model, const CLinkTimings& timings, QObject* parent)
    : QObject(parent), m_parts(std::make_unique<Parts>(model, timings, *this))
{
}

CLinkSession::~CLinkSession()
{
    m_parts->monitor.reset(); // no arrival may start a connection now
    m_parts->link.StopIo(TRUE);
    m_parts->link.CloseByTransport();
}

void CLinkSession::AutoConnect() { m_parts->link.OnAutoConnect(); }
void CLinkSession::ConnectButton() { m_parts->link.OnConnectButton(); }
void CLinkSession::Disconnect() { m_parts->link.Disconnect(); }
bool CLinkSession::IsConnected() const { return m_parts->link.IsConnected(); }
void CLinkSession::StopIo(bool reset) { m_parts->link.StopIo(reset ? TRUE : FALSE); }

void CLinkSession::DownloadAllPresets() { m_parts->link.DownloadAllPresets(); }
void CLinkSession::SendPresetToDevice(int group, bool store) { m_parts->link.SendPresetToDevice(group, store); }
void CLinkSession::ReadPresetFromDevice(int group) { m_parts->link.ReadPresetFromDevice(group); }
void CLinkSession::SaveAllPresetsFromDevice() { m_parts->link.SaveAllPresetsFromDevice(); }
void CLinkSession::SendChannelBlockMuted(int channel) { m_parts->link.SendChannelBlockMuted(channel); }
void CLinkSession::MuteLinkedChannels(int channel, bool mute) { m_parts->link.MuteLinkedChannels(channel, mute); }

void CLinkSession::SetLinkButtons(bool all, bool ch12, bool ch34, bool ch56)
{
    m_parts->link.SetLinkButtons(all, ch12, ch34, ch56);
}

bool CLinkSession::IsLastLinkedChannel(int channel) const { return m_parts->link.IsLastLinkedChannel(channel); }

std::string CLinkSession::Identification() const { return m_parts->link.GetIdentification(); }

CFirmwareUpdate& CLinkSession::Firmware() { return m_parts->firmware; }
bool CLinkSession::IsFirmwareMode() const { return m_parts->link.IsFirmwareMode(); }

int CLinkSession::TransportKind() const { return g_nTransport.load(); }

void CLinkSession::SetTransportKind(int kind)
{
    if (kind < TRANSPORT_USB_HID || kind > TRANSPORT_COM_PORT)
        return;
    g_nTransport = kind;
    SaveTransportSettings();
}

CDeviceLink& CLinkSession::Link() { return m_parts->link; }

void CLinkSession::OnNotice(const LinkNotice& n)
{
    const bool wasUpdating = m_parts->link.IsFirmwareMode();
    m_parts->link.HandleNotice(n); // the link's part first: the windows see its result
    switch (n.message) {
    case WM_DEVICE_IMAGE_READ: emit imageRead(static_cast<int>(n.wParam)); break;
    case WM_DEVICE_GROUPS_READ: emit groupsRead(); break;
    case WM_DEVICE_POSITIONS_READ: emit positionsRead(); break;
    case WM_DEVICE_LEVELS: emit levelsRead(); break;
    case WM_DEVICE_VIEW_MODE: emit viewModeRead(static_cast<int>(n.wParam)); break;
    case WM_DEVICE_BATCH_DONE: emit batchDone(n.lParam == 1); break;
    case WM_DEVICE_ID_READ: emit identificationRead(); break;
    case WM_DEVICE_FIRMWARE_STEP:
        if (n.lParam == FW_STEP_END)
            emit firmwareDone();
        break;
    case WM_DEVICE_FAILURE:
        if (wasUpdating)
            emit firmwareFailed(m_parts->firmware.LastFailure());
        break;
    case WM_DEVICECHANGE:
        if (n.wParam == kDeviceArrival)
            emit deviceArrived();
        else if (n.wParam == kDeviceRemoveComplete)
            emit deviceRemoved();
        break;
    case WM_DEVICE_LINK_STATUS: OnStatus(n); break;
    default: break;
    }
}

void CLinkSession::OnStatus(const LinkNotice& n)
{
    const int value = static_cast<int>(n.lParam);
    switch (n.wParam) {
    case LINK_STATUS_TRANSFER_RANGE: emit batchRange(value); break;
    case LINK_STATUS_TRANSFER_PROGRESS: emit batchProgress(value); break;
    case LINK_STATUS_FIRMWARE_RANGE: emit firmwareRange(value); break;
    case LINK_STATUS_FIRMWARE_PROGRESS: emit firmwareProgress(value); break;
    case LINK_STATUS_FIRMWARE_TEXT: emit firmwareStatus(static_cast<FirmwareStatusText>(value)); break;
    case LINK_STATUS_CONNECTION: emit connectionChanged(value != 0); break;
    case LINK_STATUS_TRANSFER_NOTICE: emit transferNotice(value); break;
    case LINK_STATUS_ALERT:
        if (n.alert.kind == LinkAlertKind::UpdateFailed)
            emit firmwareFailed(n.alert.reason);
        emit alert(n.alert);
        break;
    default: break;
    }
}
