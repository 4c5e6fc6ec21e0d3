#pragma once
// The About box: the program's title under a caption in the interface language.

#include <QDialog>

class QLabel;

inline constexpr int IDC_ABOUT_TITLE = 1867;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    QLabel* TitleStatic() const { return m_title; }

private:
    QLabel* m_title = nullptr;
};
