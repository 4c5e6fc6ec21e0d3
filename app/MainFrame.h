#pragma once
// The program's one window: borderless, fixed at 1204 x 679 pixels in the top left corner
// of the screen, its visible part cut 2 pixels inside every edge. It holds one child frame
// with the main view (or, on its start-screen command, the caption view) and the document
// behind it. Of the file keys only Ctrl+P does something: it opens the parameter table.

#include <QWidget>

#include <functional>
#include <memory>

#include "platform/Types.h"

class CChildFrame;
class CKTV_Data;
class CLinkSession;
class CMivraDoc;
class CMivraView;
class IDialogHost;
class QScreen;
class QShortcut;

inline constexpr int kFrameWidth = 1204;
inline constexpr int kFrameHeight = 679;
inline constexpr int kFrameRegionInset = 2;

// Commands of the frame (start screen, and the two view modes it opens).
inline constexpr int ID_OPEN_MODE1 = 8000;
inline constexpr int ID_OPEN_MODE2 = 8300;
inline constexpr int ID_OPEN_CAPTION_VIEW = 32774;

// What a new document's main view works with, made where the program is wired. Either
// may be left empty: the view then runs without a device link or without dialogs.
struct CDocumentServices {
    std::function<std::unique_ptr<CLinkSession>(CKTV_Data& model)> makeSession;
    std::function<std::unique_ptr<IDialogHost>(CMivraView& view, CKTV_Data& model, CLinkSession* session)>
        makeDialogs;
};

class CMainFrame : public QWidget {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Before the first document: how its link session and dialogs are made.
    void SetDocumentServices(CDocumentServices services) { m_services = std::move(services); }
    CLinkSession* GetSession() const { return m_session.get(); }

    // Opens the program's document with its child frame and main view, and gives the view
    // its first update (start-up).
    void OpenMainDocument();

    // The frame's commands; FALSE for a command the frame does not handle.
    BOOL OnCommand(int id);
    void OnOpenMode1();
    void OnOpenMode2();
    void OnOpenCaptionView();
    // The print key (Ctrl+P): the main view's parameter table, with its Print and Export.
    void OnFilePrint();

    // Puts the frame back at its fixed place and size (a change of the screen).
    void OnDisplayChange();

    CMivraDoc* GetActiveDocument() const { return m_doc.get(); }
    CChildFrame* GetActiveChild() const { return m_child; }
    // How many documents the program has opened so far (one unless a view mode or the
    // start screen replaced it).
    int DocumentsOpened() const { return m_documentsOpened; }

    // The rectangle that stays visible, in window coordinates.
    static QRect VisibleRect(const QSize& window);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class ViewKind { Main, Caption };
    void CloseDocument();
    // Stops the link's worker, through the view and the session (either may be absent).
    void StopWorker();
    void NewDocument(ViewKind kind, bool initialUpdate);
    void InstallDeadAccelerators();
    void WatchScreen(QScreen* screen);

    CDocumentServices m_services;
    std::unique_ptr<CMivraDoc> m_doc;
    std::unique_ptr<CLinkSession> m_session;
    std::unique_ptr<IDialogHost> m_dialogs;
    CChildFrame* m_child = nullptr;
    int m_documentsOpened = 0;
};
