#pragma once
// The start screen: two buttons that open the main form in view mode 1 or 2. The frame
// shows it only on its start-screen command.

#include <QWidget>

class CMainFrame;
class CxSkinButton;

inline constexpr int IDC_CAPTION_MODE2 = 1837; // sends the mode-2 command
inline constexpr int IDC_CAPTION_MODE1 = 1781; // sends the mode-1 command

class CCaptionView : public QWidget {
    Q_OBJECT
public:
    CCaptionView(CMainFrame* frame, QWidget* parent);

    CxSkinButton* Mode1Button() const { return m_btnMode1; }
    CxSkinButton* Mode2Button() const { return m_btnMode2; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CMainFrame* m_frame;
    CxSkinButton* m_btnMode2 = nullptr;
    CxSkinButton* m_btnMode1 = nullptr;
};
