/*
 * Tries the working directory first and the documents folder second, and reports failure as an
 * empty string instead of an exception from the filesystem calls.
 */
#include "platform/DataFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The folder when it stands or could be made, else nothing.
std::string MakeFolder(const fs::path& parent, bool withParents)
{
    // An empty parent would otherwise resolve to the current directory.
    if (parent.empty())
        return {};
    std::error_code ec;
    const fs::path folder = fs::absolute(parent / kDataFolderName, ec);
    if (ec)
        return {};
    if (withParents)
        fs::create_directories(folder, ec);
    else
        fs::create_directory(folder, ec);
    // Checks the outcome, since creating a folder that already exists returns false.
    return fs::is_directory(folder, ec) ? folder.lexically_normal().string() : std::string();
}

} // namespace

std::string EnsureDataFolderIn(const std::string& workDir, const std::string& documentsDir)
{
    std::string folder = MakeFolder(workDir, false);
    if (folder.empty())
        folder = MakeFolder(documentsDir, true);
    return folder;
}
