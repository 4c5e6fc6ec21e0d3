// The gallery's windows, drawn from the program's own classes: the response graph,
// the main form without a device and connected to the in-process simulator, the output
// page, the dialogs and message boxes, and the printed parameter table.

#include "tools/gallery/GallerySheet.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>

#include "controls/FStatic.h"
#include "link/LinkSession.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "view/DisplayDlg.h"
#include "view/MainLayout.h"
#include "view/MivraView.h"
#include "view/PlainBox.h"
#include "view/dialogs/DelayDlg.h"
#include "view/dialogs/DialogMessages.h"
#include "view/dialogs/GroupName.h"
#include "view/dialogs/ProgramDlg.h"
#include "view/dialogs/VersionDlg.h"
#include "view/output/OutputDlg.h"
#include "view/report/DataViewDlg.h"

namespace gallery {
namespace {

QString Lang(bool chinese) { return chinese ? QStringLiteral("zh") : QStringLiteral("en"); }

// A channel with several bands and both crossovers, and a second channel's curve behind.
std::unique_ptr<CKTV_Data> BusyModel()
{
    g_nViewMode = 1;
    auto model = std::make_unique<CKTV_Data>();
    for (int& v : g_bCurveVisible)
        v = 0;
    g_bCurveVisible[0] = 1;
    CKTV_OutData* front = model->GetOutput(0);
    front->SetEqMode(0);
    front->GetBand(6)->SetGainIndex(250);
    front->GetBand(22)->SetGainIndex(160);
    CKTV_OutData* ch = model->GetOutput(1);
    ch->SetEqMode(0);
    struct Band {
        int index, freq, gain, q;
    };
    for (const Band& b : {Band{4, 50, 290, 120}, Band{10, 200, 150, 60}, Band{17, 1000, 140, 30},
                          Band{22, 2500, 255, 90}, Band{27, 8000, 275, 150}, Band{29, 14000, 120, 200}}) {
        CFilter* f = ch->GetBand(b.index);
        f->SetFrequency(b.freq, FALSE);
        f->SetGainIndex(b.gain);
        f->SetBandwidthIndex(b.q);
    }
    ch->GetHighPass()->SetFrequency(60, FALSE);
    ch->GetHighPass()->SetSlope(2, FALSE);
    ch->GetLowPass()->SetFrequency(16000, FALSE);
    ch->GetLowPass()->SetSlope(1, FALSE);
    return model;
}

// The response graph with the busy channel, band 18 highlighted.
} // namespace

bool DrawGraph(const QString& out)
{
    std::unique_ptr<CKTV_Data> model = BusyModel();
    CFStatic graph;
    graph.resize(844, 300);
    graph.SetModel(model.get());
    graph.ShowOutputChannel(1);
    graph.SetMode(4);
    graph.Redraw(17);
    graph.show();
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("graph.png"));
    const bool ok = graph.grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

namespace {

// The busy channels on all six outputs, with gains, delays, a muted and an inverted one.
void Tune(CKTV_Data& model)
{
    std::unique_ptr<CKTV_Data> busy = BusyModel();
    for (int c = 0; c < 6; ++c) {
        CKTV_OutData* out = model.GetOutput(c);
        out->ApplyPreset(*busy->GetOutput(c == 1 ? 1 : 0));
        out->SetGain(static_cast<int16_t>(60 - c * 6));
        out->SetDelay(static_cast<int16_t>(c * 37));
        out->SetOutputOn(c == 5 ? 0 : 1);
        out->SetPhase(c == 3 ? 1 : 0);
    }
    model.GetMusicInput(0)->SetGain(54);
    for (int& v : g_bCurveVisible)
        v = 0;
}

// Names for some of the device's groups, so that the group dialog shows a filled list.
void NameGroups(devsim::CDevSim& sim)
{
    // The device keeps names in its code page, so the Chinese one goes in as GBK bytes.
    const char* names[] = {"Studio", "Highway", "低音", "Jazz club", "Night drive"};
    uint8_t image[kImageSize] = {};
    for (int g = 0; g < 5; ++g) {
        std::memcpy(image, g_DeviceImage, kImageSize);
        PutGroupName(image + kOffName, QString::fromUtf8(names[g]));
        sim.SetGroupImage(g + 1, image);
    }
}

// The main form with the busy channels, without a device or connected to the simulator;
// `draw` gets the form once it stands (connected: once the read after connecting is done).
bool WithMainForm(bool chinese, bool connected, const std::function<bool(CMivraView&, CLinkSession&)>& draw)
{
    g_bChinese = chinese ? 1 : 0;
    g_bOnline = 0;
    InitDefaultData();
    CKTV_Data model;
    Tune(model);
    devsim::CDevSim sim;
    sim.SetIdText("MNQZ-AV1.07");
    sim.SetSerial("RX-2026-000042");
    std::unique_ptr<devsim::CDevSimHidScope> usb;
    if (connected) {
        model.StoreToImage();
        sim.SetImage(g_DeviceImage);
        NameGroups(sim);
        InitDefaultData();
        model.LoadFromImage(g_DeviceImage, 0);
        usb = std::make_unique<devsim::CDevSimHidScope>(sim);
    }
    bool ok = true;
    {
        CLinkTimings quick;
        quick.disconnectPauseMs = 10;
        CLinkSession session(model, quick);
        CMivraView view;
        view.resize(kLayoutWidth, kLayoutHeight);
        view.OnInitialUpdate(&model, &session, nullptr);
        view.show();
        QApplication::processEvents();
        if (connected) {
            QElapsedTimer t;
            t.start();
            while (!(session.IsConnected() && g_bOnline.load()) && t.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            // Let the notice of the read disappear and the levels arrive.
            while (t.elapsed() < 1500 || (view.Notice() && view.Notice()->isVisible() && t.elapsed() < 6000))
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        view.SelectChannel(1);
        view.Graph()->Redraw(17);
        QApplication::processEvents();
        ok = draw(view, session);
        session.StopIo(false);
    }
    g_bChinese = 0;
    g_bChineseMsg = 0;
    return ok;
}

// A message box of the program, drawn while it runs.
bool BoxShot(const QString& out, const QString& file, const std::function<void()>& run)
{
    bool ok = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                ok = SaveShot(*box, out, file);
                box->reject();
            }
    });
    run();
    return ok;
}

} // namespace

