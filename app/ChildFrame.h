#pragma once
// The one child frame inside the main window: no caption, no border, always covering the
// frame's whole client area, with a single view.

#include <QWidget>

class CCaptionView;
class CLinkSession;
class IDialogHost;
class CMivraDoc;
class CMivraView;

inline constexpr int kChildInitialHeight = 70; // before it is shown maximised

class CChildFrame : public QWidget {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* frame);

    void SetView(CMivraView* view, CMivraDoc* doc);
    void SetCaptionView(CCaptionView* view);
    // Covers the parent's client area from now on.
    void ShowMaximized();
    // The view's first update, with the document's device link and dialogs (either may
    // be null).
    void InitialUpdate(CLinkSession* session = nullptr, IDialogHost* dialogs = nullptr);

    CMivraView* MainView() const { return m_view; }
    CCaptionView* CaptionView() const { return m_caption; }
    QWidget* View() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CMivraView* m_view = nullptr;
    CCaptionView* m_caption = nullptr;
    CMivraDoc* m_doc = nullptr;
};
