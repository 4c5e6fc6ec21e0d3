// The parameter table printed to PDF through the report's Print button, read back with
// poppler's pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include <sys/resource.h>

#include "PresetCommandsTestChooser.h"
#include "tests/files/FileTestSupport.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "files/ParameterTable.h"
#include "model/KTV_Data.h"
#include "view/report/DataViewDlg.h"

namespace {

using filetest::RunCommand;

// Prints the parameter table through the dialog's Print button into PDF files in a temporary
// folder and reads them back with poppler's command line tools. PrintToPdf installs a print setup
// that configures the printer in place of the print dialog, clicks the button and returns the
// path; PageCount and PageTexts then examine that file. The tests read the PDF right after the
// click, so they rely on the print being finished when the click returns. Without a working
// pdftotext SetUp skips the test.
bool HavePoppler() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

// Skips the 6 characters of "Pages:"; stoi passes over the blanks before the number. Without such
// a line, as for a file that was not made, the result is -1, which matches no expected count.
int PageCount(const std::string& pdf)
{
    const std::string info = RunCommand("pdfinfo '" + pdf + "'");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The text of each page; pdftotext ends every page with a form feed.
std::vector<std::string> PageTexts(const std::string& pdf)
{
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
    std::vector<std::string> pages;
    std::size_t start = 0;
    // Text after the last form feed is not taken as a page: "A\fB\f" gives two pages, "A" and "B",
    // and no empty third one.
    for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    return pages;
}

class ReportPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HavePoppler())
            GTEST_SKIP() << "poppler-utils is not installed";
        ASSERT_TRUE(m_dir.isValid());
        m_savedChinese = g_bChinese;
        g_bChinese = FALSE;
        InitDefaultData();
        m_model = std::make_unique<CKTV_Data>();
        m_model->LoadFromImage(g_DeviceImage, -1);
        m_dlg = std::make_unique<CDataViewDlg>(*m_model, nullptr, &m_chooser);
        m_dlg->SetMessageSink([this](const QString& text) { m_messages << text; });
    }
    void TearDown() override { g_bChinese = m_savedChinese; }

    // Prints through the Print button to a PDF, as the print dialog's PDF printer does.
    std::string PrintToPdf(const QString& name, int fromPage = 0, int toPage = 0,
                           const QPageSize& size = QPageSize(QPageSize::A4))
    {
        const QString pdf = QDir(m_dir.path()).absoluteFilePath(name);
        // Captures by value, because the setup stays installed in the dialog after this function
        // and its parameters are gone.
        m_dlg->SetPrintSetup([=](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(size);
            // For QPrinter a range of 0 to 0 means the whole document, which is what the default
            // arguments ask for.
            printer.setFromTo(fromPage, toPage);
            return true;
        });
        QTest::mouseClick(m_dlg->PrintButton(), Qt::LeftButton);
        return pdf.toStdString();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CKTV_Data> m_model;
    CScriptedChooser m_chooser;
    // Declared after the model and the chooser it is given, so it is destroyed before them.
    std::unique_ptr<CDataViewDlg> m_dlg;
    QStringList m_messages;
    int m_savedChinese = 0;
};

