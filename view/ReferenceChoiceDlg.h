#pragma once
// The shape both link dialogs share: a question, a column of radio buttons of which the
// first is chosen when the dialog opens, OK and Cancel. The reference is the index of the
// radio clicked last. Enter and Escape only move the focus to the dialog; it ends through
// OK, Cancel or its close box.

#include <QDialog>
#include <QString>

#include <vector>

#include "view/DialogUnits.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;

// One control of a dialog template: its id and its rectangle in dialog units.
struct CTemplateItem {
    int id;
    int x, y, w, h;
};

class CReferenceChoiceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    // The reference chosen (0 at construction and whenever the dialog opens).
    int Reference() const { return m_nReference; }
    // A control by its template id (the radios, the question, 1 OK, 2 Cancel).
    QWidget* Control(int id) const;
    QAbstractButton* Radio(int index) const;

protected:
    // Template size and font (Arial points), the question, then the radios in order.
    CReferenceChoiceDlg(QWidget* parent, QSize templateSize, int fontPoints,
                        const CTemplateItem& question, const std::vector<CTemplateItem>& radios,
                        const CTemplateItem& ok, const CTemplateItem& cancel);
    // Texts by language; runs each time the dialog is shown.
    virtual void OnInitDialog() = 0;
    void SetTexts(const QString& caption, const QString& question, const std::vector<QString>& radios,
                  const QString& ok, const QString& cancel);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Place(QWidget* w, const CTemplateItem& item);

    dlu::CBaseUnits m_units;
    QLabel* m_pQuestion = nullptr;
    QButtonGroup* m_pRadios = nullptr;
    std::vector<QAbstractButton*> m_radios;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    int m_nReference = 0;
};
