// The parameter table dialog: its texts, the table it shows, and the sheet export from
// its button.
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "PresetCommandsTestChooser.h"
#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "view/report/DataViewDlg.h"

namespace {

// Opens CDataViewDlg on a model loaded from default data and checks its texts, its cells and the
// Excel export. A scripted chooser and a message sink stand in for the boxes a user would answer.
// Language, view mode and working directory belong to the whole process, so SetUp saves them and
// TearDown puts them back. The working directory is a fresh temporary folder, which keeps the
// export's DataFile folder out of the real one.
class ReportDialogTest : public ::testing::Test {
protected:
    // The globals are saved before the first assertion, because TearDown also runs after a failed
    // SetUp and would otherwise restore values never saved. InitDefaultData comes before
    // LoadFromImage so that the model is built from the defaults.
    void SetUp() override
    {
        m_savedChinese = g_bChinese;
        m_savedViewMode = g_nViewMode;
        m_savedDir = QDir::currentPath();
        ASSERT_TRUE(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        InitDefaultData();
        m_model = std::make_unique<CKTV_Data>();
        m_model->LoadFromImage(g_DeviceImage, -1);
        g_nViewMode = 1;
    }
    void TearDown() override
    {
        // The process has to leave the temporary folder before m_dir, destroyed after TearDown,
        // removes it.
        QDir::setCurrent(m_savedDir);
        g_bChinese = m_savedChinese;
        g_nViewMode = m_savedViewMode;
    }
    // The dialog is given the fixture's model and chooser and its sink captures the fixture, so a
    // test keeps it in a local pointer that ends before they do.
    std::unique_ptr<CDataViewDlg> Open()
    {
        auto dlg = std::make_unique<CDataViewDlg>(*m_model, nullptr, &m_chooser);
        dlg->SetMessageSink([this](const QString& text) { m_messages << text; });
        return dlg;
    }

    QTemporaryDir m_dir;
    QString m_savedDir;
    std::unique_ptr<CKTV_Data> m_model;
    CScriptedChooser m_chooser;
    QStringList m_messages;
    int m_savedChinese = 0;
    int m_savedViewMode = 1;
};

TEST_F(ReportDialogTest, ShowsTheWholeTableInTheLanguageOfTheWindows)
{
    struct Case {
        BOOL chinese;
        const char* caption;
        const char* print;
        const char* exportText;
        const char* head;
        const char* label;
        const char* delay;
    };
    const Case cases[] = {{FALSE, "Report", "Print", "Export Excel", "Front.Left", "EQ15Gain", "34.60CM"},
                          {TRUE, "参数值显示", "打印", "导出Excel", "前左", "均衡15增益", "34.60厘米"}};
    // The delay of the current position, in the form's unit (cm).
    const int savedUnit = g_nDelayUnit;
    g_nDelayUnit = 1;
    g_DelayField[kDelayCurrentPosition] = 2;
    // The value 48 in slot 4 of position 2 shows up as 34.60 in row 164. Slot 4 is table column 5
    // because column 0 holds the labels.
    PutI16(g_DelayField + DelayOffset(2, 4), 48);
    for (const Case& c : cases) {
        g_bChinese = c.chinese;
        auto dlg = Open();
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dlg->PrintButton()->text(), QString::fromUtf8(c.print));
        EXPECT_EQ(dlg->ExportButton()->text(), QString::fromUtf8(c.exportText));
        QTableWidget* list = dlg->List();
        ASSERT_EQ(list->rowCount(), 172);
        ASSERT_EQ(list->columnCount(), 7);
        EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QString::fromUtf8(c.head));
        EXPECT_EQ(list->item(71, 0)->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(list->item(71, 3)->text(), QString::fromStdString(dlg->Table().rows[71][3]));
        EXPECT_EQ(list->item(164, 5)->text(), QString::fromUtf8(c.delay));
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(list->columnWidth(col), 100);
        // The column widths cannot be dragged.
        EXPECT_EQ(list->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    }
    // Put back here, since the fixture does not save the delay unit.
    g_nDelayUnit = savedUnit;
}

TEST_F(ReportDialogTest, EnterPrintsNothing)
{
    auto dlg = Open();
    int printDialogs = 0;
    // Counts the call and returns false, which ends the print before anything is printed.
    dlg->SetPrintSetup([&](QPrinter&) { return ++printDialogs, false; });
    dlg->show();
    dlg->List()->setFocus();
    // A QDialog normally passes Enter on to its default button, so the key is tried both on the
    // list and on the dialog itself.
    QTest::keyClick(dlg->List(), Qt::Key_Return);
    QTest::keyClick(dlg.get(), Qt::Key_Enter);
    EXPECT_EQ(printDialogs, 0);
    // The counterpart: a real click does reach the setup, so the zero above is not due to a
    // callback that is never called.
    QTest::mouseClick(dlg->PrintButton(), Qt::LeftButton);
    EXPECT_EQ(printDialogs, 1);
}

TEST_F(ReportDialogTest, ExportStartsInDataFileAndWritesTheChosenFile)
{
    g_bChinese = FALSE;
    auto dlg = Open();
    const std::string target = QDir(m_dir.path()).absoluteFilePath("elsewhere/report").toStdString();
    QDir(m_dir.path()).mkpath("elsewhere");
    m_chooser.Answer(target);
    QTest::mouseClick(dlg->ExportButton(), Qt::LeftButton);

    ASSERT_EQ(m_chooser.requests.size(), 1u);
    const CFileRequest request = m_chooser.requests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "Load");
    EXPECT_EQ(request.folder, QDir(m_dir.path()).absoluteFilePath("DataFile"));
    // Neither the fixture nor this test makes DataFile, so the dialog's code must have made it by
    // now.
    EXPECT_TRUE(QDir(request.folder).exists());
    EXPECT_EQ(request.fileName, "BXW.xlsx");
    EXPECT_EQ(request.filter, "Excel (*.xlsx)");
    // The name without a suffix gets the sheet's; the file is a zip container.
    QFile written(QString::fromStdString(target + ".xlsx"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(2), QByteArray("PK"));
    EXPECT_TRUE(m_messages.isEmpty());

    // The second export starts in the same place; a cancel writes nothing.
    m_chooser.Cancel();
    // The first export went to another folder under another name; neither may carry over into the
    // second request.
    dlg->OnExportExcel();
    ASSERT_EQ(m_chooser.requests.size(), 2u);
    EXPECT_EQ(m_chooser.requests[1].folder, request.folder);
    EXPECT_EQ(m_chooser.requests[1].fileName, request.fileName);
}

TEST_F(ReportDialogTest, ExportThatCannotWriteSaysSoAndAViewModeWithoutExportAsksNothing)
{
    g_bChinese = FALSE;
    auto dlg = Open();
    // The parent folders do not exist, so the failure comes at writing, after the chooser has been
    // answered.
    m_chooser.Answer(QDir(m_dir.path()).absoluteFilePath("missing/folder/BXW.xlsx").toStdString());
    dlg->OnExportExcel();
    // The expected text is Chinese although the language flag is FALSE.
    EXPECT_EQ(m_messages, QStringList{QString::fromUtf8("覆盖文件时出错!")});

    g_nViewMode = 0;
    dlg->OnExportExcel();
    // Still the one request from the failed export: with view mode 0 the call returns before the
    // chooser is asked.
    EXPECT_EQ(m_chooser.requests.size(), 1u);
}

} // namespace
