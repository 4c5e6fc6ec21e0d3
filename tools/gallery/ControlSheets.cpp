// The gallery's control sheets: every skinned control in each of its states, and the
// two backgrounds of the main form.

#include "tools/gallery/GallerySheet.h"

#include "model/Globals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <functional>
#include <memory>
#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ButtonRadio.h"
#include "controls/ColorListCtrl.h"
#include "controls/ComBoxBtn.h"
#include "controls/ControlFonts.h"
#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/HyLink.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SLamp.h"
#include "controls/SkinTable.h"
#include "controls/StaticStyle.h"
#include "controls/SxGroupBox.h"
#include "controls/TabCtrl.h"
#include "controls/TextEdits.h"
#include "controls/TransparentStatic.h"
#include "controls/XPButton.h"
#include "controls/xSkinButton.h"
#include "controls/FStatic.h"

namespace gallery {
namespace {

// Lays out four channel faders, one input fader and nine band faders from left to right, with x as
// the running left edge. The controls are children of s, so Qt deletes them when the function
// returns, and Save has to run before that.
bool Faders(const QString& out)
{
    Sheet s(720, 300, QStringLiteral("Faders  ·  推子"));
    int x = 16;
    // Takes x by reference and moves it 74 pixels on, so the order of the calls is the order on
    // the sheet. The fader and its number field get the same range and value, and focused drives
    // both SetActive and SetHighlight, which keeps the pair in agreement.
    auto channel = [&](int value, bool focused, const QString& caption) {
        auto* f = new CBitmapSlider(&s);
        f->move(x, 44);
        f->SetTrackBitmaps(281, 283, FALSE);
        f->SetThumbBitmaps(358, 282, TRUE);
        f->SetRange(0, 60);
        f->SetMargins(32, 5, 1, 1);
        f->SetValue(value);
        f->SetActive(focused);
        auto* e = new CNumEdit(&s);
        e->setFont(ArialFont(14));
        e->setGeometry(x + 2, 180, 54, 18);
        e->SetScale(1.0);
        // With an offset of 60, code 60 stands for 0 dB and code 20 for -40 dB, as the captions
        // below say; code 0 is the end captioned OFF.
        e->SetOffset(60.0);
        e->SetRange(0, 60);
        e->SetKind(25);
        e->SetValue(value);
        e->SetHighlight(focused);
        s.Caption(x, 204, caption, 70);
        x += 74;
    };
    channel(60, false, QStringLiteral("0 dB"));
    channel(42, true, QStringLiteral("focused"));
    channel(20, false, QStringLiteral("-40 dB"));
    channel(0, false, QStringLiteral("OFF"));
    auto* in = new CBitmapSlider(&s);
    in->move(x + 8, 44);
    in->SetTrackBitmaps(357, 357, FALSE);
    in->SetThumbBitmaps(358, 282, TRUE);
    in->SetRange(0, 66);
    in->SetMargins(37, 12, 1, 12);
    in->SetValue(60);
    s.Caption(x + 8, 210, QStringLiteral("input 0 dB"), 90);
    x += 110;
    for (int b = 0; b < 9; ++b) {
        auto* f = new CBitmapSlider(&s);
        f->move(x + b * 28, 44);
        f->SetTrackBitmaps(217, 217, FALSE);
        f->SetThumbBitmaps(218, 219, TRUE);
        f->SetRange(0, 400);
        f->SetMargins(7, 5, 1, 1);
        // Codes spread evenly round the middle of 0..400: index 0 gets 20, index 4 gets 200 and
        // index 8 gets 380. A step above 50 would push both ends out of range.
        f->SetValue(200 + (b - 4) * 45);
        f->SetActive(b == 6);
        auto* e = new CNumEdit(&s);
        e->setFont(ArialFont(10));
        e->setGeometry(x + b * 28 - 2, 124, 28, 14);
        e->SetScale(0.1);
        e->SetOffset(20.0);
        e->SetRange(0, 400);
        e->SetKind(10);
        e->SetValue(200 + (b - 4) * 45);
        e->SetHighlight(b == 6);
    }
    s.Caption(x, 144, QStringLiteral("band gains (band 7 focused)"), 260);
    return s.Save(out, QStringLiteral("faders.png"));
}

// Draws the same set of controls for either language, switching bitmap ids, texts and the file
// name. Rows of faces fill the left column, then y starts again for the right one.
bool Buttons(const QString& out, bool chinese)
{
    Sheet s(900, 480, chinese ? QStringLiteral("按钮 (中文)") : QStringLiteral("Buttons (English)"));
    const char* looks[] = {"normal", "hover", "pressed"};
    int y = 56;
    // Draws a caption and three faces, then moves y down by 32. The 13 rows start at 56 and the
    // last lies at 440, so a fourteenth would start at 472 on a sheet 480 high. The widest faces,
    // 96 pixels, end at 170 + 2 * 136 + 96 = 538, just short of the right column at 560.
    auto row = [&](const QString& caption, std::array<unsigned, 6> ids, BOOL checked, int width) {
        s.Caption(16, y + 4, caption, 150);
        for (int look = 0; look < 3; ++look) {
            Face(&s, 170 + look * (width + 40), y, ids, checked, look);
            // 56 is the starting value of y, so only the first row puts the look names above the
            // columns. Changing one number without the other loses the names.
            if (y == 56)
                s.Caption(170 + look * (width + 40), 38, QString::fromLatin1(looks[look]), width + 30);
        }
        y += 32;
    };
    // The Chinese channel faces lie 100 above the English ones: CH3 uses 325, 305 and 315 in
    // English and 425, 405 and 415 in Chinese. The 2 in the sums is CH3 counted from 0.
    const unsigned z = chinese ? 100 : 0;
    row(QStringLiteral("channel CH3 off"), {323 + 2 + z, 323 + 2 + z, 323 + 2 + z, 303 + 2 + z, 313 + 2 + z, 313 + 2 + z}, FALSE, 64);
    row(QStringLiteral("channel CH3 on"), {323 + 2 + z, 323 + 2 + z, 323 + 2 + z, 303 + 2 + z, 313 + 2 + z, 313 + 2 + z}, TRUE, 64);
    if (chinese) {
        // Faces whose last three ids are 0 are drawn only as checked, here and in the right
        // column, so such a row passes TRUE.
        row(QStringLiteral("connect"), {8751, 8740, 8740, 0, 0, 0}, TRUE, 96);
        row(QStringLiteral("online"), {8741, 8750, 8750, 0, 0, 0}, TRUE, 96);
        row(QStringLiteral("phase"), {3324, 3327, 3327, 3326, 3325, 3325}, FALSE, 48);
        row(QStringLiteral("phase inverted"), {3324, 3327, 3327, 3326, 3325, 3325}, TRUE, 48);
        row(QStringLiteral("eq mode"), {3318, 3319, 3319, 3316, 3317, 3317}, FALSE, 58);
        row(QStringLiteral("all bypass"), {8812, 8813, 8813, 8810, 8811, 8811}, TRUE, 58);
        row(QStringLiteral("reset"), {3302, 3303, 3303, 3302, 3303, 3303}, TRUE, 58);
        row(QStringLiteral("link"), {3340, 3340, 3340, 3341, 3341, 3341}, FALSE, 64);
        row(QStringLiteral("toolbar"), {8701, 8711, 8711, 8701, 8711, 8711}, TRUE, 72);
    } else {
        row(QStringLiteral("connect"), {8753, 8742, 8742, 0, 0, 0}, TRUE, 96);
        row(QStringLiteral("online"), {8743, 8752, 8752, 0, 0, 0}, TRUE, 96);
        row(QStringLiteral("phase"), {3320, 3323, 3323, 3322, 3321, 3321}, FALSE, 48);
        row(QStringLiteral("phase inverted"), {3320, 3323, 3323, 3322, 3321, 3321}, TRUE, 48);
        row(QStringLiteral("eq mode"), {3312, 3313, 3313, 3310, 3311, 3311}, FALSE, 58);
        row(QStringLiteral("all bypass"), {8822, 8823, 8823, 8820, 8821, 8821}, TRUE, 58);
        row(QStringLiteral("reset"), {3300, 3301, 3301, 3300, 3301, 3301}, TRUE, 58);
        row(QStringLiteral("link"), {3330, 3330, 3330, 3331, 3331, 3331}, FALSE, 64);
        row(QStringLiteral("toolbar"), {8721, 8731, 8731, 8721, 8731, 8731}, TRUE, 72);
    }
    row(QStringLiteral("output switch"), {235, 234, 234, 236, 236, 236}, TRUE, 44);
    row(QStringLiteral("output muted"), {235, 234, 234, 236, 236, 236}, FALSE, 44);

    // Right column: small faces, bit buttons, skin buttons.
    int x = 560;
    // Back to the top for the right column. From here y is advanced by hand: 18 from a caption to
    // its controls, then 34 or 38 to the next caption.
    y = 44;
    s.Caption(x, y, QStringLiteral("delay up/down, positions, window"), 320);
    y += 18;
    Face(&s, x, y, {9020, 9030, 9030, 0, 0, 0}, TRUE, 0);
    Face(&s, x + 22, y, {9020, 9030, 9030, 0, 0, 0}, TRUE, 1);
    Face(&s, x + 50, y, {9000, 9010, 9010, 0, 0, 0}, TRUE, 0);
    Face(&s, x + 72, y, {9000, 9010, 9010, 0, 0, 0}, TRUE, 1);
    for (int i = 0; i < 4; ++i)
        Face(&s, x + 110 + i * 22, y - 1, {9042, 9042, 9042, 9040, 9041, 9041}, i == 1, 0);
    Face(&s, x + 210, y - 4, {444, 445, 445, 0, 0, 0}, TRUE, 0);
    Face(&s, x + 236, y - 4, {446, 447, 447, 0, 0, 0}, TRUE, 0);
    Face(&s, x + 262, y - 4, {446, 447, 447, 0, 0, 0}, TRUE, 1);
    y += 34;
    s.Caption(x, y, QStringLiteral("delay unit keys (on, off, hover, disabled)"), 320);
    y += 18;
    const QString units[] = {chinese ? QStringLiteral("毫秒") : QStringLiteral("ms"),
                             chinese ? QStringLiteral("厘米") : QStringLiteral("cm"),
                             chinese ? QStringLiteral("英寸") : QStringLiteral("inch")};
    // Four keys share three texts: i % 3 gives the fourth key the first text again, this time
    // disabled. Key 0 has 461 and 460 the other way round from the rest, which makes it the one
    // shown as on.
    for (int i = 0; i < 4; ++i) {
        auto* b = new CBitButton(&s);
        b->move(x + i * 50, y);
        b->setText(units[i % 3]);
        b->setFont(FontForText(units[i % 3], 13));
        if (i == 0)
            b->SetBitmaps(461, 462, 460);
        else
            b->SetBitmaps(460, 462, 461);
        if (i == 2)
            Hover(b);
        if (i == 3) {
            b->resize(40, 20);
            b->setEnabled(false);
        }
    }
    y += 34;
    s.Caption(x, y, QStringLiteral("delay channel labels, band bypass"), 320);
    y += 18;
    Face(&s, x, y, {8950, 8950, 8950, 8930, 8940, 8940}, FALSE, 0);
    Face(&s, x + 54, y, {8951, 8951, 8951, 8931, 8941, 8941}, TRUE, 0);
    Face(&s, x + 108, y, {8952, 8952, 8952, 8932, 8942, 8942}, FALSE, 1);
    Face(&s, x + 170, y + 1, {8832, 8833, 8833, 8830, 8831, 8831}, FALSE, 0);
    Face(&s, x + 200, y + 1, {8832, 8833, 8833, 8830, 8831, 8831}, TRUE, 0);
    Face(&s, x + 230, y + 1, {8832, 8833, 8833, 8830, 8831, 8831}, FALSE, 1);
    y += 34;
    s.Caption(x, y, QStringLiteral("skin buttons (normal, checked, disabled)"), 320);
    y += 18;
    for (int i = 0; i < 3; ++i) {
        auto* b = new CxSkinButton(&s, CxSkinButton::kCheck);
        b->setGeometry(x + i * 90, y, 80, 24);
        b->SetSkin(451, 452, 453);
        b->setText(chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
        // The font is picked from the button's own text, so setText has to come first.
        b->setFont(FontForText(b->text(), CellToPixelHeight(18), 500));
        b->SetTextColors(QColor(255, 255, 255), QColor(255, 120, 120));
        if (i == 1)
            b->SetCheck(TRUE);
        if (i == 2)
            b->setEnabled(false);
    }
    y += 38;
    s.Caption(x, y, QStringLiteral("radio buttons over a skin"), 320);
    y += 18;
    for (int i = 0; i < 3; ++i) {
        auto* r = new CButtonRadio(chinese ? QStringLiteral("组 %1").arg(i + 1) : QStringLiteral("Group %1").arg(i + 1), &s);
        r->SetTextColor(QColor(0xe2, 0xe7, 0xef));
        r->setChecked(i == 0);
        r->move(x + i * 90, y);
    }
    return s.Save(out, chinese ? QStringLiteral("buttons-zh.png") : QStringLiteral("buttons-en.png"));
}

// Lays out a table of number fields, each paired with a spin, so a new case needs only a new table
// row.
bool Edits(const QString& out)
{
    Sheet s(640, 260, QStringLiteral("Numeric edits and spins  ·  数值输入"));
    // Kinds 10, 24 and 25 come with a scale and an offset; the rows of the other kinds leave both
    // at 0. In every row value lies within lo..hi.
    struct Row {
        const char* caption;
        int kind, lo, hi;
        double scale, offset;
        int value;
        bool chinese;
        bool highlight;
    };
    const Row rows[] = {
        {"delay ms (kind 0)", 0, 0, 960, 0, 0, 592, false, false},
        {"delay cm (kind 1)", 1, 0, 960, 0, 0, 139, false, true},
        {"gain off (kind 25)", 25, 0, 60, 1, 60, 0, false, false},
        {"gain off, Chinese", 25, 0, 60, 1, 60, 0, true, false},
        {"band gain (kind 10)", 10, 0, 400, 0.1, 20, 232, false, false},
        {"frequency (kind 8)", 8, 20, 20000, 0, 0, 1260, false, true},
        {"Q (kind 11)", 11, 0, 295, 0, 0, 95, false, false},
        {"threshold (kind 24)", 24, 0, 360, 0.1, 30, 270, false, false},
        {"attack (kind 5)", 5, 0, 106, 0, 0, 3, false, false},
    };
    int y = 44;
    int col = 0;
    for (const Row& r : rows) {
        const int x = 16 + col * 310;
        // The language flag is a global, so it is set for each row before the field is created.
        // The two gain off rows differ only in this flag and their caption.
        g_bChineseMsg = r.chinese ? 1 : 0;
        s.Caption(x, y + 3, QString::fromLatin1(r.caption), 150);
        auto* e = new CNumEdit(&s);
        e->setFont(ArialFont(14));
        e->setGeometry(x + 150, y, 90, 20);
        auto* sp = new CNumSpin(&s);
        sp->setGeometry(x + 242, y, 14, 20);
        // The spin is tied to the field first, and the value goes in through SetPos32 below with
        // no SetValue on the field. Scale, offset, kind and range are set before that, so the
        // format is chosen by the time the value arrives.
        sp->SetBuddyEdit(e);
        e->SetScale(r.scale);
        e->SetOffset(r.offset);
        e->SetKind(r.kind);
        sp->SetRange32(r.lo, r.hi);
        sp->SetPos32(r.value);
        e->SetHighlight(r.highlight);
        y += 30;
        // The sixth row sits at 194 and moves y to 224, which passes 200 and starts the next
        // column at x 326. The nine rows thus split six and three.
        if (y > 200) {
            y = 44;
            ++col;
        }
    }
    // Leaves the flag at 0 for the sheets drawn after this one, whichever language the last row
    // used.
    g_bChineseMsg = 0;
    return s.Save(out, QStringLiteral("edits.png"));
}

// Shows closed buttons in the upper row and open lists below them. The lists are separate
// CDropListBox widgets placed by hand, so they appear in the image without any button being
// opened.
bool DropLists(const QString& out)
{
    Sheet s(520, 260, QStringLiteral("Drop-down list buttons  ·  下拉列表"));
    struct B {
        int x;
        const char* caption;
        QStringList items;
        int sel;
        int look; // 0 normal, 1 hover, 2 disabled
        unsigned n, h;
    };
    const B buttons[] = {
        {16, "type", {QStringLiteral("Link_Ril"), QStringLiteral("Bessel"), QStringLiteral("Butter_W")}, 0, 0, 240, 241},
        {116, "slope (hover)", {QStringLiteral("12dB/Oct"), QStringLiteral("24dB/Oct"), QStringLiteral("OFF")}, 1, 1, 240, 241},
        {216, "类型", {QStringLiteral("宁克"), QStringLiteral("贝塞尔"), QStringLiteral("巴特沃斯")}, 2, 0, 240, 241},
        {316, "unit (disabled)", {QStringLiteral("Ms"), QStringLiteral("Cm"), QStringLiteral("In")}, 0, 2, 449, 448},
    };
    CComBoxBtn* open = nullptr;
    for (const B& b : buttons) {
        s.Caption(b.x, 40, QString::fromUtf8(b.caption), 90);
        auto* c = new CComBoxBtn(&s);
        c->move(b.x, 56);
        c->SetBitmaps(b.n, b.h);
        c->CreateDropList(&s, 2060);
        for (const QString& t : b.items)
            c->AddString(t);
        // Comes after the AddString loop, as sel is an index into the entries: 1 picks 24dB/Oct in
        // the second button.
        c->SetCurSel(b.sel);
        if (b.look == 1)
            Hover(c);
        if (b.look == 2)
            c->setEnabled(false);
        if (!open)
            open = c;
    }
    // The open list of the first button, drawn where it opens.
    s.Caption(16, 96, QStringLiteral("open list (entry 2 under the pointer)"), 300);
    auto* list = new CDropListBox(&s);
    list->SetListFont(ArialCellFont(14), 14);
    for (const char* t : {"12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF"})
        list->AddItem(QString::fromLatin1(t));
    // Eight entries at 14 pixels each make the height of 112, and the two lists with three entries
    // use 42. An added entry needs 14 more.
    list->setGeometry(16, 114, 84, 112);
    list->setCurrentRow(2);
    auto* zh = new CDropListBox(&s);
    zh->SetListFont(ArialCellFont(14), 14);
    for (const char* t : {"毫秒", "厘米", "英寸"})
        zh->AddItem(QString::fromUtf8(t));
    zh->setGeometry(216, 114, 84, 42);
    zh->setCurrentRow(0);
    auto* grouped = new CDropListBox(&s);
    grouped->SetListFont(ArialCellFont(14), 14);
    grouped->AddItem(QStringLiteral("Filters"), true);
    grouped->AddItem(QStringLiteral("Link_Ril"));
    grouped->AddItem(QStringLiteral("Bessel"));
    grouped->setGeometry(316, 114, 120, 42);
    grouped->setCurrentRow(1);
    s.Caption(316, 170, QStringLiteral("self-drawn drop button (normal, hover)"), 200);
    for (int i = 0; i < 2; ++i) {
        auto* d = new CDropButton(&s);
        d->setGeometry(316 + i * 96, 188, 88, 20);
        d->CreateDropList();
        d->AddString(QStringLiteral("Atk × 2"));
        d->AddString(QStringLiteral("Atk × 4"));
        d->SetCurSel(i);
        if (i == 1)
            Hover(d);
    }
    return s.Save(out, QStringLiteral("droplists.png"));
}

// Three columns: text labels and links at x 16, eight lamps from x 250 and group boxes at x 480.
// The last lamp ends at 250 + 7 * 26 + 14 = 446, clear of the boxes.
bool Labels(const QString& out)
{
    Sheet s(760, 300, QStringLiteral("Labels, lamps, group boxes  ·  标签与电平灯"));
    auto* f1 = new CFontStatic(&s);
    f1->setGeometry(16, 44, 200, 24);
    f1->SetFontStyle(QString(), 18, QColor(255, 255, 255), 1);
    f1->SetFillColor(QColor(13, 106, 112));
    f1->SetText(QStringLiteral("R4M-T: Preset 1"));
    auto* f2 = new CFontStatic(&s);
    f2->setGeometry(16, 76, 200, 20);
    f2->SetFontStyle(QString(), 15, QColor(0xe2, 0xe7, 0xef), CFontStatic::kStyleLeft);
    f2->SetText(QStringLiteral("听音位置 1 · Position 1"));
    auto* f3 = new CFontStatic(&s);
    f3->setGeometry(16, 100, 200, 20);
    f3->SetFontStyle(QString(), 14, QColor(0xf2, 0xb1, 0x34), CFontStatic::kStyleRight);
    f3->SetText(QStringLiteral("12.333 ms"));
    auto* t = new CTransparentStatic(&s, SS_CENTERIMAGE);
    t->setGeometry(16, 126, 200, 20);
    t->setFont(ArialFont(14));
    t->SetTextColor(QColor(0xac, 0xac, 0xae));
    t->SetText(QStringLiteral("transparent over the skin"));
    auto* l1 = new CHyLink(&s, SS_CENTERIMAGE);
    l1->setGeometry(16, 156, 200, 20);
    l1->setFont(ArialFont(13));
    l1->SetText(QStringLiteral("https://example.com/r4m-t"));
    auto* l2 = new CHyLink(&s, SS_CENTERIMAGE);
    l2->setGeometry(16, 180, 200, 20);
    l2->setFont(ArialFont(13));
    l2->SetText(QStringLiteral("https://example.com/hover"));
    // No real pointer moves here, so a mouse move is made by hand to give the second link its
    // hover look. sendEvent delivers it before returning and does not take ownership, so an event
    // on the stack will do and the link has handled it by the time Save runs.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), l2->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(l2, &move);
    s.Caption(16, 204, QStringLiteral("link, link under the pointer"), 200);

    const int codes[] = {0, 2, 5, 8, 9, 16, 19, 25};
    for (int i = 0; i < 8; ++i) {
        auto* lamp = new CSLamp(&s);
        lamp->setGeometry(250 + i * 26, 44, 14, 120);
        lamp->Layout();
        lamp->SetLevel(codes[i]);
        s.Caption(248 + i * 26, 168, QString::number(codes[i]), 24);
    }
    s.Caption(250, 184, QStringLiteral("level codes"), 200);

    auto* g1 = new CSxGroupBox(QStringLiteral("Limiter"), &s);
    g1->setGeometry(480, 44, 260, 70);
    g1->SetTextColor(QColor(0xe2, 0xe7, 0xef));
    g1->SetLineColors(QColor(0x0b, 0x0e, 0x15), QColor(0x3a, 0x45, 0x5e));
    auto* g2 = new CSxGroupBox(QStringLiteral("限幅器"), &s, CSxGroupBox::kCentre);
    g2->setGeometry(480, 124, 260, 70);
    g2->SetTextColor(QColor(0xe2, 0xe7, 0xef));
    g2->SetLineColors(QColor(0x0b, 0x0e, 0x15), QColor(0x3a, 0x45, 0x5e));
    auto* g3 = new CSxGroupBox(QStringLiteral("Disabled"), &s, CSxGroupBox::kRight);
    g3->setGeometry(480, 204, 260, 70);
    g3->SetLineColors(QColor(0x0b, 0x0e, 0x15), QColor(0x3a, 0x45, 0x5e));
    g3->setEnabled(false);
    return s.Save(out, QStringLiteral("labels.png"));
}

bool TabsAndProgress(const QString& out)
{
    Sheet s(760, 320, QStringLiteral("Tab row and progress bars  ·  标签页与进度条"));
    // A copy of the sheet's palette with only the Button colour changed. Both tab rows get it, so
    // the sheet's own palette is not altered.
    QPalette face = s.palette();
    face.setColor(QPalette::Button, QColor(240, 240, 240));
    auto* tabs = new CEnTabCtrl(&s);
    tabs->setPalette(face);
    tabs->setGeometry(16, 44, 728, 110);
    tabs->SetBackColor(Rgb(227, 228, 238));
    tabs->SetDrawMode(2);
    // A static call, not tied to one control, which is why the second tab row does not repeat it.
    // Nothing in this function sets it back.
    CEnTabCtrl::SetCustomLook(TRUE, 31);
    // The fourth tab is the row's spacer: it cannot be chosen and carries no caption.
    for (const char* t : {"CH1", "CH2", "CH3", "", "CH4", "CH5", "CH6"})
        tabs->InsertItem(tabs->GetItemCount(), QString::fromLatin1(t));
    // Indices count from 0 and include the spacer: 1 is CH2, 3 is the spacer and CH4 is 4.
    tabs->SetCurSel(1);
    auto* tabsZh = new CEnTabCtrl(&s);
    tabsZh->setPalette(face);
    tabsZh->setGeometry(16, 164, 728, 60);
    tabsZh->SetBackColor(Rgb(227, 228, 238));
    tabsZh->SetDrawMode(2);
    for (const char* t : {"输出1", "输出2", "输出3", "", "输出4"})
        tabsZh->InsertItem(tabsZh->GetItemCount(), QString::fromUtf8(t));
    tabsZh->SetCurSel(0);
    const int positions[] = {0, 25, 50, 100};
    for (int i = 0; i < 4; ++i) {
        auto* bar = new CGradientProgressCtrl(&s);
        bar->setGeometry(16 + i * 184, 250, 170, 14);
        bar->SetRange(0, 100);
        bar->SetPos(positions[i]);
        // %1 is replaced and the lone % after it stays, giving "25 %" for the second bar.
        s.Caption(16 + i * 184, 268, QStringLiteral("%1 %").arg(positions[i]), 100);
    }
    return s.Save(out, QStringLiteral("tabs-progress.png"));
}

bool Lists(const QString& out)
{
    Sheet s(520, 260, QStringLiteral("Colour list and text edits  ·  列表与文本框"));
    auto* list = new CColorListCtrl(&s);
    list->setGeometry(16, 44, 300, 150);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Group"), QStringLiteral("Name"), QStringLiteral("Stored")});
    const char* names[] = {"Front stage", "SQ 前场", "Bass heavy", "Vocal", "Party"};
    for (int i = 0; i < 5; ++i)
        list->InsertItem(i, {QString::number(i + 1), QString::fromUtf8(names[i]), i % 2 ? QStringLiteral("yes") : QStringLiteral("no")});
    // Row and column numbers count from 0 and refer to rows already inserted: this colours the
    // whole line of group 2, while the next call colours only the Stored cell of Vocal.
    list->SetRowColor(1, QColor(255, 255, 255), QColor(13, 133, 138));
    list->SetItemColor(3, 2, QColor(200, 0, 0), QColor(255, 240, 200));
    auto* ch = new CChEnEdit(&s);
    ch->setGeometry(330, 60, 170, 22);
    ch->setText(QStringLiteral("a 前场 Group"));
    auto* sn = new CSN_Edit(&s);
    sn->setGeometry(330, 100, 170, 22);
    sn->setReadOnly(true);
    sn->setAlignment(Qt::AlignCenter);
    sn->setText(QStringLiteral("S/N:0483-5750-0200"));
    auto* pw = new CPassWordEdit(&s);
    pw->setGeometry(330, 140, 170, 22);
    pw->setEchoMode(QLineEdit::Password);
    pw->setText(QStringLiteral("abc123"));
    s.Caption(330, 44, QStringLiteral("group name"), 170);
    s.Caption(330, 84, QStringLiteral("serial number"), 170);
    s.Caption(330, 124, QStringLiteral("password"), 170);
    return s.Save(out, QStringLiteral("lists-edits.png"));
}

// Writes two skin bitmaps straight to files with no Sheet round them: 284 as main-en.png and 285
// as main-zh.png.
bool Backgrounds(const QString& out)
{
    bool ok = true;
    for (int id : {284, 285}) {
        const QImage img = LoadSkinImage(id);
        const QString path = QDir(out).filePath(id == 284 ? QStringLiteral("main-en.png") : QStringLiteral("main-zh.png"));
        // save stands before ok so that it runs even after an earlier failure. A null QImage
        // cannot be saved, which also turns the result false.
        ok = img.save(path) && ok;
        std::printf("wrote %s\n", qPrintable(path));
    }
    return ok;
}

} // namespace

// Each sheet function is the left operand of &&, so every sheet is attempted even when an earlier
// one failed; with ok on the left, the first failure would skip the rest. The result is true only
// when all the calls returned true.
bool DrawControlSheets(const QString& out)
{
    bool ok = true;
    ok = Faders(out) && ok;
    ok = Buttons(out, false) && ok;
    ok = Buttons(out, true) && ok;
    ok = Edits(out) && ok;
    ok = DropLists(out) && ok;
    ok = Labels(out) && ok;
    ok = TabsAndProgress(out) && ok;
    ok = Lists(out) && ok;
    ok = Backgrounds(out) && ok;
    return ok;
}

} // namespace gallery
