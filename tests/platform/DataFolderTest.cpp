// Where the presets' start folder is made: the working directory, else the documents folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/DataFolder.h"

namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/r4m-datafolder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        work = root / "work";
        docs = root / "docs";
        fs::create_directory(work);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(work, fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    std::string Ensure() const { return EnsureDataFolderIn(work.string(), docs.string()); }

    fs::path root, work, docs;
};

// Runs the check as a user other than root, for whom a folder's write bit counts: in the
// same process for an ordinary user, in a child that gives up root otherwise.
bool AsOrdinaryUser(const std::function<bool()>& check)
{
    if (geteuid() != 0)
        return check();
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 && check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(DataFolderTest, TheWorkingDirectoryTakesTheFolderAndKeepsAnExistingOne)
{
    EXPECT_EQ(Ensure(), (work / "DataFile").string());
    EXPECT_TRUE(fs::is_directory(work / "DataFile"));
    EXPECT_FALSE(fs::exists(docs)) << "the documents folder is not touched";

    std::ofstream(work / "DataFile" / "mine.lumx") << "x";
    EXPECT_EQ(Ensure(), (work / "DataFile").string());
    EXPECT_TRUE(fs::exists(work / "DataFile" / "mine.lumx"));
}

TEST_F(DataFolderTest, AReadOnlyWorkingDirectorySendsTheFolderToTheDocuments)
{
    // The temporary folders must be open to the user the check runs as.
    fs::permissions(root, fs::perms::all);
    fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(docs);
    fs::permissions(docs, fs::perms::all);
    const fs::path expected = docs / "DataFile";
    EXPECT_TRUE(AsOrdinaryUser([&] { return EnsureDataFolderIn(work.string(), docs.string()) == expected.string(); }));
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_FALSE(fs::exists(work / "DataFile"));
}

TEST_F(DataFolderTest, TheFallbackCasesAndTheirEnd)
{
    // A file named DataFile stays as it is; the folder goes to the documents, which are
    // made when missing.
    std::ofstream(work / "DataFile") << "not a folder";
    EXPECT_EQ(Ensure(), (docs / "DataFile").string());
    EXPECT_TRUE(fs::is_regular_file(work / "DataFile"));
    EXPECT_TRUE(fs::is_directory(docs / "DataFile"));

    // A working directory that is no directory at all.
    EXPECT_EQ(EnsureDataFolderIn((work / "DataFile").string(), docs.string()), (docs / "DataFile").string());

    // Neither place can take it.
    std::ofstream(root / "plain") << "";
    EXPECT_EQ(EnsureDataFolderIn((work / "DataFile").string(), (root / "plain" / "docs").string()), "");
    EXPECT_EQ(EnsureDataFolderIn((work / "DataFile").string(), ""), "");
}

} // namespace
