#pragma once
// The presets' start folder DataFile: in the working directory, as the program always
// kept it, or in the user's documents folder when the working directory cannot take it
// (a start from the desktop menu may have one the user cannot write).

#include <string>

inline constexpr const char* kDataFolderName = "DataFile";

// Makes DataFile in workDir when there is none and returns its absolute path. When it
// cannot be made there (or a file of that name stands in its place), DataFile in
// documentsDir is made instead, with documentsDir itself when it is missing. Empty when
// neither can be had. An existing folder is left as it is.
std::string EnsureDataFolderIn(const std::string& workDir, const std::string& documentsDir);