TEST_F(ReportPrintTest, EveryPageHasItsHeaderRowsAndFooter)
{
    const std::string pdf = PrintToPdf("report.pdf");
    const int pages = PageCount(pdf);
    ASSERT_GE(pages, 2) << "172 rows at 8 points do not fit one A4 page";
    const std::vector<std::string> texts = PageTexts(pdf);
    ASSERT_EQ(static_cast<int>(texts.size()), pages);
    for (int p = 0; p < pages; ++p) {
        const std::string& page = texts[p];
        EXPECT_NE(page.find("This is the report of the file"), std::string::npos) << "page " << p + 1;
        EXPECT_NE(page.find("Multiline!"), std::string::npos) << "page " << p + 1;
        EXPECT_NE(page.find("Page " + std::to_string(p + 1) + " of " + std::to_string(pages)), std::string::npos)
            << page;
        EXPECT_NE(page.find("Front.Left"), std::string::npos) << "page " << p + 1;
        EXPECT_NE(page.find("Just a huar for the footers"), std::string::npos) << "page " << p + 1;
        EXPECT_NE(page.find("eventually multiline too .."), std::string::npos) << "page " << p + 1;
    }
    // Every row once, in table order, across the page breaks.
    std::string all;
    // The pages are joined so that the search for the rows can run on across page breaks.
    for (const std::string& page : texts)
        all += page;
    std::size_t at = 0;
    for (const std::string& label : ReportRowLabels(FALSE)) {
        if (label.empty())
            continue;
        // Each search starts where the last label ended, so a row out of order is not found. The
        // blank before and the two after the label keep it from matching inside a longer one.
        const std::size_t found = all.find(" " + label + "  ", at);
        ASSERT_NE(found, std::string::npos) << label << " missing after offset " << at;
        at = found + label.size();
    }
    EXPECT_EQ(RunCommand("pdfinfo '" + pdf + "' | grep '^Title:'"), "Title:           senza nome\n");
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(ReportPrintTest, APageRangePrintsOnlyItsPages)
{
    const std::vector<std::string> all = PageTexts(PrintToPdf("all.pdf"));
    ASSERT_GE(all.size(), 2u);
    const std::string pdf = PrintToPdf("second.pdf", 2, 2);
    ASSERT_EQ(PageCount(pdf), 1);
    const std::vector<std::string> texts = PageTexts(pdf);
    ASSERT_EQ(texts.size(), 1u);
    // The full text is equal, so the footer of the single page must still carry its number and the
    // page total of the whole report.
    EXPECT_EQ(texts[0], all[1]);
    // The label "EQ1 Type" must be missing, since the page before was left out.
    EXPECT_EQ(texts[0].find("EQ1 Type"), std::string::npos);

    // A range past the last page prints the last page.
    const std::string past = PrintToPdf("past.pdf", 9, 12);
    ASSERT_EQ(PageCount(past), 1);
    EXPECT_EQ(PageTexts(past)[0], all.back());
}

TEST_F(ReportPrintTest, APageTooSmallForItsHeadersStillPrintsOneRowAPage)
{
    // The margins and headers leave no room: one row a page, and the page count follows.
    const std::string pdf = PrintToPdf("small.pdf", 0, 0, QPageSize(QSizeF(40, 40), QPageSize::Millimeter));
    // One more than the 172 rows of the table. Paging has to move on by at least one row a page,
    // or a page without room would never get to the end.
    EXPECT_EQ(PageCount(pdf), 173);
}

// A PDF that cannot be written says so and leaves nothing behind: no empty or partial
// file, and an old file as it was.
TEST_F(ReportPrintTest, APdfThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    // Also the target of the last case, whose print breaks off partway; its old content must
    // survive that.
    const QString old = QDir(m_dir.path()).absoluteFilePath("full.pdf");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old report");
    }
    struct Case {
        const char* what;
        QString target;
        rlim_t sizeLimit; // the largest file the process may write, as on a nearly full disk
    } cases[] = {
        {"a place where no file can be made", QStringLiteral("/proc/r4m-report.pdf"), RLIM_INFINITY},
        {"a device that is always full", QStringLiteral("/dev/full"), RLIM_INFINITY},
        {"a disk that fills up during the job", old, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        m_dlg->SetPrintSetup([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(c.target);
            return true;
        });
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        rlimit limited = saved;
        // Only the soft limit is lowered, so it can be raised again afterwards. It may not exceed
        // the hard limit, hence the minimum; with RLIM_INFINITY the soft limit becomes the hard
        // one.
        limited.rlim_cur = std::min(c.sizeLimit, saved.rlim_max);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        QTest::mouseClick(m_dlg->PrintButton(), Qt::LeftButton);
        // Restored before the checks, because the limit holds for the whole process and would also
        // hit a test log written to a file.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldSignal);
        EXPECT_EQ(m_messages, QStringList{"Could not start print job."});
    }
    EXPECT_FALSE(QFile::exists("/proc/r4m-report.pdf"));
    // The device must still be a device and not have been replaced by an ordinary file.
    EXPECT_FALSE(QFileInfo("/dev/full").isFile());
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old report"));
    // Hidden files are listed as well, so a temporary file left beside the target would be
    // noticed.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"full.pdf"});
}

} // namespace
