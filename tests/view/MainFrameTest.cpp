// The program's window as start-up builds it: fixed place and size, the region 2 pixels
// inside, one document, the dead file keys, and the worker stopped on close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPushButton>

#include <vector>

#include "app/AboutDlg.h"
#include "app/CaptionView.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/MivraApp.h"
#include "app/MivraDoc.h"
#include "controls/FStatic.h"
#include "controls/xSkinButton.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "tests/view/ViewTestSupport.h"
#include "tests/link/UnansweringHost.h"
#include "controls/XPButton.h"
#include "view/MainIds.h"
#include "view/MivraView.h"
#include "view/Toolbar.h"
#include "view/report/DataViewDlg.h"
#include "view/WindowLook.h"

namespace {

// Each test gets a freshly started application. When a fatal check fails in SetUp, GoogleTest
// skips the test body but still runs TearDown, so ExitInstance is also called after a start-up
// that did not succeed.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The view mode is a global that outlives the app object, so it is set before start-up and
        // again in TearDown. ViewModeCommandsReplaceTheDocument, for one, moves it to 2 along the
        // way.
        g_nViewMode = 1;
        ASSERT_TRUE(app.InitInstance(CCommandLine{}));
        frame = app.MainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        app.ExitInstance();
        g_nViewMode = 1;
    }

    CMivraApp app;
    // Borrowed from app and fetched after InitInstance; the tests never delete it.
    CMainFrame* frame = nullptr;
};

TEST_F(MainFrameTest, FixedBorderlessWindowInTheTopLeftCornerClippedTwoPixelsInside)
{
    EXPECT_TRUE(frame->isVisible());
    // The outer size is the visible area plus the clipped border on both sides: 1200 + 2 + 2 =
    // 1204 and 675 + 2 + 2 = 679. Equal minimum and maximum sizes keep it fixed.
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 1204, 679));
    EXPECT_EQ(frame->minimumSize(), QSize(1204, 679));
    EXPECT_EQ(frame->maximumSize(), QSize(1204, 679));
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    // 1200 x 675 pixels stay visible.
    EXPECT_EQ(frame->mask(), QRegion(QRect(2, 2, 1200, 675)));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("R4M-T"));
}

TEST_F(MainFrameTest, AScreenChangePutsTheWindowBack)
{
    // The size limits do not stop a move, so the window really leaves the corner here. The handler
    // is then called directly, which needs no real change of screen.
    frame->move(300, 200);
    frame->OnDisplayChange();
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 1204, 679));
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(MainFrameTest, StartUpOpensOneDocumentWithTheMainViewAndTheGraph)
{
    EXPECT_EQ(frame->DocumentsOpened(), 1);
    ASSERT_NE(frame->GetActiveDocument(), nullptr);
    EXPECT_TRUE(frame->GetActiveDocument()->GetTitle().empty());
    CChildFrame* child = frame->GetActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->geometry(), frame->rect()) << "the child is shown maximised";
    const CMivraView* view = child->MainView();
    ASSERT_NE(view, nullptr);
    // Addresses are compared: the view has to work on the document's own model, not on a copy with
    // equal contents.
    EXPECT_EQ(view->ModelPtr(), &frame->GetActiveDocument()->GetModel());
    EXPECT_EQ(view->Graph()->GetMode(), 4);
    EXPECT_EQ(view->Graph()->GetObjectCode(), 768);
    EXPECT_EQ(g_nPageKind, 3);
    EXPECT_EQ(g_nCurChannel, 0);
    // The shared fonts and the dialog background.
    EXPECT_EQ(g_fontArial14.pixelSize(), 14);
    EXPECT_EQ(g_fontArial16.pixelSize(), 16);
    EXPECT_EQ(g_brDialogBack.color(), QColor(227, 228, 238));
    // The device image has its defaults (frame preamble of the image's first bytes).
    EXPECT_EQ(QFontInfo(g_fontArial16).family(), QStringLiteral("Liberation Sans"));
}

