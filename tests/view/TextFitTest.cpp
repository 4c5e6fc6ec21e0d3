// Every text the windows show fits its control, in both languages: each control is
// painted onto a device that records the text it draws, where it draws it, with no
// clip, and the ink of every run must stay inside the control. A text that the control
// would cut (a Chinese label losing its bottom row, a caption too wide for its button)
// fails here before anyone sees it.

#include <QAbstractScrollArea>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>

#include <functional>
#include <vector>

#include "DlgTestSupport.h"
#include "controls/ComBoxBtn.h"
#include "controls/TransparentStatic.h"
#include "view/AllLinkDlg.h"
#include "view/ChLinkDlg.h"
#include "view/DisplayDlg.h"
#include "view/LinkTexts.h"
#include "view/MainLayout.h"
#include "view/MivraView.h"
#include "view/dialogs/ConnectDlg.h"
#include "view/dialogs/CurSYSDlg.h"
#include "view/dialogs/DelayDlg.h"
#include "view/dialogs/DeviceDlg.h"
#include "view/dialogs/LockDataDlg.h"
#include "view/dialogs/ProgramDlg.h"
#include "view/dialogs/UpgradeDlg.h"
#include "view/dialogs/VersionDlg.h"
#include "view/report/DataViewDlg.h"

namespace {

// Filled by TextRecorder while a control paints and read back by CutTexts through TextDevice. It
// holds what InkOf needs to draw the same text again on a canvas of its own, where the pixels can
// be examined.
struct TextRun {
    QPointF baseline; // where the run starts, in the control's coordinates
    QFont font;
    QString text;
};

// A paint engine that keeps the text runs and draws nothing.
class TextRecorder : public QPaintEngine {
public:
    // AllFeatures tells QPainter that the engine copes with everything itself, so the painter does
    // not emulate transforms or break drawing down beforehand. Text therefore arrives as text, in
    // untransformed coordinates.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // QPainter reports only what changed, so the transform is kept from one update to the next
        // and replaced only when its dirty flag is set.
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // The point arrives in the painter's logical coordinates. Mapping it matters for a control
        // that translates its painter before drawing: text at (0, 10) after a shift by (5, 4) is
        // recorded at (5, 14). The font is kept as set, so only the position follows the
        // transform.
        runs.push_back({m_transform.map(p), item.font(), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<TextRun> runs;

private:
    QTransform m_transform;
};

// A paint device the size of one control, with the recorder as its engine. Runs pile up for the
// life of the device, which is why CutTexts makes a new one for each control.
class TextDevice : public QPaintDevice {
public:
    explicit TextDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<TextRun>& Runs() { return m_engine.runs; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        // Fonts sized in points are turned into pixels with this resolution: at 96 dots per inch,
        // 9 points become 12 pixels.
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // The scaled ratio is Qt's fixed-point form of the ratio above, so both must describe the
        // same value, here 1. With it one device pixel is one unit of the control's coordinates.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const yet has to hand out a pointer through which the
    // painter changes the engine.
    mutable TextRecorder m_engine;
};

// The pixels a run inks (faint antialiasing left out), in the control's coordinates.
QRect InkOf(const TextRun& run)
{
    const QFontMetrics fm(run.font);
    // Glyphs may reach outside their advance width and line height. The margin on each side leaves
    // room for that, so the canvas does not cut the very overhang that is being looked for.
    const int margin = fm.height() + 8;
    QImage canvas(fm.horizontalAdvance(run.text) + 2 * margin, fm.height() + 2 * margin, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setFont(run.font);
        p.setPen(Qt::black);
        p.drawText(QPointF(margin, margin + fm.ascent()), run.text);
    }
    // Starts as a null rectangle, and uniting a null rectangle with a pixel gives just that pixel.
    // A run with no pixel at or above the alpha limit therefore returns a null rectangle.
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) >= 96)
                ink |= QRect(x, y, 1, 1);
    // Moves canvas coordinates back to the control's. With a height of 16 and an ascent of 12 the
    // margin is 24 and the canvas baseline lies at y 36; a run recorded at (5, 14) gives the
    // origin (-19, -22), so ink at canvas pixel (24, 26) ends up at (5, 4). The origin is rounded
    // to whole pixels.
    const QPointF origin = run.baseline - QPointF(margin, margin + fm.ascent());
    return ink.translated(origin.toPoint());
}

// Whether a control shows text of its own; lists and tables scroll theirs.
bool ShowsOwnText(const QWidget* w)
{
    // The walk begins at the control itself, so a scroll area is left out together with its
    // viewport and everything nested inside it.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return false;
    return true;
}

// The cut texts of every visible control of the window: "class 'text' ink x,y wxh in wxh".
QStringList CutTexts(QWidget& window)
{
    QStringList cut;
    QList<QWidget*> controls = window.findChildren<QWidget*>();
    // findChildren returns descendants only, so the window is added by hand to have the text it
    // paints itself checked too.
    controls.prepend(&window);
    for (QWidget* w : controls) {
        // isVisibleTo asks whether the control would show once the window does, so pages and
        // labels hidden on purpose are not measured.
        if (!w->isVisibleTo(&window) || !ShowsOwnText(w) || w->size().isEmpty())
            continue;
        TextDevice device(w->size());
        // Empty flags leave out DrawChildren, so a control records only its own text. Otherwise a
        // child's text would be measured against the parent's larger rectangle as well, and
        // reported again for each ancestor it leaves.
        w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
        for (const TextRun& run : device.Runs()) {
            // Blank runs leave no ink, and QRect::contains is false for a null rectangle, so
            // without this check each of them would be listed as cut.
            if (run.text.trimmed().isEmpty())
                continue;
            const QRect ink = InkOf(run);
            // Touching the edge still counts as inside. In a control 80 pixels wide, ink from x 70
            // with width 10 ends at pixel 79 and fits; with width 11 it reaches 80 and is
            // reported.
            if (!w->rect().contains(ink))
                cut << QStringLiteral("%1 '%2' ink %3,%4 %5x%6 in %7x%8")
                           .arg(QString::fromLatin1(w->metaObject()->className()), run.text)
                           .arg(ink.x())
                           .arg(ink.y())
                           .arg(ink.width())
                           .arg(ink.height())
                           .arg(w->width())
                           .arg(w->height());
        }
    }
    return cut;
}

// Every entry of every drop list, shown in turn on the list's face.
QStringList CutListEntries(QWidget& window)
{
    QStringList cut;
    for (CComBoxBtn* list : window.findChildren<CComBoxBtn*>()) {
        if (!list->isVisibleTo(&window))
            continue;
        const int kept = list->GetCurSel();
        for (int i = 0; i < list->GetCount(); ++i) {
            list->SetCurSel(i);
            cut << CutTexts(*list);
        }
        // The caller joins this result with CutTexts in one expression, where either call may run
        // first. Putting the selection back keeps the window the same for both orders.
        list->SetCurSel(kept);
    }
    return cut;
}

class TextFitTest : public dlgtest::ConnectedDialogTest {
protected:
    // Runs check on windows made in each language.
    void InBothLanguages(const std::function<QStringList()>& check)
    {
        // The language globals are set before the check runs, so the check has to create its
        // windows inside itself. A cut text is reported with EXPECT, which lets the other language
        // run and the globals return to 0.
        for (int chinese : {0, 1}) {
            SCOPED_TRACE(chinese ? "Chinese" : "English");
            g_bChinese = chinese;
            g_bChineseMsg = chinese;
            const QStringList cut = check();
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        }
        g_bChinese = 0;
        g_bChineseMsg = 0;
    }
};

TEST_F(TextFitTest, MainFormAndOutputPage)
{
    // Set before Connect, because the program gets the identification from the device when it
    // connects.
    sim.SetIdText("MNQZ-AV1.07");
    Connect();
    InBothLanguages([&] {
        CMivraView view;
        view.resize(kLayoutWidth, kLayoutHeight);
        view.OnInitialUpdate(&model, session.get(), nullptr);
        view.ApplyLanguage();
        view.show();
        // Lets events queued by showing the view be handled before anything is measured.
        QApplication::processEvents();
        return CutTexts(view) + CutListEntries(view);
    });
}

TEST_F(TextFitTest, HelpDialogWithTheDevicesIdentification)
{
    sim.SetIdText("MNQZ-AV1.07");
    sim.SetSerial("RX-2026-000042");
    Connect();
    InBothLanguages([&] {
        CVersionDlg dialog(*session, {});
        dialog.show();
        return CutTexts(dialog);
    });
}

TEST_F(TextFitTest, TuningDialogs)
{
    // Each dialog below lives in its own block, so it is destroyed before the next one is made.
    Connect();
    InBothLanguages([&] {
        QStringList cut;
        {
            CCurSYSDlg dialog(model, *session);
            dialog.show();
            cut << CutTexts(dialog);
        }
        {
            CDelayDlg dialog({});
            dialog.show();
            cut << CutTexts(dialog);
        }
        {
            CProgramDlg dialog(*session, {});
            dialog.show();
            cut << CutTexts(dialog);
        }
        {
            CUpgradeDlg dialog(*session);
            dialog.show();
            cut << CutTexts(dialog);
            // Every line of the update's status in turn.
            for (int text = int(FirmwareStatusText::ConnectedUsb); text <= int(FirmwareStatusText::UpdateDone); ++text) {
                // The loop steps through the numeric values between the two enumerators, both
                // included, and a value without a line yields null and is skipped. A status added
                // outside that range would not be measured.
                if (const char* line = FirmwareStatusString(static_cast<FirmwareStatusText>(text), g_bChinese != 0)) {
                    dialog.StatusLine()->SetText(QString::fromUtf8(line));
                    cut << CutTexts(*dialog.StatusLine());
                }
            }
        }
        {
            CConnectDlg dialog(*session, {});
            dialog.show();
            cut << CutTexts(dialog);
        }
        {
            CDeviceDlg dialog(*session);
            dialog.show();
            cut << CutTexts(dialog);
        }
        {
            CLockDataDlg dialog;
            dialog.show();
            cut << CutTexts(dialog);
        }
        {
            CDataViewDlg dialog(model);
            dialog.show();
            cut << CutTexts(dialog);
        }
        return cut;
    });
}

TEST_F(TextFitTest, LinkDialogsAndTheNotice)
{
    InBothLanguages([&] {
        QStringList cut;
        for (int pair : {CCH_Link_Dlg::kPairFront, CCH_Link_Dlg::kPairRear, CCH_Link_Dlg::kPairSub}) {
            CCH_Link_Dlg dialog;
            dialog.SetPair(pair);
            dialog.show();
            cut << CutTexts(dialog);
        }
        {
            CAll_Link_Dlg dialog;
            dialog.show();
            cut << CutTexts(dialog);
        }
        // Declared before the notice, so it is destroyed after the dialog that was given its
        // address.
        QWidget owner;
        CDisplayDlg notice(&owner);
        // The notice is measured while this global is 1. It is cleared again below because it
        // outlives the notice and would carry over into the next language's round.
        g_bBulkTransfer = 1;
        notice.ShowProgress(0);
        cut << CutTexts(notice);
        g_bBulkTransfer = 0;
        notice.HideProgress();
        return cut;
    });
}

} // namespace
