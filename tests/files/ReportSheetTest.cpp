// The exported sheet, read back by an independent .xlsx reader (openpyxl).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "FileTestSupport.h"
#include "files/ReportSheet.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"

namespace {

using filetest::CFileSizeLimit;
using filetest::CScratchFolder;
using filetest::RunCommand;
using filetest::ReadBytes;
using filetest::WriteBytes;

// Used for both the probe and the real run, so the interpreter found to have openpyxl is the one
// that reads the sheet.
constexpr const char* kPython = "/usr/bin/python3";

// Prints the sheet names, the row count, then every cell of the rows asked for as
// row|column|type|value lines.
constexpr const char* kReader = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print("sheets", "|".join(book.sheetnames))
sheet = book.worksheets[0]
print("rows", sheet.max_row, "columns", sheet.max_column)
for r in [int(x) for x in sys.argv[2:]]:
    for c in range(1, 8):
        cell = sheet.cell(row=r, column=c)
        print("%d|%d|%s|%s" % (r, c, cell.data_type, "" if cell.value is None else cell.value))
)";

// The command exits with 0 only if the import succeeds; its error text is discarded to keep the
// test output readable.
bool HaveReader()
{
    return std::system((std::string(kPython) + " -c 'import openpyxl' 2>/dev/null").c_str()) == 0;
}

// The rows are sheet row numbers counted from 1 and separated by spaces; an empty string prints
// just the sheet names and the size. The script is written beside the sheet and removed after the
// run, because a later test counts the files in that folder.
std::string ReadSheet(const std::string& path, const std::string& rows)
{
    const std::string script = path + ".reader.py";
    WriteBytes(script, std::vector<uint8_t>(kReader, kReader + std::char_traits<char>::length(kReader)));
    const std::string out = RunCommand(std::string(kPython) + " " + script + " " + path + " " + rows);
    std::remove(script.c_str());
    return out;
}

class ReportSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp at once, so no model is built and the test body does not run.
        if (!HaveReader())
            GTEST_SKIP() << "python3-openpyxl is not installed";
        m_savedChinese = g_bChinese;
        InitDefaultData();
        m_model = std::make_unique<CKTV_Data>();
        m_model->LoadFromImage(g_DeviceImage, -1);
    }
    void TearDown() override { g_bChinese = m_savedChinese; }

    std::unique_ptr<CKTV_Data> m_model;
    int m_savedChinese = 0;
};

TEST_F(ReportSheetTest, OneSheetOfTextCellsWithTheHeadsAndEveryRowInBothLanguages)
{
    for (BOOL chinese : {FALSE, TRUE}) {
        g_bChinese = chinese;
        // Built after the flag is set, since the labels and heads take their language from it at
        // this point.
        const CParameterTable table = BuildParameterTable(*m_model, [](int steps) { return std::to_string(steps); });
        CScratchFolder scratch;
        const std::string path = scratch.File("BXW.xlsx");
        ASSERT_EQ(ExportReportSheet(table, path), FileStatus::Ok);

        // Sheet row 1 holds the heads, so table rows 0, 71, 163 and 170 appear as 2, 73, 165 and
        // 172. Row 173 is the last: one row of heads plus 172 table rows.
        const std::string out = ReadSheet(path, "1 2 73 165 172 173");
        EXPECT_NE(out.find("sheets BXW\n"), std::string::npos) << out;
        EXPECT_NE(out.find("rows 173 columns 7\n"), std::string::npos) << out;
        for (int c = 0; c < kReportColumns; ++c)
            EXPECT_NE(out.find("1|" + std::to_string(c + 1) + "|s|" + table.heads[c] + "\n"), std::string::npos)
                << table.heads[c];
        // Sheet row r + 2 holds table row r; every value is text.
        for (int row : {0, 71, 163, 170}) {
            for (int c = 0; c < kReportColumns; ++c) {
                const std::string line =
                    std::to_string(row + 2) + "|" + std::to_string(c + 1) + "|s|" + table.rows[row][c] + "\n";
                EXPECT_NE(out.find(line), std::string::npos) << line << out;
            }
        }
        // These literals do not come from the table, so they also catch a table built in the wrong
        // language, which the comparisons above would accept.
        EXPECT_NE(out.find(chinese ? "2|1|s|均衡1类型\n" : "2|1|s|EQ1 Type\n"), std::string::npos);
        EXPECT_NE(out.find(chinese ? "73|1|s|均衡15增益\n" : "73|1|s|EQ15Gain\n"), std::string::npos);
        EXPECT_NE(out.find(chinese ? "165|1|s|相  位\n" : "165|1|s|POL\n"), std::string::npos);
    }
}

TEST_F(ReportSheetTest, AFailedExportLeavesTheOldFileAndAGoodOneReplacesIt)
{
    const CParameterTable table = BuildParameterTable(*m_model, [](int steps) { return std::to_string(steps); });
    CScratchFolder scratch;
    const std::string path = scratch.File("old.xlsx");
    WriteBytes(path, {'o', 'l', 'd'});

    {
        // Caps the file size at 100 so that writing the sheet fails partway, much as on a full
        // disk. The block ends the limit before the second export.
        CFileSizeLimit full(100);
        ASSERT_TRUE(full.Ok());
        EXPECT_EQ(ExportReportSheet(table, path), FileStatus::CannotWrite);
    }
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));

    ASSERT_EQ(ExportReportSheet(table, path), FileStatus::Ok);
    EXPECT_NE(ReadSheet(path, "").find("rows 173"), std::string::npos);
    // Exactly one entry may remain, so neither the failed nor the successful export has left a
    // temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()), {}), 1);
}

} // namespace
