#pragma once
// Asks which of the six channels all the others take their settings from, before the
// main form links every channel (its link-all button). The dialog only returns the
// choice.
//
//   CAll_Link_Dlg dlg(form);
//   if (dlg.exec() == QDialog::Accepted) reference = dlg.Reference(); // 0..5, CH1..CH6

#include "view/ReferenceChoiceDlg.h"

class CAll_Link_Dlg : public CReferenceChoiceDlg {
    Q_OBJECT
public:
    static constexpr int IDC_FIRST_CHANNEL = 2251; // 2251..2256: CH1..CH6
    static constexpr int IDC_QUESTION = 2277;

    explicit CAll_Link_Dlg(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
};
