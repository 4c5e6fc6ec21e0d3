#pragma once
// Asks which channel of a pair (front CH1/CH2, rear CH3/CH4, sub CH5/CH6) the other one
// takes its settings from, before the main form links the pair. The dialog only returns
// the choice; the form links, copies and sends.
//
//   CCH_Link_Dlg dlg(form);
//   dlg.SetPair(CCH_Link_Dlg::kPairRear);
//   if (dlg.exec() == QDialog::Accepted) reference = dlg.Reference(); // 0 first, 1 second

#include "view/ReferenceChoiceDlg.h"

class CCH_Link_Dlg : public CReferenceChoiceDlg {
    Q_OBJECT
public:
    static constexpr int kPairFront = 0;
    static constexpr int kPairRear = 1;
    static constexpr int kPairSub = 2;
    static constexpr int IDC_FIRST = 2259;
    static constexpr int IDC_SECOND = 2258;
    static constexpr int IDC_QUESTION = 2279;

    explicit CCH_Link_Dlg(QWidget* parent = nullptr);

    // Before exec(): which pair is asked about (0..2; others read as the front pair).
    void SetPair(int pair);
    int Pair() const { return m_nPair; }

protected:
    void OnInitDialog() override;

private:
    int m_nPair = kPairFront;
};
