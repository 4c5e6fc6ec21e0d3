// A control that takes no input shows it: a disabled edit, spin or fader is drawn dimmed
// over the same skin, so that a locked frequency box does not pass for a gain box.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPalette>

#include <functional>

#include "ControlTestUtil.h"
#include "controls/BitmapSlider.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/Globals.h"

namespace {

// The brightest ink of a picture: white text, light arrows, the fader's light thumb.
int BrightestInk(const QImage& image)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, qGray(image.pixel(x, y)));
    return best;
}

struct LookCase {
    const char* name;
    std::function<QWidget*(QWidget& window)> make;
};

TEST(DisabledLook, EditSpinAndFaderDrawDimmedWhenDisabled)
{
    g_bChineseMsg = 0;
    const LookCase cases[] = {
        {"frequency edit",
         [](QWidget& w) {
             auto* e = new CNumEdit(&w);
             e->setGeometry(10, 10, 60, 16);
             e->SetRange(20, 20000);
             e->SetKind(4);
             e->SetValue(12500);
             return e;
         }},
        {"spin",
         [](QWidget& w) {
             auto* s = new CNumSpin(&w);
             s->setGeometry(10, 10, 14, 20);
             return s;
         }},
        {"band fader",
         [](QWidget& w) {
             auto* f = new CBitmapSlider(&w);
             f->move(10, 10);
             f->SetTrackBitmaps(217, 217, FALSE);
             f->SetThumbBitmaps(218, 219, TRUE, CBitmapSlider::kKeyFromPixel, 0, 0);
             f->SetRange(0, 400);
             f->SetMargins(7, 5, 1, 1);
             f->SetValue(200);
             return f;
         }},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A dark skin under the control, as the tuning windows have.
        QWidget window;
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(24, 28, 36));
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        window.resize(120, 120);
        QWidget* control = c.make(window);
        // The focus stays elsewhere: the focused look is another matter.
        auto* other = new QLineEdit(&window);
        other->setGeometry(0, 100, 40, 16);
        ShowActive(window);
        other->setFocus();
        const QRect area = control->geometry();
        const QImage enabled = window.grab(area).toImage();
        control->setEnabled(false);
        QCoreApplication::processEvents();
        const QImage disabled = window.grab(area).toImage();
        EXPECT_TRUE(enabled != disabled) << "a disabled control must not look like an enabled one";
        EXPECT_LT(BrightestInk(disabled) + 40, BrightestInk(enabled)) << "the disabled look is dimmed";
        control->setEnabled(true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab(area).toImage() == enabled) << "enabled again, the control looks as before";
    }
}

} // namespace
