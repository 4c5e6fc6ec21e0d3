#pragma once
// The main form: it builds its parts (six channel strips, the input gain, the crossover
// and equaliser commands beside the graph, the delays and listening positions, the
// channel links, the title bar), lays them out from the layout table, embeds the output
// page under the response graph and wires everything to the model, the link session and
// the dialog host. The handler families live in the parts; the names below are short
// entry points for the program's other windows and for tests.
//
//   CMivraView view(frame);
//   view.OnInitialUpdate(&model, &session, &dialogs); // auto-connects once the loop runs

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "platform/Types.h"
#include "view/MainForm.h"

class CChannelLinks;
class CCrossoverPanel;
class CDelayPanel;
class CDisplayDlg;
class CEnTabCtrl;
class CEqCommands;
class CFormKeys;
class CFStatic;
class CInputPanel;
class CKTV_Data;
class CMsgBox;
class COutputDlg;
class CToolbar;
class IDialogHost;
struct LinkAlert;

class CMivraView : public QWidget, public IMainForm {
    Q_OBJECT
public:
    explicit CMivraView(QWidget* parent = nullptr);
    ~CMivraView() override;

    // The form's first update: binds the model, the device link (may be null: no
    // device) and the dialogs (may be null), refreshes every control and posts the
    // auto-connect, which runs once the event loop does.
    void OnInitialUpdate(CKTV_Data* model, CLinkSession* session = nullptr, IDialogHost* dialogs = nullptr);
    void SetDialogHost(IDialogHost* dialogs);

    // ---- the form as a whole
    void SetupControls();
    void RefreshControls();
    void SelectChannel(int channel);
    void SelectChannelInMode(int channel) override;
    void ApplyLanguage();
    void OnToggleLanguage();
    void ApplyViewMode();
    void ApplyMode1Filters();
    void ApplyMode2Filters();
    void RefreshOutputPage() override;
    void RefreshCrossover() override;
    void RefreshEqModeShown() override;
    void ApplyGraphChange(int item);
    void SetPresetName(const QString& name);
    void ShowPresetName();
    // The frame's close and the close button: the worker leaves its loop first.
    void StopIo(BOOL bReset);
    void SetStopIoHandler(std::function<void(BOOL)> handler) { m_stopIo = std::move(handler); }

    // ---- channel strip, links, equaliser
    void RefreshLinkedGain(int channel);
    void RefreshChannelGain(int channel);
    void SetChannelLinkGroup(int group, int channel);
    void CopyChannelSettings(int src, int dst);
    void ResetLinkGroups();
    void ResetLinkedEq();
    void ResetLinkedEqForMode();

    // ---- delay and listening positions (the delay manager uses them too)
    QString FormatDelay(int steps) const;
    void SetDelayUnit(int unit);
    void SetChannelDelay(int steps, int channel);
    void RefreshDelayLabels();
    void SelectListeningPosition(int position);
    void ApplyListeningPosition(int position, BOOL select);

    // ---- what the link tells
    void OnConnectionChanged(bool connected);
    void OnImageRead(int group);
    void OnPositionsRead();
    void OnViewModeRead(int mode);
    void OnLevelsRead();
    void ShowLinkAlert(const LinkAlert& alert);

    // ---- IMainForm
    CKTV_Data& Model() override { return *m_pModel; }
    CLinkSession* Session() override { return m_pSession; }
    bool IsConnected() const override;
    QWidget* FormWidget() override { return this; }
    int CurrentChannel() const override { return m_nCurChannel; }
    CChannelStrip& Strip(int channel) override { return *m_strips[static_cast<size_t>(channel)]; }
    void RedrawGraph(int item) override;
    bool AskOkCancel(const QString& question) override;

    // ---- parts, for the program's windows and tests
    CFStatic* Graph() const { return m_pGraph; }
    CKTV_Data* ModelPtr() const { return m_pModel; }
    COutputDlg* Page() const { return m_pPage.get(); }
    CCrossoverPanel& Crossover() const { return *m_pCrossover; }
    CDelayPanel& Delays() const { return *m_pDelays; }
    CInputPanel& Input() const { return *m_pInput; }
    CChannelLinks& Links() const { return *m_pLinks; }
    CEqCommands& EqCommands() const { return *m_pEq; }
    CToolbar& Toolbar() const { return *m_pToolbar; }
    CDisplayDlg* Notice() const { return m_pNotice.get(); }
    // What the hidden mode-file buttons run (open: false, save: true).
    void SetModeFileCommands(std::function<void(bool save)> commands) { m_modeFile = std::move(commands); }
    CMsgBox* MessageBox() const { return m_pMsgBox.get(); }
    // A control by its id; nullptr for an id the form does not have.
    QWidget* Control(int id) const;
    // The answer given to the form's own questions in place of a message box (tests).
    void SetQuestionAnswer(std::function<bool(const QString&)> answer) { m_answer = std::move(answer); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BuildPage();
    void ConnectSession();
    void EnsureDataFolder();
    void OnGraphChanged(int item);
    void ShowOnlineFace();
    // Every output's crossovers take the slope set, and the slope lists of the form and
    // the page offer its slopes.
    void SetCrossoverSlopeSet(int slopeSet);
    const QPixmap& Background() const;

    CKTV_Data* m_pModel = nullptr;
    CLinkSession* m_pSession = nullptr;
    IDialogHost* m_pDialogs = nullptr;
    CFStatic* m_pGraph = nullptr;
    CEnTabCtrl* m_pTab = nullptr;
    std::unique_ptr<COutputDlg> m_pPage;
    std::array<CChannelStrip*, 6> m_strips{};
    CInputPanel* m_pInput = nullptr;
    CCrossoverPanel* m_pCrossover = nullptr;
    CEqCommands* m_pEq = nullptr;
    CDelayPanel* m_pDelays = nullptr;
    CChannelLinks* m_pLinks = nullptr;
    CToolbar* m_pToolbar = nullptr;
    CFormKeys* m_pKeys = nullptr;
    std::unique_ptr<CDisplayDlg> m_pNotice;
    std::unique_ptr<CMsgBox> m_pMsgBox;
    std::function<void(BOOL)> m_stopIo;
    std::function<bool(const QString&)> m_answer;
    std::function<void(bool)> m_modeFile;
    int m_nCurChannel = 0;
    QPixmap m_backEnglish;
    QPixmap m_backChinese;
    // Window drag: where the pointer was pressed, from the window's corner.
    bool m_bDragging = false;
    QPoint m_dragPoint;
};
