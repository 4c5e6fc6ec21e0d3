/*
 * Builds the parameter table as a workbook in a scratch file, reads that file back into memory and
 * hands the bytes to the same writer the preset files use. The target path is therefore not
 * touched until the workbook has been closed without error.
 */
#include "files/ReportSheet.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include <xlsxwriter.h>

#include "files/PresetSerialize.h"

namespace {

constexpr double kColumnWidth = 14.0;   // characters
constexpr lxw_color_t kHeadBack = 0xE3E4EE; // the dialogs' background
constexpr lxw_color_t kValueText = 0x0000FF; // the table's blue text

// A private scratch file for libxlsxwriter, which writes only to a named file.
class CScratchFile {
public:
    CScratchFile()
    {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "r4m-sheet-XXXXXX").string();
        // mkstemp replaces the X characters in place and creates the file, which reserves the
        // name; the descriptor is not needed, because the library opens the file by name.
        const int fd = ::mkstemp(pattern.data());
        // On failure m_path stays empty, which tells the exporter to stop and the destructor that
        // there is nothing to remove.
        if (fd >= 0) {
            ::close(fd);
            m_path = pattern;
        }
    }
    ~CScratchFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

bool WriteWorkbook(const CParameterTable& table, const std::string& scratch)
{
    lxw_workbook* book = workbook_new(scratch.c_str());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, kReportSheetName);
    lxw_format* head = workbook_add_format(book);
    format_set_bold(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    format_set_bg_color(head, kHeadBack);
    format_set_border(head, LXW_BORDER_THIN);
    // Every cell gets a format, so that an empty text is still a cell of its row.
    lxw_format* label = workbook_add_format(book);
    format_set_border(label, LXW_BORDER_THIN);
    lxw_format* value = workbook_add_format(book);
    format_set_align(value, LXW_ALIGN_CENTER);
    format_set_font_color(value, kValueText);
    format_set_border(value, LXW_BORDER_THIN);

    // Without a sheet the writing is skipped, but control still reaches workbook_close, which
    // frees the book.
    bool ok = sheet != nullptr;
    if (ok) {
        worksheet_set_column(sheet, 0, kReportColumns - 1, kColumnWidth, nullptr);
        worksheet_freeze_panes(sheet, 1, 1);
        for (int c = 0; c < kReportColumns; ++c)
            ok = ok && worksheet_write_string(sheet, 0, c, table.heads[c].c_str(), head) == LXW_NO_ERROR;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            for (int c = 0; c < kReportColumns; ++c) {
                // Row 0 holds the heads, so table.rows[0] goes to row index 1, shown as row 2 in
                // Excel.
                const auto row = static_cast<lxw_row_t>(r + 1);
                ok = ok && worksheet_write_string(sheet, row, c, table.rows[r][c].c_str(), c == 0 ? label : value)
                        == LXW_NO_ERROR;
            }
        }
    }
    // The close stands first so that it runs even after a failed cell; with the operands swapped,
    // a false ok would skip it and leak the book.
    return workbook_close(book) == LXW_NO_ERROR && ok;
}

} // namespace

FileStatus ExportReportSheet(const CParameterTable& table, const std::string& path)
{
    CScratchFile scratch;
    if (scratch.Path().empty() || !WriteWorkbook(table, scratch.Path()))
        return FileStatus::CannotWrite;
    std::vector<uint8_t> bytes;
    // The preset size limit applies here too, so a workbook above kMaxPresetFileSize also ends as
    // CannotWrite.
    if (ReadPresetFileBytes(scratch.Path(), bytes) != FileStatus::Ok)
        return FileStatus::CannotWrite;
    return WritePresetFileBytes(path, bytes);
}
