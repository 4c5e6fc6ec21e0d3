#pragma once
// A message box with an OK button that closes itself about a second after it appeared
// (the connection-failure message). Its own timer accepts the box: no key is sent, so
// nothing else on the desktop is touched.
//
//   CMsgBox box;
//   box.CreateIfNeeded(mainView);
//   box.ShowTimed(text);   // returns once the box has closed (by itself or by OK)

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <QMessageBox>

class CMsgBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseAfterMs = 1000;
    static constexpr int kWindowId = 1000;
    static inline const char* const kWindowName = "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}";

    CMsgBox();
    ~CMsgBox() override;

    // Makes the hidden window a child of parent once; later calls do nothing.
    void CreateIfNeeded(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }
    // Shows text (plain) in a modal box; returns when the box has closed.
    void ShowTimed(const QString& text);
    // The box on screen, null when none (for tests).
    QMessageBox* Box() const { return m_pBox; }

private:
    void OnTimer();

    bool m_bCreated = false;
    QTimer m_timer;
    QPointer<QMessageBox> m_pBox;
};
