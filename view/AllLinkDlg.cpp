/*
 * Lays out and words the dialog that asks for one reference among six channels. The constructor
 * hands the base class fixed geometry and one radio button per channel; the words come later, when
 * OnInitDialog picks the English or Chinese row of kTexts. Radio order is channel order in Radios
 * and in kTexts alike, so position 0 stands for CH1.
 */
#include "view/AllLinkDlg.h"

#include <array>

#include "model/Globals.h"

namespace {

// Template 369: Arial 10, 187 x 139 dialog units.
constexpr QSize kTemplate{187, 139};
constexpr int kFontPoints = 10;
constexpr CTemplateItem kQuestion{CAll_Link_Dlg::IDC_QUESTION, 10, 8, 170, 9};
constexpr CTemplateItem kOk{CReferenceChoiceDlg::IDOK, 67, 117, 50, 14};
constexpr CTemplateItem kCancel{CReferenceChoiceDlg::IDCANCEL, 131, 117, 50, 14};
constexpr int kRadioX = 10;
constexpr int kRadioTop = 22;
constexpr int kRadioPitch = 15;
constexpr int kRadioWidth = 170;
constexpr int kRadioHeight = 10;
constexpr int kChannels = 6;

struct Texts {
    const char* caption;
    const char* question;
    std::array<const char*, kChannels> radios;
    const char* ok;
    const char* cancel;
};
constexpr std::array<Texts, 2> kTexts{{
    {"Grouping of all channel",
     "Which channel data should be applied? ",
     {"CH1.Front Left  be applied?", "CH2.Front Right be applied?", "CH3.Rear Left be applied?",
      "CH4.Rear Right be applied?", "CH5.Center be applied?", "CH6.Sub be applied?"},
     "OK",
     "Cancel"},
    {"整车联调",
     "选择哪个通道为基准?",
     {"以CH1前左为基准?", "以CH2前右为基准?", "以CH3后左为基准?", "以CH4后右为基准?",
      "以CH5中置为基准?", "以CH6超低为基准?"},
     "确定",
     "取消"},
}};

// Radio i gets id IDC_FIRST_CHANNEL + i and sits 15 units below the one before: i = 0 at y 22, i =
// 5 at 22 + 5 * 15 = 97, ending at 107, above the buttons at 117.
std::vector<CTemplateItem> Radios()
{
    std::vector<CTemplateItem> items;
    for (int i = 0; i < kChannels; ++i)
        items.push_back({CAll_Link_Dlg::IDC_FIRST_CHANNEL + i, kRadioX, kRadioTop + i * kRadioPitch,
                         kRadioWidth, kRadioHeight});
    return items;
}

} // namespace

CAll_Link_Dlg::CAll_Link_Dlg(QWidget* parent)
    : CReferenceChoiceDlg(parent, kTemplate, kFontPoints, kQuestion, Radios(), kOk, kCancel)
{
}

void CAll_Link_Dlg::OnInitDialog()
{
    // Row 0 is English and row 1 Chinese, chosen on each call from the current g_bChinese.
    const Texts& t = kTexts[g_bChinese ? 1 : 0];
    std::vector<QString> radios;
    for (const char* r : t.radios)
        radios.push_back(QString::fromUtf8(r));
    SetTexts(QString::fromUtf8(t.caption), QString::fromUtf8(t.question), radios,
             QString::fromUtf8(t.ok), QString::fromUtf8(t.cancel));
}
