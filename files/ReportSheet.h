#pragma once
// The parameter table as an Excel sheet (.xlsx): one sheet "BXW", the seven column
// heads in row 1, then every row of the table in order, every value a text cell. The
// sheet is complete before it replaces an existing file, so a failed export leaves the
// old file as it was.

#include <string>

#include "files/FileStatus.h"
#include "files/ParameterTable.h"

inline constexpr const char* kReportSheetName = "BXW";

FileStatus ExportReportSheet(const CParameterTable& table, const std::string& path);
