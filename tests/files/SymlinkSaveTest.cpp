// A save through a symbolic link keeps the link and replaces its target, beside the
// target: users keep presets in one folder and link them from another.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileTestSupport.h"
#include "files/PresetSerialize.h"

namespace {

namespace fs = std::filesystem;
using filetest::CScratchFolder;
using filetest::ReadBytes;
using filetest::WriteBytes;

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SymlinkSaveTest, SavingThroughLinksWritesTheTargetAndKeepsEveryLink)
{
    CScratchFolder scratch;
    fs::create_directories(scratch.Path() / "store");
    fs::create_directories(scratch.Path() / "links");
    const std::string target = scratch.File("store/mode.trvb");
    WriteBytes(target, {1, 2, 3});
    // A relative link to a relative link into another folder.
    fs::create_symlink("../store/mode.trvb", scratch.Path() / "links" / "first.trvb");
    fs::create_symlink("first.trvb", scratch.Path() / "links" / "second.trvb");

    InitDefaultData();
    ASSERT_EQ(SaveModeFile(scratch.File("links/second.trvb")), FileStatus::Ok);

    EXPECT_TRUE(fs::is_symlink(scratch.Path() / "links" / "second.trvb"));
    EXPECT_TRUE(fs::is_symlink(scratch.Path() / "links" / "first.trvb"));
    EXPECT_EQ(ReadBytes(target).size(), static_cast<std::size_t>(kModeFileSize));
    // No temporary file is left in either folder.
    EXPECT_EQ(Names(scratch.Path() / "store"), std::vector<std::string>{"mode.trvb"});
    EXPECT_EQ(Names(scratch.Path() / "links"), (std::vector<std::string>{"first.trvb", "second.trvb"}));
}

TEST(SymlinkSaveTest, ALinkToAMissingFileCreatesItAndALoopFailsCleanly)
{
    CScratchFolder scratch;
    fs::create_symlink("new.trvb", scratch.Path() / "link.trvb");
    InitDefaultData();
    ASSERT_EQ(SaveModeFile(scratch.File("link.trvb")), FileStatus::Ok);
    EXPECT_TRUE(fs::is_symlink(scratch.Path() / "link.trvb"));
    EXPECT_EQ(ReadBytes(scratch.File("new.trvb")).size(), static_cast<std::size_t>(kModeFileSize));

    fs::create_symlink("b.trvb", scratch.Path() / "a.trvb");
    fs::create_symlink("a.trvb", scratch.Path() / "b.trvb");
    EXPECT_EQ(SaveModeFile(scratch.File("a.trvb")), FileStatus::CannotWrite);
    EXPECT_TRUE(fs::is_symlink(scratch.Path() / "a.trvb"));
    EXPECT_TRUE(fs::is_symlink(scratch.Path() / "b.trvb"));
}

} // namespace