bool DrawMainForm(const QString& out, bool chinese, bool connected)
{
    return WithMainForm(chinese, connected, [&](CMivraView& view, CLinkSession&) {
        const QString file = QStringLiteral("main-%1-%2.png")
                                 .arg(Lang(chinese), connected ? QStringLiteral("online") : QStringLiteral("offline"));
        return SaveShot(view, out, file);
    });
}

bool DrawOutputPage(const QString& out, bool chinese)
{
    return WithMainForm(chinese, true, [&](CMivraView& view, CLinkSession&) {
        return SaveShot(*view.Page(), out, QStringLiteral("output-%1.png").arg(Lang(chinese)));
    });
}

bool DrawDialogs(const QString& out, bool chinese)
{
    return WithMainForm(chinese, true, [&](CMivraView& view, CLinkSession& session) {
        bool ok = true;
        {
            CProgramDlg groups(session, {}, &view);
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 1500)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            ok = SaveShot(groups, out, QStringLiteral("groups-%1.png").arg(Lang(chinese))) && ok;
        }
        {
            CDelayDlg delays({}, &view);
            ok = SaveShot(delays, out, QStringLiteral("delay-%1.png").arg(Lang(chinese))) && ok;
        }
        {
            CVersionDlg help(session, {}, &view);
            ok = SaveShot(help, out, QStringLiteral("help-%1.png").arg(Lang(chinese))) && ok;
        }
        {
            CDisplayDlg notice(&view);
            g_bBulkTransfer = 1;
            notice.ShowProgress(0);
            ok = SaveShot(notice, out, QStringLiteral("notice-%1.png").arg(Lang(chinese))) && ok;
            g_bBulkTransfer = 0;
            notice.HideProgress();
        }
        const QString question = chinese ? QStringLiteral("是否重置所有均衡?") : QStringLiteral("Whether the reset all EQ?");
        ok = BoxShot(out, QStringLiteral("question-%1.png").arg(Lang(chinese)),
                     [&] { AskDialogQuestion(&view, question); }) && ok;
        return ok;
    });
}

bool DrawPrintedPage(const QString& out)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    bool printed = WithMainForm(false, false, [&](CMivraView& view, CLinkSession&) {
        CDataViewDlg table(view.Model(), &view);
        table.SetPrintSetup([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setFromTo(1, 1);
            return true;
        });
        table.OnPrintButton();
        return QFile::exists(pdf);
    });
    // The page as a reader sees it on screen: 96 dots per inch.
    const QString base = QDir(out).filePath(QStringLiteral("report-page"));
    const bool ok = printed && QProcess::execute(QStringLiteral("pdftoppm"),
                                                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                                                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                  QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base}) == 0;
    std::printf("%s %s.png\n", ok ? "wrote" : "FAILED", qPrintable(base));
    return ok;
}

} // namespace gallery