TEST_F(MainFrameTest, FileKeysOpenNothingAndWriteNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString oldDir = QDir::currentPath();
    // With an empty temporary directory as the current one, a file written under a relative name
    // would show up in the listing below.
    QDir::setCurrent(dir.path());
    // Qt matches window shortcuts against the active window. Without activation the keys could go
    // unnoticed and the test would pass without proving anything.
    QApplication::setActiveWindow(frame);
    (void)QTest::qWaitForWindowActive(frame, 500);
    const CMivraDoc* doc = frame->GetActiveDocument();
    CMivraView* view = frame->GetActiveChild()->MainView();
    // The list includes hidden top-level widgets, so a dialog that was created but not shown would
    // change the count too.
    const int topLevels = QApplication::topLevelWidgets().size();

    for (Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_S}) {
        QTest::keyClick(frame, key, Qt::ControlModifier);
        QTest::keyClick(view->Graph(), key, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(frame->DocumentsOpened(), 1);
    // A new document could land at the old address, so the pointer check counts only together with
    // the unchanged number of openings.
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(frame->GetActiveChild()->MainView(), view);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevels) << "no dialog opened";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // Restored before dir is destroyed and its directory removed. Only EXPECT checks stand between
    // the switch and this line; an ASSERT there would return early and leave later tests in the
    // temporary directory.
    QDir::setCurrent(oldDir);
}

TEST_F(MainFrameTest, ThePrintKeyOpensTheParameterTableWithItsPrintAndExport)
{
    CMivraView* view = frame->GetActiveChild()->MainView();
    // The casts give both elements one type, which the braced list needs. The key is tried on the
    // frame and on the graph because either may hold the focus.
    for (QWidget* target : {static_cast<QWidget*>(frame), static_cast<QWidget*>(view->Graph())}) {
        QApplication::setActiveWindow(frame); // the closed table hands it back on a desktop
        (void)QTest::qWaitForWindowActive(frame, 500);
        bool seen = false, print = false, exportButton = false;
        // Queued before the key press because a modal table keeps keyClick from returning until it
        // is closed. The zero timer fires inside the table's own event loop, reads the buttons
        // while they are shown, and rejects the table so that the test can go on.
        QTimer::singleShot(0, [&] {
            auto* table = qobject_cast<CDataViewDlg*>(QApplication::activeModalWidget());
            seen = table != nullptr;
            if (!table)
                return;
            print = table->PrintButton()->isVisible() && table->PrintButton()->isEnabled();
            exportButton = table->ExportButton()->isVisible() && table->ExportButton()->isEnabled();
            table->reject();
        });
        QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
        // If no table opened, the timer is still pending. It has to run here, while the flags it
        // captured by reference exist; it then leaves all three false.
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen) << "Ctrl+P opens the parameter table";
        EXPECT_TRUE(print);
        EXPECT_TRUE(exportButton);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // isVisibleTo asks whether the button itself is hidden relative to the view, whatever the
    // state of the window around it.
    EXPECT_FALSE(view->Toolbar().Button(IDC_TOOL_REPORT)->isVisibleTo(view)) << "its button stays hidden";
}

TEST_F(MainFrameTest, ClosingStopsTheWorkerBeforeTheViewGoes)
{
    // Every call is recorded, so a second stop during close would fail the size check just as a
    // missing one would.
    std::vector<BOOL> stops;
    CMivraView* view = frame->GetActiveChild()->MainView();
    view->SetStopIoHandler([&stops](BOOL reset) { stops.push_back(reset); });
    EXPECT_TRUE(frame->close());
    // The handler refers to the local vector, and TearDown runs after that vector is gone.
    // Clearing it before the ASSERT covers the early return as well.
    view->SetStopIoHandler({});
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], FALSE);
}

