#pragma once
// The commands that move presets between the PC and the program: save and open one
// preset, save all presets (the device's groups are read first), open all presets,
// and open and save a mode file (one listening position's delays). Each asks the
// chooser it was given for a file, reads or writes it through the file layer, and
// then brings the model and the device in line with it. What the form must do
// afterwards (refresh its controls, show the preset name, show or select a listening
// position, show a message) it is told through the signals below.
//
// Saving all presets is a pending operation: the file is chosen, the session reads
// groups 1..10, and the file is written when the session reports them read. When the
// device goes away meanwhile, nothing is written and the save-all message shows.
//
// Every command runs on the GUI thread.

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "files/JsonPresetFile.h"
#include "files/PresetFileMessages.h"

class CKTV_Data;
class CLinkSession;
class IFileChooser;
class QWidget;

class CPresetCommands : public QObject {
    Q_OBJECT
public:
    // The chooser defaults to the program's file dialogs. The model, the session and
    // a given chooser must outlive the commands. Dialogs open over `dialogParent`.
    CPresetCommands(CKTV_Data& model, CLinkSession& session, IFileChooser* chooser = nullptr,
                    QObject* parent = nullptr);
    ~CPresetCommands() override;

    void SetDialogParent(QWidget* parent) { m_pDialogParent = parent; }

    // ---- The commands: 1 when a file was written or loaded, 0 otherwise ------------
    int SavePresetFile();
    int OpenPresetFile();
    // Asks for the target of "save all presets" and keeps it; 1 when one was chosen.
    int ChooseAllPresetsFile();
    // Writes the complete file to the kept target from the images as they stand.
    int SaveAllPresetsFile();
    int OpenAllPresetsFile();
    void OpenModeFile();
    void SaveModeFile();

    // ---- Entry points of the group dialog and the delay manager ---------------------
    int OnSavePresetFile() { return SavePresetFile(); }
    int OnOpenPresetFile() { return OpenPresetFile(); }
    int OnChooseAllPresetsFile() { return ChooseAllPresetsFile(); }
    int OnOpenAllPresetsFile() { return OpenAllPresetsFile(); }
    void OnOpenModeFile() { OpenModeFile(); }
    void OnSaveModeFile() { SaveModeFile(); }
    // "Save all presets": needs the connection; asks for the file, then reads the
    // device's groups; the file is written when they have arrived.
    void SaveAllPresetsFromDevice();
    bool IsSaveAllPending() const { return m_bSaveAllPending; }

    // The kept target of "save all presets".
    const std::string& AllPresetsPath() const { return m_strAllPresetsPath; }
    const QString& AllPresetsTitle() const { return m_strAllPresetsTitle; }

    CJsonPresetFile& JsonFile() { return m_json; }

signals:
    // Show this name in the name edit and the title.
    void presetNameChanged(const QString& name);
    // Refresh every control from the model (which also ends every channel link).
    void refreshControls();
    // Show the current listening position's delays (ApplyListeningPosition (0, FALSE)).
    void applyListeningPosition();
    // Make this listening position current and show it.
    void selectListeningPosition(int position);
    // A message for the user, in the language its own flag chose. (A missing
    // connection is told by the session's own alert.)
    void message(const QString& text);

private:
    std::optional<std::string> Ask(bool save, const QString& filter, const QString& defaultSuffix);
    // The path a save really writes: the chosen one with its extension. When adding the
    // extension named another file that exists, the user is asked about that one.
    std::optional<std::string> AskSavePath(const QString& filter, const QString& defaultSuffix,
                                           const std::string& extension);
    void Tell(PresetMessage what);
    void ReloadModel();
    void ResetDelaysFromImage();
    void SendDelayField();
    void OnGroupsRead();
    void OnConnectionChanged(bool connected);

    CKTV_Data& m_model;
    CLinkSession& m_session;
    std::unique_ptr<IFileChooser> m_ownChooser;
    IFileChooser& m_chooser;
    QWidget* m_pDialogParent = nullptr;
    CJsonPresetFile m_json;
    std::string m_strAllPresetsPath;
    QString m_strAllPresetsTitle;
    bool m_bSaveAllPending = false;
};

// Rules of the file names, shared with the tests.
namespace preset_names {
// Appends `extension` (".lumx") unless the path already holds it anywhere.
std::string WithExtension(const std::string& path, const std::string& extension);
// The text after the last '.', or the whole path when there is none.
std::string Extension(const std::string& path);
// The file name without its last extension: what the title shows.
QString FileTitle(const std::string& path);
} // namespace preset_names
