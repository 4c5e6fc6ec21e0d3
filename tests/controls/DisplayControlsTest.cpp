/*
 * Checks the display controls in two ways: helpers for lamp codes, colours, bands, file selections
 * and title spans are called directly with worked values, while widgets are shown, fed input and
 * grabbed as images whose pixels are compared. Grabs are converted to RGB32 where pixels are read,
 * so that the format does not affect the result. The link opener and the custom tab look are
 * static, shared by the whole process, so the tests that set them put them back at their end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "ControlTestUtil.h"
#include "controls/CellColours.h"
#include "controls/ColorListCtrl.h"
#include "controls/ColourMath.h"
#include "controls/FileDialogST.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/HyLink.h"
#include "controls/LampLevels.h"
#include "controls/SLamp.h"
#include "controls/SxGroupBox.h"
#include "controls/TabCtrl.h"
#include "controls/TextEdits.h"

namespace {

// Builds an expected segment set: the braces clear it, then the listed indices are lit. An index
// must lie within the array.
LampSegments Lit(std::initializer_list<int> on)
{
    LampSegments s{};
    for (int i : on)
        s[i] = true;
    return s;
}

TEST(LampLevels, CodesLightTheirSegments)
{
    EXPECT_EQ(LampSegmentsForLevel(0), Lit({}));
    // Codes 2 to 9 light that many segments from index 0, while 1 lights none. From 16 on, segment
    // 9 is added to the pattern of the code less 16: 19 gives the three segments of code 3 plus
    // segment 9, and 17 gives segment 9 alone.
    EXPECT_EQ(LampSegmentsForLevel(1), Lit({}));
    EXPECT_EQ(LampSegmentsForLevel(2), Lit({0, 1}));
    EXPECT_EQ(LampSegmentsForLevel(9), Lit({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(LampSegmentsForLevel(16), Lit({9}));
    EXPECT_EQ(LampSegmentsForLevel(17), Lit({9}));
    EXPECT_EQ(LampSegmentsForLevel(19), Lit({0, 1, 2, 9}));
    EXPECT_EQ(LampSegmentsForLevel(25), Lit({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (int unchanged : {-1, 10, 12, 15, 26, 255})
        EXPECT_FALSE(LampSegmentsForLevel(unchanged).has_value()) << unchanged;
}

TEST(LampLevels, SegmentsKeepOneLeftEdge)
{
    const CRect client(0, 0, 12, 100);
    // Segment 0 is at the bottom. From its top at 91 to segment 9's top at 1 there are nine steps
    // over 90 pixels, so a step is 10 pixels and a segment fills 8 of them.
    EXPECT_EQ(LampSegmentRect(client, 0), CRect(2, 91, 10, 99));
    EXPECT_EQ(LampSegmentRect(client, 9), CRect(2, 1, 10, 9));
}

TEST(LampWidget, SameLevelTwiceDrawsOnceAndPixelsStayPut)
{
    QWidget window;
    CSLamp lamp(&window);
    lamp.resize(12, 100);
    lamp.Layout();
    ShowActive(window);
    // Grabbed before a level is set, when the ten segments are lit; the last level, 25, must
    // reproduce this picture.
    const QImage first = lamp.grab().toImage().convertToFormat(QImage::Format_RGB32);
    lamp.SetLevel(5);
    const int draws = lamp.DrawCount();
    lamp.SetLevel(5);
    lamp.SetLevel(12); // leaves the lamp
    EXPECT_EQ(lamp.DrawCount(), draws);
    EXPECT_EQ(lamp.Segments(), Lit({0, 1, 2, 3, 4}));
    lamp.SetLevel(25);
    const QImage again = lamp.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(first, again); // all ten lit both times, on the same pixels
    // Column 1 lies left of the segments, which begin at column 2, so it shows the background; the
    // next two pixels fall in segments 0 and 9.
    EXPECT_EQ(QColor(again.pixel(1, 95)), QColor(76, 85, 118));
    EXPECT_EQ(QColor(again.pixel(2, 95)), QColor(61, 153, 36));
    EXPECT_EQ(QColor(again.pixel(5, 5)), QColor(220, 208, 91));
}

TEST(ColourMath, BlendsOfTheTabRow)
{
    // Products are cut, not rounded: 222 * 0.9 is 199.8 and gives 199.
    EXPECT_EQ(Darken(Rgb(127, 168, 222), 0.9), Rgb(114, 151, 199));
    EXPECT_EQ(Darken(Rgb(227, 228, 238), 0.7), Rgb(158, 159, 166));
    // Factors are held to 0 through 1, so 2.0 changes nothing and -1 gives black.
    EXPECT_EQ(Darken(Rgb(10, 20, 30), 2.0), Rgb(10, 20, 30));
    EXPECT_EQ(Darken(Rgb(10, 20, 30), -1), Rgb(0, 0, 0));
    // A channel stops at 255, as 200 * 1.5 would be 300, and a factor below 1 does not darken.
    EXPECT_EQ(Lighten(Rgb(200, 100, 0), 1.5), Rgb(255, 150, 0));
    EXPECT_EQ(Lighten(Rgb(200, 100, 0), 0.5), Rgb(200, 100, 0));
    EXPECT_EQ(TabTextColour(true), Rgb(229, 0, 0));
    EXPECT_EQ(TabTextColour(false), Rgb(229, 229, 229));
    TabColourContext view;
    view.lookFlags = 31;
    view.backColour = Rgb(227, 228, 238);
    EXPECT_EQ(TabFillColour(view, true), Rgb(0, 0, 0));
    EXPECT_EQ(TabFillColour(view, false), Rgb(227, 228, 238)); // last item 3
    view.lastItem = 1;
    // This equals the first Darken result above, so the fill does not come from the view's back
    // colour; the gradient end below does, at 0.7.
    EXPECT_EQ(TabFillColour(view, false), Rgb(114, 151, 199));
    EXPECT_EQ(TabGradientEnd(view, false), Rgb(158, 159, 166));
    // Step 10 of 20 is half way, so each channel is halved from the end colour.
    EXPECT_EQ(TabGradientAt(Rgb(0, 0, 0), Rgb(100, 200, 50), 10, 20), Rgb(50, 100, 25));
}

TEST(ProgressBands, HalfOfA255PixelBar)
{
    const ProgressPaint half = ProgressBands(Rgb(255, 0, 0), Rgb(0, 0, 255), 255, 0, 100, 50);
    // Half of 255 is 127.5, rounded up to 128 bands of one pixel. Band 127 has moved 127 of 255
    // steps from red to blue, hence 128 red and 127 blue.
    ASSERT_EQ(half.bands.size(), 128u);
    EXPECT_EQ(half.bands[0].colour, Rgb(255, 0, 0));
    EXPECT_EQ(half.bands[127].colour, Rgb(128, 0, 127));
    EXPECT_EQ(half.bands[127].from, 127);
    EXPECT_EQ(half.backgroundFrom, 128);
    EXPECT_TRUE(ProgressBands(Rgb(255, 0, 0), Rgb(0, 0, 255), 255, 0, 100, 0).bands.empty());
    EXPECT_EQ(ProgressBands(Rgb(255, 0, 0), Rgb(0, 0, 255), 255, 0, 100, 100).bands.size(), 255u);
}

TEST(ProgressWidget, SetRangeEmptiesAndSetPosCapsAtTheTop)
{
    CGradientProgressCtrl bar;
    bar.resize(255, 10);
    bar.SetRange(0, 40);
    bar.SetPos(70);
    EXPECT_EQ(bar.GetCurrentPos(), 40);
    QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(shot.pixel(0, 5)), QColor(255, 0, 0));
    // The position was capped at 40, so the bar is full; its last column, 254, has 255 - 254 = 1
    // of red left.
    EXPECT_EQ(QColor(shot.pixel(254, 5)), QColor(1, 0, 254));
    bar.SetRange(0, 100);
    EXPECT_EQ(bar.GetCurrentPos(), 0);
    shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With the position back at the bottom of the range, even column 0 shows the background.
    EXPECT_EQ(QColor(shot.pixel(0, 5)), QColor(73, 72, 72));
}

TEST(CellColours, LastSettingWinsAndRowsMoveUpOnDelete)
{
    CCellColours c;
    c.Set(1, 0, 0x11, 0x22);
    c.Set(1, 0, 0x33, 0x44);
    c.Set(3, 1, 0x55, 0x66);
    uint32_t t = 0, b = 0;
    c.Lookup(1, 0, t, b);
    EXPECT_EQ(t, 0x33u);
    EXPECT_EQ(b, 0x44u);
    // Row 2 has no colours of its own, so this just moves the entry of row 3 up.
    c.RowDeleted(2);
    // Cleared before the lookup, so that a value left from the previous one cannot pass for a
    // result.
    t = b = 0;
    c.Lookup(2, 1, t, b); // row 3 is now row 2, its colours with it
    EXPECT_EQ(t, 0x55u);
    t = b = 0;
    c.Lookup(3, 1, t, b);
    EXPECT_EQ(t, 0u);
    // Removes the entry of row 1 and moves the other one up, leaving one.
    c.RowDeleted(1);
    EXPECT_EQ(c.Count(), 1u);
}

TEST(ColorList, ColoursFollowTheirRows)
{
    CColorListCtrl list;
    list.setColumnCount(2);
    for (int i = 0; i < 4; ++i)
        list.InsertItem(i, {QString::number(i), QStringLiteral("x")});
    list.SetRowColor(3, Qt::red, Qt::yellow);
    // Deleting a row above the coloured one must carry the colours to index 2 together with the
    // text "3".
    ASSERT_TRUE(list.DeleteItem(2));
    QColor text, back;
    list.CellColors(2, 1, text, back);
    EXPECT_EQ(back, QColor(Qt::yellow));
    EXPECT_EQ(list.topLevelItem(2)->text(0), "3");
    list.ClearColors();
    list.CellColors(2, 1, text, back);
    EXPECT_EQ(back, list.palette().color(QPalette::Base));
    // Three rows remain, so index 9 names none and the call reports failure.
    EXPECT_FALSE(list.DeleteItem(9));
}

TEST(FileDialog, SelectionBuffersAndPathParts)
{
    // The length is given because a string built from the bare literal would end at its first
    // null. The 24 bytes include the literal's own terminator.
    const std::string multi("C:\\Data\0a.json\0b.json\0\0", 24);
    CSelectionIterator it(multi, true, true);
    std::string p;
    ASSERT_TRUE(it.Next(p));
    EXPECT_EQ(p, "C:\\Data\\a.json");
    ASSERT_TRUE(it.Next(p));
    EXPECT_EQ(p, "C:\\Data\\b.json");
    EXPECT_FALSE(it.Next(p));
    // The folder already ends in a backslash, which must not be doubled when the name is joined
    // on.
    const std::string slash("C:\\Data\\\0a.json\0\0", 17);
    CSelectionIterator it2(slash, true, true);
    ASSERT_TRUE(it2.Next(p));
    EXPECT_EQ(p, "C:\\Data\\a.json");
    CSelectionIterator one(std::string("D:\\x\\y.bin\0", 11), true, false);
    ASSERT_TRUE(one.Next(p));
    EXPECT_EQ(p, "D:\\x\\y.bin");
    EXPECT_FALSE(one.Next(p));
    // Here spaces separate the entries, and the first word is still the folder.
    CSelectionIterator spaces("C:\\D a.txt b.txt", false, true);
    ASSERT_TRUE(spaces.Next(p));
    EXPECT_EQ(p, "C:\\D\\a.txt");
    // The extension starts at the last dot, so the earlier one stays in the name.
    const PathParts parts = SplitPath("C:\\Data\\Preset.one.json");
    EXPECT_EQ(parts.drive, "C:");
    EXPECT_EQ(parts.folder, "\\Data\\");
    EXPECT_EQ(parts.name, "Preset.one");
    EXPECT_EQ(parts.ext, ".json");
    CFileDialogST dlg(true, QString(), QString(), CFileDialogST::OFN_ALLOWMULTISELECT);
    // Fills the selection directly, so the dialog need not be shown.
    dlg.SetSelection({QStringLiteral("/tmp/a.json"), QStringLiteral("/tmp/b.json")});
    QString q;
    QStringList got;
    while (dlg.GetNextPathName(q))
        got << q;
    EXPECT_EQ(got, (QStringList{"/tmp/a.json", "/tmp/b.json"}));
    // A folder written with forward slashes is joined with a forward slash.
    CSelectionIterator posix(std::string("/home/u\0a.json\0\0", 17), true, true);
    ASSERT_TRUE(posix.Next(p));
    EXPECT_EQ(p, "/home/u/a.json");
}

TEST(HyLink, OpensOnlyWebAddresses)
{
    EXPECT_EQ(CHyLink::WebAddressOf(QStringLiteral("https://example.com/help")), "https://example.com/help");
    EXPECT_EQ(CHyLink::WebAddressOf(QStringLiteral(" http://example.com ")), "http://example.com");
    // Other schemes, bare names and an address without a host all yield an empty string.
    for (const char* bad : {"file:///etc/passwd", "calc.exe", "javascript:alert(1)", "ftp://x.org", "", "http://"})
        EXPECT_TRUE(CHyLink::WebAddressOf(QString::fromUtf8(bad)).isEmpty()) << bad;
    std::vector<QString> opened;
    // Records addresses instead of opening them. The lambda refers to the local vector, so it must
    // be removed before that vector goes out of scope.
    CHyLink::SetOpener([&](const QString& u) { opened.push_back(u); return true; });
    QWidget window;
    CHyLink link(&window);
    link.resize(120, 16);
    ShowActive(window);
    link.SetText(QStringLiteral("/bin/sh -c reboot"));
    QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    link.SetText(QStringLiteral("https://example.com"));
    QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    CHyLink::SetOpener({});
    // A single entry shows that the click on the first text never reached the opener.
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("https://example.com")});
}

TEST(GroupBox, TitleSpans)
{
    // Left starts at the margin: 8 to 48. Right ends at the margin: 200 - 8 - 40 = 152, up to 192.
    EXPECT_EQ(CSxGroupBox::TitleSpan(0, 200, 200, 40, CSxGroupBox::kLeft, 8), std::make_pair(8, 48));
    EXPECT_EQ(CSxGroupBox::TitleSpan(0, 200, 200, 40, CSxGroupBox::kRight, 8), std::make_pair(152, 192));
    // Centred on the width measured from x = 0, wherever the box starts.
    EXPECT_EQ(CSxGroupBox::TitleSpan(50, 250, 200, 40, CSxGroupBox::kCentre, 8), std::make_pair(80, 120));
    EXPECT_EQ(CSxLogFont(100, 700, false, QStringLiteral("Arial")).ToFont().pixelSize(), 13);
}

TEST(TextEdits, WideCharactersStartOnEvenBytes)
{
    QWidget window;
    CChEnEdit ch(&window);
    CSN_Edit sn(&window);
    sn.move(0, 30);
    CPassWordEdit pw(&window);
    pw.move(0, 60);
    ShowActive(window);
    ch.setFocus();
    QTest::keyClicks(&ch, "a");
    // The character is sent as event text, since no key code stands for it.
    QTest::sendKeyEvent(QTest::Click, &ch, Qt::Key_unknown, QStringLiteral("中"), Qt::NoModifier);
    // After one single-byte letter the wide character would start at byte 1, so a space is put in
    // to move it to byte 2. After "ab" below it already starts at byte 2 and needs none.
    EXPECT_EQ(ch.text(), QStringLiteral("a 中"));
    ch.clear();
    QTest::keyClicks(&ch, "ab");
    QTest::sendKeyEvent(QTest::Click, &ch, Qt::Key_unknown, QStringLiteral("中"), Qt::NoModifier);
    EXPECT_EQ(ch.text(), QStringLiteral("ab中"));
    EXPECT_EQ(DbcsByteLength(QStringLiteral("ab中")), 4);

    sn.setText(QStringLiteral("S/N:12345"));
    sn.setFocus();
    // Just three characters are selected, yet the copy takes the whole text and widens the
    // selection to match.
    sn.setSelection(0, 3);
    QTest::keyClick(&sn, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("S/N:12345"));
    EXPECT_EQ(sn.selectedText(), QStringLiteral("S/N:12345"));

    pw.setFocus();
    QTest::keyClicks(&pw, "a1 -Z");
    QTest::sendKeyEvent(QTest::Click, &pw, Qt::Key_unknown, QStringLiteral("中"), Qt::NoModifier);
    // The space, the dash and the wide character are dropped; letters and digits stay.
    EXPECT_EQ(pw.text(), QStringLiteral("a1Z"));
    // Editing keys must still get through the character filter.
    QTest::keyClick(&pw, Qt::Key_Backspace);
    EXPECT_EQ(pw.text(), QStringLiteral("a1"));
}

} // namespace

namespace {

TEST(TabRow, PaintsThePaneAloneWithoutTabsAndTheSelectedTabLast)
{
    QWidget window;
    CEnTabCtrl tabs(&window);
    tabs.resize(300, 100);
    QPalette pal = tabs.palette();
    // Differs from the back colour set below, so the pixel check can tell the two apart.
    pal.setColor(QPalette::Button, QColor(240, 240, 240));
    tabs.setPalette(pal);
    tabs.SetBackColor(Rgb(227, 228, 238));
    ASSERT_TRUE(tabs.SetDrawMode(2));
    EXPECT_FALSE(tabs.SetDrawMode(3));
    CEnTabCtrl::SetCustomLook(TRUE, 31);
    ShowActive(window);
    QImage empty = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(empty.pixel(150, 10)), QColor(227, 228, 238)); // the back colour around the tabs
    for (const char* t : {"CH1", "CH2", "CH3", "Input"})
        tabs.InsertItem(tabs.GetItemCount(), QString::fromLatin1(t));
    // Selects a middle tab, so that neighbours on both sides could cover its raised edge if it
    // were not painted last.
    tabs.SetCurSel(1);
    const QImage shot = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The selected tab starts 2 pixels higher, black at its top (the selection colour).
    const QRect sel = tabs.GetItemRect(1);
    EXPECT_EQ(QColor(shot.pixel(sel.center().x(), sel.top() - 2 + 1)), QColor(0, 0, 0));
    // The fourth tab has no border and never shows the hand.
    QTest::mouseMove(&tabs, tabs.GetItemRect(3).center());
    EXPECT_FALSE(tabs.HandFlag());
    QTest::mouseMove(&tabs, tabs.GetItemRect(2).center());
    EXPECT_TRUE(tabs.HandFlag());
    int changes = 0;
    // Adds up the indices, so a total of 2 shows one change to tab 2; a repeated signal would make
    // it 4.
    QObject::connect(&tabs, &CBaseTabCtrl::SelChange, [&](int i) { changes += i; });
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.GetItemRect(2).center());
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_EQ(changes, 2);
    CEnTabCtrl::SetCustomLook(FALSE, 31);
    // With the look switched off the flags read 0, although 31 was passed.
    EXPECT_EQ(CEnTabCtrl::LookFlags(), 0);
}

} // namespace

#include "controls/FontStatic.h"
#include "controls/StaticStyle.h"
#include "controls/TransparentStatic.h"

namespace {

TEST(Labels, AlignmentBitsAndStaticStyles)
{
    EXPECT_EQ(CFontStatic::AlignFromStyle(0x20 | 0x80), CFontStatic::kCentre); // centre is tested first
    // Right is tested before left, so it wins when both bits are set.
    EXPECT_EQ(CFontStatic::AlignFromStyle(0x80 | 0x40), CFontStatic::kRight);
    EXPECT_EQ(CFontStatic::AlignFromStyle(0x40), CFontStatic::kLeft);
    EXPECT_EQ(CFontStatic::AlignFromStyle(1), CFontStatic::kCentre);
    const StaticTextFlags centred = StaticTextFlagsOf(SS_CENTERIMAGE);
    // Vertical centring goes with a single line, so word breaking is off; plain left text wraps.
    EXPECT_TRUE(centred.singleLine);
    EXPECT_FALSE(centred.wordBreak);
    EXPECT_TRUE(centred.alignment & Qt::AlignVCenter);
    EXPECT_TRUE(StaticTextFlagsOf(SS_LEFT).wordBreak);
    EXPECT_TRUE(StaticTextFlagsOf(SS_RIGHT).alignment & Qt::AlignRight);
    EXPECT_EQ(StaticTextFlagsOf(SS_PATHELLIPSIS).elide, Qt::ElideMiddle);
    EXPECT_FALSE(StaticTextFlagsOf(SS_ENDELLIPSIS).wordBreak);
}

// A shorter text leaves nothing of the longer one: the label paints over its parent's
// fresh background.
TEST(Labels, ShorterTextLeavesNoTrace)
{
    QWidget window;
    window.resize(200, 40);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(20, 25, 35));
    window.setPalette(pal);
    // The window must fill its own background, as the label relies on that to clear the old text.
    window.setAutoFillBackground(true);
    CFontStatic label(&window);
    label.setGeometry(10, 10, 180, 20);
    label.SetFontStyle(QString(), 16, QColor(255, 255, 255), CFontStatic::kStyleLeft);
    ShowActive(window);
    label.SetText(QStringLiteral("A long caption text"));
    label.SetText(QStringLiteral("A"));
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Starts 30 pixels into the label, clear of the short text, and covers the rest of its area.
    // The assertion stops at the first stray pixel instead of reporting up to 3000.
    for (int x = 40; x < 190; ++x)
        for (int y = 10; y < 30; ++y)
            ASSERT_EQ(QColor(shot.pixel(x, y)), QColor(20, 25, 35)) << x << "," << y;
}

} // namespace