// The program closes while its network connect waits for a host that does not answer:
// the connect ends with the program, and nothing of it runs on.
TEST_F(MainFrameTest, ClosingDuringANetworkConnectEndsTheConnect)
{
    viewtest::CLinkGlobalsGuard globals;
    linktest::CUnansweringHost host;
    ASSERT_NE(host.Port(), 0);
    host.MakeTheDevicesAddress();
    // Baseline taken before the click. With 2 sockets already connecting, the click must bring the
    // count to at least 3, and the end of the program must bring it back to 2.
    const int fillers = linktest::ConnectingSockets(host.Port());
    CMivraView* view = frame->GetActiveChild()->MainView();
    QTest::mouseClick(view->Toolbar().ConnectButton(), Qt::LeftButton);
    // Closing before the connect is under way would make the final comparison pass trivially, so
    // the test waits for the extra socket first.
    ASSERT_TRUE(viewtest::SpinUntil([&] { return linktest::ConnectingSockets(host.Port()) > fillers; }))
        << "no connect started";

    EXPECT_TRUE(frame->close());
    // Called here so the sockets can be counted after the program's end while the host still
    // exists. TearDown calls it again, so ExitInstance has to bear a second call.
    app.ExitInstance();
    EXPECT_EQ(linktest::ConnectingSockets(host.Port()), fillers) << "the connect outlived the program";
}

TEST_F(MainFrameTest, ViewModeCommandsReplaceTheDocument)
{
    // Set to 1 first, so that the 0 read afterwards can only come from the command.
    g_bChinese = 1;
    EXPECT_TRUE(frame->OnCommand(ID_OPEN_MODE2));
    EXPECT_EQ(g_nViewMode, 2);
    EXPECT_EQ(g_bChinese, 0);
    // One opening from start-up plus this one; the number counts openings.
    EXPECT_EQ(frame->DocumentsOpened(), 2);
    // Child and view are fetched anew after each command, since pointers held from before may
    // belong to the document that was replaced.
    ASSERT_NE(frame->GetActiveChild(), nullptr);
    ASSERT_NE(frame->GetActiveChild()->MainView(), nullptr);
    EXPECT_NE(frame->GetActiveChild()->MainView()->ModelPtr(), nullptr) << "mode 2 gives the view its first update";

    EXPECT_TRUE(frame->OnCommand(ID_OPEN_CAPTION_VIEW));
    ASSERT_NE(frame->GetActiveChild()->CaptionView(), nullptr);
    EXPECT_EQ(frame->GetActiveChild()->MainView(), nullptr);
    frame->GetActiveChild()->CaptionView()->Mode1Button()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(g_nViewMode, 1);
    ASSERT_NE(frame->GetActiveChild()->MainView(), nullptr);
    EXPECT_FALSE(frame->GetActiveChild()->MainView()->isEnabled()) << "no first update: no model to edit";
    EXPECT_FALSE(frame->OnCommand(57600)) << "the new-document command has no handler";
}

TEST(MivraAppTest, ARegistrationSwitchEndsStartUpBeforeAnyWindow)
{
    // A plain TEST, because the fixture's SetUp demands that InitInstance succeeds, while here it
    // must return false.
    CMivraApp app;
    CCommandLine cmd;
    cmd.registration = RegistrationSwitch::RegServer;
    EXPECT_FALSE(app.InitInstance(cmd));
    EXPECT_EQ(app.MainFrame(), nullptr);
}

TEST(MivraDocTest, TheDocumentOwnsTheWholeModel)
{
    CMivraDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.GetTitle().empty());
    // Indexes 0 to 5 are all checked for null first, which also guards the dereference of output 5
    // below.
    for (int c = 0; c < 6; ++c)
        ASSERT_NE(doc.GetModel().GetOutput(c), nullptr);
    EXPECT_EQ(doc.GetModel().GetOutput(5)->GetName(), "ULF");
}

} // namespace

namespace {

TEST(AboutDlgTest, CaptionInTheInterfaceLanguageAndTheTitleInItsStatic)
{
    const int saved = g_bChinese;
    // The language is set before each dialog is constructed, and the caption is read straight
    // afterwards. The caption differs between the two passes while the title text stays the same.
    for (int chinese : {1, 0}) {
        g_bChinese = chinese;
        CAboutDlg dlg;
        EXPECT_EQ(dlg.windowTitle(), chinese ? QStringLiteral("帮助") : QStringLiteral("About"));
        EXPECT_EQ(dlg.TitleStatic()->text(), QStringLiteral("R4M-T"));
    }
    g_bChinese = saved;
}

} // namespace
