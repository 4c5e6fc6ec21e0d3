#include "view/output/BandStrip.h"

#include "controls/BitmapSlider.h"
#include "controls/ControlMessages.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "model/Filter.h"

using namespace band_layout;

namespace {

constexpr int kGainZero = CFilter::kDeviceGainZero; // 0 dB on the fader
constexpr unsigned kNumberStyle = 1;

QRect RectOf(int x, const Row& row, dlu::CBaseUnits units, int extraWidth = 0)
{
    return dlu::Rect(x, row.y, row.w + extraWidth, row.h, units);
}

// An edit with its hidden spin: the spin's range also becomes the edit's.
CNumEdit* MakeEdit(QWidget* page, int id, int spinId, const QRect& where, int minimum, int maximum,
                   CNumSpin*& spin)
{
    auto* edit = new CNumEdit(page);
    SetCtrlId(edit, id);
    edit->setGeometry(where);
    spin = new CNumSpin(page);
    SetCtrlId(spin, spinId);
    spin->hide();
    spin->SetBuddyEdit(edit);
    spin->SetRange32(minimum, maximum);
    return edit;
}

constexpr int kFrequencyOverhang = 1;

} // namespace

CBandStrip::CBandStrip(QWidget* page, dlu::CBaseUnits units, const Handlers& handlers)
{
    for (int b = 0; b < kBands; ++b)
        Build(page, b, units, handlers);
}

void CBandStrip::Build(QWidget* page, int b, dlu::CBaseUnits units, const Handlers& h)
{
    CBandColumn& c = m_columns[static_cast<size_t>(b)];
    const size_t i = static_cast<size_t>(b);

    // Five-digit frequencies are a little wider than the template's box: the box takes
    // a pixel of the gap on each side, so "12500" is not scrolled out of its start.
    c.frequency = MakeEdit(page, kFrequency.firstId + b, kFrequencySpinId + b,
                           RectOf(kEditX[i], kFrequency, units).adjusted(-kFrequencyOverhang, 0, kFrequencyOverhang, 0),
                           kFrequencyMin, kFrequencyMax, c.frequencySpin);
    c.frequency->SetKind(kFrequencyKind);
    c.q = MakeEdit(page, kQ.firstId + b, kQSpinId + b, RectOf(kEditX[i], kQ, units), 0, kQMax, c.qSpin);
    c.q->SetKind(kQKind);
    c.gain = MakeEdit(page, kGain.firstId + b, kGainSpinId + b,
                      RectOf(kEditX[i], kGain, units, b == kWideGainBand ? 1 : 0), 0, kGainMax, c.gainSpin);
    c.gain->SetScale(kGainScale);
    c.gain->SetOffset(kGainOffset);
    c.gain->SetKind(kGainKind);

    c.slider = new CBitmapSlider(page);
    SetCtrlId(c.slider, kSlider.firstId + b);
    c.slider->move(RectOf(kSliderX[i], kSlider, units).topLeft());
    c.slider->SetTrackBitmaps(kTrackSkin, kTrackSkin, FALSE, CBitmapSlider::kKeyFromPixel, 0, 0);
    c.slider->SetThumbBitmaps(kThumbSkin, kThumbLitSkin, TRUE, CBitmapSlider::kKeyFromPixel, 0, 0);
    c.slider->SetRange(0, kGainMax);
    c.slider->SetMargins(kSliderMargins[0], kSliderMargins[1], kSliderMargins[2], kSliderMargins[3]);
    c.gain->SetLinkedWnd(c.slider);

    c.number = new CFontStatic(page);
    SetCtrlId(c.number, kNumber.firstId + b);
    // The label's font is taller than its template row: it grows upwards into the margin.
    QRect number = RectOf(kNumberX[i], kNumber, units);
    number.setTop(number.bottom() + 1 - kNumberHeight - 2);
    c.number->setGeometry(number);
    c.number->SetFontStyle(QString(), kNumberHeight, kNumberColour, kNumberStyle);
    c.number->SetText(QString::number(b + 1));

    c.bypass = new CXPButton(page);
    SetCtrlId(c.bypass, kBypass.firstId + b);
    c.bypass->setText(QStringLiteral("BY"));
    c.bypass->move(RectOf(kBypassX[i], kBypass, units).topLeft());
    c.bypass->SetBitmaps(kBypassSkins[0], kBypassSkins[1], kBypassSkins[2], kBypassSkins[3], kBypassSkins[4],
                         kBypassSkins[5]);

    // Each control calls back with its own band: no id arithmetic in the handlers.
    QObject::connect(c.frequency, &CNumEdit::Command, page, [f = h.frequency, b] { f(b); });
    QObject::connect(c.frequencySpin, &CNumSpin::Command, page, [f = h.frequency, b] { f(b); });
    QObject::connect(c.q, &CNumEdit::Command, page, [f = h.q, b] { f(b); });
    QObject::connect(c.qSpin, &CNumSpin::Command, page, [f = h.q, b] { f(b); });
    QObject::connect(c.gain, &CNumEdit::Command, page, [f = h.gain, b] { f(b); });
    QObject::connect(c.gainSpin, &CNumSpin::Command, page, [f = h.gain, b] { f(b); });
    QObject::connect(c.slider, &CBitmapSlider::Posted, page, [f = h.gainFromSlider, b](unsigned msg, int, int) {
        if (msg == WM_SLIDER_MOVING || msg == WM_SLIDER_MOVED)
            f(b);
    });
    QObject::connect(c.bypass, &CXPButton::clicked, page, [f = h.bypass, b] { f(b); });
}

