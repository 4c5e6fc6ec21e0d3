/*
 * Ties the link, its model adapter, the firmware update, the notice queue and the device monitor
 * into one object and forwards the windows' calls to them. Results come back another way: the link
 * posts a notice, the dispatcher delivers it from the event loop to OnNotice, and OnNotice lets
 * the link handle it before emitting the matching signal. Teardown depends on order, with the
 * monitor stopped first, then the link's I/O, then the transport, before the parts themselves are
 * destroyed.
 */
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
    // While this runs, the session's m_parts is not set yet, and OnNotice uses it. That works
    // because a post only queues: the handler is called from Drain, which needs the event loop, so
    // a notice posted during construction waits until the loop runs again.
    Parts(CKTV_Data& data, const CLinkTimings& timings, CLinkSession& session)
        : model(data), firmware(link), notices([&session](const LinkNotice& n) { session.OnNotice(n); })
    {
        link.SetTimings(timings);
        link.SetModel(&model);
        link.SetNotify(&notices);
        // Built in the body, after the link has its timings, model and notice target, because the
        // monitor is handed the link and may call it.
        monitor = std::make_unique<CDeviceMonitorNotifier>(GetHidDeviceAccess(), &link);
    }

    // Destruction runs in reverse, so the link outlives the firmware update and the monitor, which
    // were both given access to it. It also holds pointers to model and notices, which go before
    // it.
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
    // Comes before the close, so that the worker is out of its loop when the transport goes, and
    // while the model and the dispatcher it may still call exist.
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
void CLinkSession::SendChannelBlock(int channel) { m_parts->link.SendChannelBlock(channel); }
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

// The kind lives in the global g_nTransport, not in the session, so a change made elsewhere shows
// here at once.
int CLinkSession::TransportKind() const { return g_nTransport.load(); }

void CLinkSession::SetTransportKind(int kind)
{
    // A kind outside the range from TRANSPORT_USB_HID to TRANSPORT_COM_PORT is ignored without a
    // report, and the old setting stays both in memory and in the store.
    if (kind < TRANSPORT_USB_HID || kind > TRANSPORT_COM_PORT)
        return;
    // Set before the save, which takes no argument and so can't be told the new kind directly.
    g_nTransport = kind;
    SaveTransportSettings();
}

CDeviceLink& CLinkSession::Link() { return m_parts->link; }

void CLinkSession::OnNotice(const LinkNotice& n)
{
    using namespace LinkEvent;
    // Taken before HandleNotice, which may itself change the mode; the ConnectionLost case below
    // needs to know whether an update was running when the loss arrived.
    const bool wasUpdating = m_parts->link.IsFirmwareMode();
    m_parts->link.HandleNotice(n); // the link's part first: the windows see its result
    // Kinds without a lambda of their own, such as Timer, Opened and NetTimeout, fall to the
    // generic one and emit nothing, so a new event reaches the windows only once a case is added
    // here.
    std::visit(LinkVisitor{
                   [this](const ImageRead& e) { emit imageRead(e.group); },
                   [this](const GroupsRead&) { emit groupsRead(); },
                   [this](const PositionsRead&) { emit positionsRead(); },
                   [this](const LevelsRead&) { emit levelsRead(); },
                   [this](const ViewModeRead& e) { emit viewModeRead(e.mode); },
                   [this](const IdentificationRead&) { emit identificationRead(); },
                   [this](const BatchRange& e) { emit batchRange(e.maximum); },
                   [this](const BatchProgress& e) { emit batchProgress(e.position); },
                   [this](const BatchDone& e) { emit batchDone(e.writeEnd); },
                   [this](const TransferNotice& e) { emit transferNotice(e.owner); },
                   [this](const FirmwareRange& e) { emit firmwareRange(e.maximum); },
                   [this](const FirmwareProgress& e) { emit firmwareProgress(e.position); },
                   [this](const FirmwareStatus& e) { emit firmwareStatus(e.text); },
                   [this](const FirmwareStepDone& e) {
                       // Earlier steps are handled by the link alone; only the last one tells the
                       // windows that the update is complete.
                       if (e.step == FW_STEP_END)
                           emit firmwareDone();
                   },
                   [this, wasUpdating](const ConnectionLost&) {
                       // Outside an update a lost connection emits no signal from this case.
                       if (wasUpdating)
                           emit firmwareFailed(m_parts->firmware.LastFailure());
                   },
                   [this](const Connection& e) { emit connectionChanged(e.connected); },
                   [this](const DeviceChanged& e) {
                       if (e.arrival)
                           emit deviceArrived();
                       else
                           emit deviceRemoved();
                   },
                   [this](const Alert& e) {
                       // A failed update emits two signals, firmwareFailed with the reason and
                       // then the general alert, so a slot connected to both runs twice for one
                       // notice.
                       if (e.alert.kind == LinkAlertKind::UpdateFailed)
                           emit firmwareFailed(e.alert.reason);
                       emit alert(e.alert);
                   },
                   [](const auto&) {}, // the link's own business (timers, reconnects, effect areas)
               },
               n);
}
