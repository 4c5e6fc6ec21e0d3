/*
 * Carries out the file commands for one preset, for all presets and for the delay field. Each asks
 * the chooser for a path, reads or writes the file and tells the user of a failure by a message
 * signal. Opening a preset reloads the model from g_DeviceImage, hands the data to the session and
 * then has the controls refreshed. Saving all presets takes two steps: the command notes the path
 * and starts the transfer, and OnGroupsRead writes the file once the groups have arrived.
 */
#include "view/PresetCommands.h"

#include <QFileInfo>

#include <mutex>

#include "files/PresetImages.h"
#include "files/PresetSerialize.h"
#include "link/LinkSession.h"
#include "model/Bytes.h"
#include "model/ChannelLink.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "view/FileChooser.h"

namespace {

// Without a dot because it is compared with what Extension() returns; DotExtension adds the dot
// for saving.
constexpr const char* kJsonExtension = "lumx";
constexpr const char* kModeExtension = ".trvb";
constexpr int kPresetFileLoadMode = -1; // a file load keeps the effect block
constexpr int kOutBlockDelay = 252;     // the channel delay within its output block

// Filters of the dialogs in the order of the commands.
const QString kFilterSavePreset = QStringLiteral("*.lumx");
const QString kFilterOpenPreset = QStringLiteral("*.lumx;;*.qzds");
const QString kFilterOpenAll = QStringLiteral("*.lumx;;*.qzda");
const QString kFilterMode = QStringLiteral("*.trvb");

std::string DotExtension(const char* extension) { return std::string(".") + extension; }

} // namespace