void CBandStrip::Show(int band, int frequency, int q, int gain)
{
    const CBandColumn& c = Column(band);
    c.frequencySpin->SetPos32(frequency);
    c.qSpin->SetPos32(q);
    ShowGain(band, gain);
}

void CBandStrip::ShowGain(int band, int gain)
{
    const CBandColumn& c = Column(band);
    c.gainSpin->SetPos32(gain);
    c.slider->SetValue(gain);
}

void CBandStrip::ShowBypass(bool bypassed, int band)
{
    const CBandColumn& c = Column(band);
    c.bypass->SetCheck(bypassed ? TRUE : FALSE);
    if (!bypassed)
        return;
    ShowGain(band, kGainZero);
    c.gain->setText(QStringLiteral("0.0"));
}

void CBandStrip::EnableEdits(bool parametric)
{
    for (const CBandColumn& c : m_columns) {
        c.frequency->setEnabled(parametric);
        c.q->setEnabled(parametric);
    }
}

void CBandStrip::HighlightNumber(int band, bool on)
{
    if (m_nHighlightedNumber >= 0)
        Column(m_nHighlightedNumber).number->SetFontStyle(QString(), kNumberHeight, kNumberColour, kNumberStyle);
    m_nHighlightedNumber = -1;
    if (!on || band < 0 || band >= kBands)
        return;
    Column(band).number->SetFontStyle(QString(), kNumberHeight, kNumberHighlight, kNumberStyle);
    m_nHighlightedNumber = band;
}

CNumEdit* CBandStrip::EditOf(int band, int which) const
{
    const CBandColumn& c = Column(band);
    switch (which) {
    case 0: return c.frequency;
    case 1: return c.q;
    default: return c.gain;
    }
}

void CBandStrip::HighlightEdit(int band, int which, bool on)
{
    if (m_pHighlightedEdit)
        m_pHighlightedEdit->SetHighlight(FALSE);
    m_pHighlightedEdit = nullptr;
    if (!on || band < 0 || band >= kBands)
        return;
    m_pHighlightedEdit = EditOf(band, which);
    m_pHighlightedEdit->SetHighlight(TRUE);
}

std::optional<CBandStrip::Where> CBandStrip::Find(const QObject* widget) const
{
    for (int b = 0; b < kBands; ++b) {
        const CBandColumn& c = Column(b);
        if (widget == c.frequency)
            return Where{b, Role::Frequency};
        if (widget == c.q)
            return Where{b, Role::Q};
        if (widget == c.gain)
            return Where{b, Role::Gain};
        if (widget == c.slider)
            return Where{b, Role::Slider};
    }
    return std::nullopt;
}

void CBandStrip::AddIds(std::map<int, QWidget*>& ids) const
{
    for (const CBandColumn& c : m_columns)
        for (QWidget* w : std::initializer_list<QWidget*>{c.number, c.frequency, c.frequencySpin, c.q, c.qSpin,
                                                         c.gain, c.gainSpin, c.slider, c.bypass})
            ids[CtrlId(w)] = w;
}

std::vector<QWidget*> CBandStrip::KeyboardControls() const
{
    std::vector<QWidget*> out;
    for (const CBandColumn& c : m_columns)
        out.insert(out.end(), {c.frequency, c.q, c.gain, c.slider});
    return out;
}
