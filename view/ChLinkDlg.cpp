/*
 * Words the two-choice dialog for whichever channel pair the caller names. SetPair stores the
 * pair, and OnInitDialog uses it with g_bChinese to look up the two radio texts and the caption,
 * while the question and button texts are shared by the three pairs. SetPair must therefore run
 * before the dialog is initialised; without it the front pair is asked about.
 */
#include "view/ChLinkDlg.h"

#include <array>

#include "model/Globals.h"

namespace {

// Template 370: Arial 10, 189 x 96 dialog units.
constexpr QSize kTemplate{189, 96};
constexpr int kFontPoints = 10;
constexpr CTemplateItem kQuestion{CCH_Link_Dlg::IDC_QUESTION, 6, 11, 150, 14};
// The ids run against the order: IDC_FIRST is 2259 and IDC_SECOND 2258, so the second cannot be
// found by counting up from the first.
constexpr CTemplateItem kFirst{CCH_Link_Dlg::IDC_FIRST, 6, 33, 138, 8};
constexpr CTemplateItem kSecond{CCH_Link_Dlg::IDC_SECOND, 6, 49, 139, 8};
constexpr CTemplateItem kOk{CReferenceChoiceDlg::IDOK, 56, 79, 50, 14};
constexpr CTemplateItem kCancel{CReferenceChoiceDlg::IDCANCEL, 112, 79, 50, 14};

struct PairTexts {
    const char* first;
    const char* second;
    const char* caption;
};
// Per pair: English, then Chinese. The trailing spaces are the program's own.
constexpr std::array<std::array<PairTexts, 2>, 3> kPairTexts{{
    {{{"CH1.Front Left be applied?", "CH2.Front Right be applied? ", "Grouping of Front channel"},
      {"以CH1前左为基准?", "以CH2前右为基准? ", "前声场联调"}}},
    {{{"CH3.Rear Left be applied? ", "CH4.Rear Right be applied? ", "Grouping of Rear channel"},
      {"以CH3后左为基准? ", "以CH4后右为基准? ", "后声场联调"}}},
    {{{"CH5.F_L Sub be applied? ", "CH6.F_R Sub be applied? ", "Grouping of Sub channel"},
      {"以CH5左超低为基准? ", "以CH6右超低为基准? ", "超低联调"}}},
}};

struct CommonTexts {
    const char* question;
    const char* ok;
    const char* cancel;
};
constexpr std::array<CommonTexts, 2> kCommon{{
    {"Which channel data should be applied? ", "OK", "Cancel"},
    {"选择哪个通道为基准?", "确定", "取消"},
}};

} // namespace

CCH_Link_Dlg::CCH_Link_Dlg(QWidget* parent)
    : CReferenceChoiceDlg(parent, kTemplate, kFontPoints, kQuestion, {kFirst, kSecond}, kOk, kCancel)
{
    setWindowTitle(QStringLiteral("Link"));
}

void CCH_Link_Dlg::SetPair(int pair)
{
    // OnInitDialog indexes kPairTexts with m_nPair unchecked, so it must stay within 0..2;
    // SetPair(7) stores 0.
    m_nPair = (pair >= kPairFront && pair <= kPairSub) ? pair : kPairFront;
}

void CCH_Link_Dlg::OnInitDialog()
{
    const size_t lang = g_bChinese ? 1 : 0;
    // Pair 1 in Chinese reads kPairTexts[1][1], whose caption is 后声场联调.
    const PairTexts& t = kPairTexts[static_cast<size_t>(m_nPair)][lang];
    const CommonTexts& c = kCommon[lang];
    SetTexts(QString::fromUtf8(t.caption), QString::fromUtf8(c.question),
             {QString::fromUtf8(t.first), QString::fromUtf8(t.second)}, QString::fromUtf8(c.ok),
             QString::fromUtf8(c.cancel));
}