namespace preset_names {

std::string WithExtension(const std::string& path, const std::string& extension)
{
    return path.find(extension) == std::string::npos ? path + extension : path;
}

// "hall.v2.lumx" gives "lumx". A path without a dot comes back whole, so it does not match the
// JSON extension and is opened as the other format.
std::string Extension(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

// Drops the folder and the last extension only: "a/hall.v2.lumx" gives "hall.v2".
QString FileTitle(const std::string& path) { return QFileInfo(QString::fromStdString(path)).completeBaseName(); }

} // namespace preset_names

using namespace preset_names;

// A chooser passed in stays the caller's and must outlive this object; with null, one is made and
// owned here. m_chooser refers to m_ownChooser, so the class has to declare m_ownChooser first.
CPresetCommands::CPresetCommands(CKTV_Data& model, CLinkSession& session, IFileChooser* chooser, QObject* parent)
    : QObject(parent),
      m_model(model),
      m_session(session),
      m_ownChooser(chooser ? nullptr : std::make_unique<CDialogFileChooser>()),
      m_chooser(chooser ? *chooser : *m_ownChooser)
{
    connect(&m_session, &CLinkSession::groupsRead, this, &CPresetCommands::OnGroupsRead);
    connect(&m_session, &CLinkSession::connectionChanged, this, &CPresetCommands::OnConnectionChanged);
}

CPresetCommands::~CPresetCommands() = default;

std::optional<std::string> CPresetCommands::Ask(bool save, const QString& filter, const QString& defaultSuffix)
{
    CFileRequest request;
    request.save = save;
    request.folder = DataFileFolder();
    request.filter = filter;
    request.defaultSuffix = defaultSuffix;
    return m_chooser.Choose(request, m_pDialogParent);
}

std::optional<std::string> CPresetCommands::AskSavePath(const QString& filter, const QString& defaultSuffix,
                                                        const std::string& extension)
{
    const auto chosen = Ask(true, filter, defaultSuffix);
    if (!chosen)
        return std::nullopt;
    const std::string path = WithExtension(*chosen, extension);
    // The chooser saw only the name as typed. If "hall" has become "hall.lumx" and that file
    // exists, the user must be asked about it here or it would be overwritten without a word.
    if (path != *chosen && QFileInfo::exists(QString::fromStdString(path)) &&
        !m_chooser.ConfirmReplace(path, m_pDialogParent))
        return std::nullopt;
    return path;
}

void CPresetCommands::Tell(PresetMessage what) { emit message(QString::fromUtf8(PresetMessageText(what))); }

void CPresetCommands::ReloadModel() { m_model.LoadFromImage(g_DeviceImage, kPresetFileLoadMode); }

// Each channel's delay from its live block, flagged for the device while online. The
// worker's reply parser writes the image under g_csSendQueue.
void CPresetCommands::ResetDelaysFromImage()
{
    std::lock_guard lock(g_csSendQueue);
    for (int c = 0; c < kOutputChannels; ++c)
        m_model.GetOutput(c)->SetDelay(GetI16(g_DeviceImage + OutBlockOffset(c) + kOutBlockDelay));
}

// The worker's scan sends the field once the queue is empty, as for a listening-position
// choice.
void CPresetCommands::SendDelayField()
{
    // Offline the flag is left alone, so opening a file does not queue a write for a device
    // connected later.
    if (m_session.IsConnected())
        g_bDelayFieldPending = 1;
}

// Returns 1 only when the file was written; 0 means a cancel or a failure, and only the failure is
// told to the user.
int CPresetCommands::SavePresetFile()
{
    const auto path = AskSavePath(kFilterSavePreset, QString(), DotExtension(kJsonExtension));
    if (!path)
        return 0;
    // The writer is given just a path, so the model's current values have to be in the image
    // before it runs.
    m_model.StoreToImage();
    if (m_json.WriteSingle(*path) != FileStatus::Ok) {
        Tell(PresetMessage::SingleSaveFailed);
        return 0;
    }
    emit presetNameChanged(FileTitle(*path));
    return 1;
}

int CPresetCommands::OpenPresetFile()
{
    const auto chosen = Ask(false, kFilterOpenPreset, QString());
    if (!chosen)
        return 0;
    const std::string& path = *chosen;
    if (Extension(path) == kJsonExtension) {
        if (m_json.ReadSingle(path) != FileStatus::Ok) {
            Tell(PresetMessage::SingleReadFailed);
            return 0;
        }
        ReloadModel();
        ResetLinkGroups();
    } else {
        if (LoadPresetFile(path) != FileStatus::Ok) {
            Tell(PresetMessage::PresetFileFailed);
            return 0;
        }
        ReloadModel();
    }
    emit presetNameChanged(FileTitle(path));
    m_session.SendPresetToDevice(0, false);
    SendDelayField(); // the preset write carries no listening positions
    // Done before the refresh is requested, so the controls read the delays after they have been
    // set.
    ResetDelaysFromImage();
    emit refreshControls();
    return 1;
}

int CPresetCommands::ChooseAllPresetsFile()
{
    const auto path = AskSavePath(kFilterSavePreset, QString::fromLatin1(kJsonExtension), DotExtension(kJsonExtension));
    if (!path)
        return 0;
    // Kept in members because the file is written later, from OnGroupsRead, when the dialog is
    // long closed.
    m_strAllPresetsPath = *path;
    m_strAllPresetsTitle = FileTitle(m_strAllPresetsPath);
    return 1;
}

void CPresetCommands::SaveAllPresetsFromDevice()
{
    if (!m_session.IsConnected()) {
        m_session.SaveAllPresetsFromDevice(); // tells the user that there is no connection
        return;
    }
    if (!ChooseAllPresetsFile())
        return;
    // Set before the transfer starts, because groupsRead or a disconnect may be signalled while
    // the call runs, and both handlers ignore a signal when no save is pending.
    m_bSaveAllPending = true;
    m_session.SaveAllPresetsFromDevice();
}

int CPresetCommands::SaveAllPresetsFile()
{
    if (m_json.WriteComplete(m_strAllPresetsPath) != FileStatus::Ok) {
        Tell(PresetMessage::CompleteSaveFailed);
        return 0;
    }
    emit presetNameChanged(m_strAllPresetsTitle);
    return 1;
}

void CPresetCommands::OnGroupsRead()
{
    if (!m_bSaveAllPending)
        return;
    // Cleared first, so one command writes one file and a later groupsRead from another transfer
    // writes none.
    m_bSaveAllPending = false;
    SaveAllPresetsFile();
}

// The device went away before every group arrived: the groups on the PC are only
// partly the device's, so no file is written.
void CPresetCommands::OnConnectionChanged(bool connected)
{
    if (connected || !m_bSaveAllPending)
        return;
    m_bSaveAllPending = false;
    Tell(PresetMessage::CompleteSaveFailed);
}

int CPresetCommands::OpenAllPresetsFile()
{
    const auto chosen = Ask(false, kFilterOpenAll, QString());
    if (!chosen)
        return 0;
    const std::string& path = *chosen;
    if (Extension(path) == kJsonExtension) {
        if (m_json.ReadComplete(path) != FileStatus::Ok) {
            Tell(PresetMessage::CompleteReadFailed);
            return 0;
        }
    } else if (LoadAllPresetsFile(path) != FileStatus::Ok) {
        Tell(PresetMessage::AllPresetsFileFailed);
        return 0;
    }
    ReloadModel();
    // The position must name one of the four rows before any delay is sent or shown.
    LimitListeningPosition(g_DelayField);
    m_session.DownloadAllPresets(); // nothing while disconnected
    // CMivraView::RefreshControls applies position 0, so the position from the file has to be
    // applied after a refresh and not before it.
    emit refreshControls();
    emit presetNameChanged(FileTitle(path));
    emit applyListeningPosition();
    return 1;
}

void CPresetCommands::OpenModeFile()
{
    const auto chosen = Ask(false, kFilterMode, QString());
    if (!chosen)
        return;
    if (LoadModeFile(*chosen) != FileStatus::Ok) {
        Tell(PresetMessage::ModeReadFailed);
        return;
    }
    SendDelayField();
    // A stored position beyond the last row is taken as the last one; lower values pass unchanged.
    int position = g_DelayField[kDelayLoadedPosition];
    if (position > kMaxListeningPosition)
        position = kMaxListeningPosition;
    emit selectListeningPosition(position);
}

void CPresetCommands::SaveModeFile()
{
    const auto path = AskSavePath(kFilterMode, QString(), kModeExtension);
    if (!path)
        return;
    // The :: picks the free function; without it the name would mean this member, which takes no
    // path.
    if (::SaveModeFile(*path) != FileStatus::Ok)
        Tell(PresetMessage::ModeSaveFailed);
}
