#pragma once
// The group dialog: the device's ten groups with their names. For the selected group
// it stores the current settings in the device under a name, recalls the group into the
// current settings, or deletes its name; and it runs the preset file commands of the PC.
// Store, Delete and the name edit follow the link's connected state. While the dialog
// is open it is the window the transfer notice disables during a batch.

#include <array>
#include <functional>
#include <string>

#include "view/dialogs/TuningDialog.h"

class CButtonRadio;
class CChEnEdit;
class CFontStatic;
class CLinkSession;
class CSxGroupBox;
class QPushButton;
class QTableWidget;

inline constexpr int IDD_PROGRAM = 172;
inline constexpr int IDC_GROUP_LIST = 1534;
inline constexpr int IDC_GROUP_NAME = 1002;
inline constexpr int IDC_GROUP_ID_CAPTION = 1847;
inline constexpr int IDC_GROUP_NUMBER = 1537;
inline constexpr int IDC_GROUP_NAME_CAPTION = 1971;
inline constexpr int IDC_GROUP_STORE = 1557;
inline constexpr int IDC_GROUP_RECALL = 1543;
inline constexpr int IDC_GROUP_DELETE = 1544;
inline constexpr int IDC_PC_GROUP = 1532;
inline constexpr int IDC_PC_RECALL_ALL = 1540;
inline constexpr int IDC_PC_RECALL_ONE = 1538;
inline constexpr int IDC_PC_RECALL = 1553;
inline constexpr int IDC_PC_STORE_ALL = 1541;
inline constexpr int IDC_PC_STORE_ONE = 1539;
inline constexpr int IDC_PC_STORE = 1542;
inline constexpr int IDC_UPLOAD_RADIO = 1533;
inline constexpr int IDC_SAVE_RADIO = 1536;

// System item of a group's name field.
inline constexpr int kItemGroupName = 0;

// The main form's name display and the preset file commands.
struct CProgramDlgActions {
    std::function<void()> showPresetName;
    std::function<bool()> openAllPresetsFile; // true when a file was loaded
    std::function<void()> openPresetFile;
    std::function<void()> savePresetFile;
    std::function<void()> saveAllPresetsFromDevice; // asks for the file, then reads groups 1..10
};

class CProgramDlg : public CTuningDialog {
    Q_OBJECT
public:
    static constexpr int kGroups = 10;
    static constexpr int kWindowWidth = 505;
    static constexpr int kWindowHeight = 348;

    CProgramDlg(CLinkSession& session, CProgramDlgActions actions, QWidget* parent = nullptr);
    ~CProgramDlg() override;

    void OnStoreGroup();
    void OnRecallGroup();
    void OnDeleteGroup();
    void OnRecallFromPC();
    void OnStoreToPC();
    void SelectGroup(int group); // 1..10
    void FillGroupNames();

    int CurrentGroup() const { return m_nCurGroup; }
    QTableWidget* GroupList() const { return m_pList; }
    CChEnEdit* NameEdit() const { return m_pName; }
    CFontStatic* GroupNumber() const { return m_pNumber; }
    QPushButton* StoreButton() const { return m_pStore; }
    QPushButton* RecallButton() const { return m_pRecall; }
    QPushButton* DeleteButton() const { return m_pDelete; }
    QPushButton* PcRecallButton() const { return m_pPcRecall; }
    QPushButton* PcStoreButton() const { return m_pPcStore; }
    CButtonRadio* PcRadio(int id) const;

protected:
    // While the transfer notice keeps the dialog disabled the dialog stays open: the
    // window manager's close and Alt+F4 wait for the end of the transfer.
    void closeEvent(QCloseEvent* event) override;
    // No tab navigation: Tab neither moves the current group nor leaves the list.
    bool focusNextPrevChild(bool next) override;

private:
    void CreateControls();
    void CreateGroupList();
    void CreatePcPanel();
    void ApplyTexts();
    void ShowCurrentGroup();
    void ShowConnection(bool connected);
    // A batch or a group read is running: the group's data is not in step yet.
    bool IsReading() const;
    void OnUploadRadio();
    void OnSaveRadio();
    void RefuseName(const char* chinese, const char* english, bool clear);

    CLinkSession& m_session;
    CProgramDlgActions m_actions;
    int m_nCurGroup = 1;
    QString m_strName;

    QTableWidget* m_pList = nullptr;
    CChEnEdit* m_pName = nullptr;
    CFontStatic* m_pIdCaption = nullptr;
    CFontStatic* m_pNumber = nullptr;
    CFontStatic* m_pNameCaption = nullptr;
    QPushButton* m_pStore = nullptr;
    QPushButton* m_pRecall = nullptr;
    QPushButton* m_pDelete = nullptr;
    CSxGroupBox* m_pPcGroup = nullptr;
    CButtonRadio* m_pRecallAll = nullptr;
    CButtonRadio* m_pRecallOne = nullptr;
    CButtonRadio* m_pStoreAll = nullptr;
    CButtonRadio* m_pStoreOne = nullptr;
    CButtonRadio* m_pUpload = nullptr;
    CButtonRadio* m_pSave = nullptr;
    QPushButton* m_pPcRecall = nullptr;
    QPushButton* m_pPcStore = nullptr;
};
