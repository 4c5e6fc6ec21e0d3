/*
 * Checks WriteFileSafely and ReadWholeFile against a real file system, in a folder that is made
 * for each test and removed after it. Writing must either put the whole new contents in place or
 * leave the target as it was, with no extra file beside it. Reading must stay within the caller's
 * size cap and change the output vector only on success. The system's own limits, pipes and device
 * files bring about the failures.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SafeFile.h"

namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name and the process id keep tests that run side by side out of each other's
        // folder.
        m_dir = fs::temp_directory_path()
            / ("r4m-safefile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-"
                + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string File(const std::string& name) const { return (m_dir / name).string(); }

    // Lists the folder's entries in no particular order, which is enough here because the tests
    // expect exactly one name. A temporary file left behind would show up as a second one.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        return names;
    }

    static void Put(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_dir;
};

TEST_F(SafeFileTest, WritesANewFileWithTheUsualPermissionsAndNoLeftovers)
{
    // The zero byte in the middle shows that the contents are not handled as a C string; the
    // expected text needs its explicit length of 3 for the same reason.
    const std::vector<uint8_t> data = {'a', 0, 'b'};
    ASSERT_EQ(WriteFileSafely(File("new.lumx"), data), SafeFileError::None);
    EXPECT_EQ(Get(File("new.lumx")), std::string("a\0b", 3));
    EXPECT_EQ(Entries(), std::vector<std::string>{"new.lumx"});

    // umask can only be read by setting it, so the second call puts the old value back at once.
    // With a mask of 022 the file is expected to have mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(File("new.lumx").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(SafeFileTest, ReplacesAnOldFileAndKeepsItsPermissions)
{
    Put(File("old.lumx"), "old contents that are longer");
    ::chmod(File("old.lumx").c_str(), 0600);
    ASSERT_EQ(WriteFileSafely(File("old.lumx"), std::vector<uint8_t>{'n', 'e', 'w'}), SafeFileError::None);
    EXPECT_EQ(Get(File("old.lumx")), "new");
    struct stat st {};
    ASSERT_EQ(::stat(File("old.lumx").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.lumx"});
}

TEST_F(SafeFileTest, AFailedWriteLeavesTheOldFileAsItWas)
{
    Put(File("keep.lumx"), "the old preset");
    // The file size limit makes the write itself fail part-way.
    struct sigaction ignore {}, previous {};
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write call returns an error instead.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit goes down, so the old value can be set again without special rights. The
    // 5000 bytes written below run into it after 100.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are back, since
    // both hold for the whole test process.
    const SafeFileError result = WriteFileSafely(File("keep.lumx"), std::vector<uint8_t>(5000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(result, SafeFileError::CannotWrite);
    EXPECT_EQ(Get(File("keep.lumx")), "the old preset");
    EXPECT_EQ(Entries(), std::vector<std::string>{"keep.lumx"});
}

TEST_F(SafeFileTest, ANameOfTheLongestLengthIsStillSaved)
{
    const std::string name = std::string(250, 'p') + ".lumx"; // 255 bytes, the longest a name may be
    // A temporary name made by adding to this one would be longer than 255 bytes and could not be
    // created.
    ASSERT_EQ(WriteFileSafely(File(name), std::vector<uint8_t>{'o', 'k'}), SafeFileError::None);
    EXPECT_EQ(Get(File(name)), "ok");
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

TEST_F(SafeFileTest, TargetsThatCannotBeWrittenFailCleanly)
{
    // A missing parent folder stops the write at its first step. With a folder in the target's
    // place the new file can be made but not put there, and the new file must be gone afterwards.
    EXPECT_EQ(WriteFileSafely(File("no/folder.lumx"), std::vector<uint8_t>{1}), SafeFileError::CannotCreate);
    fs::create_directory(m_dir / "folder.lumx");
    EXPECT_EQ(WriteFileSafely(File("folder.lumx"), std::vector<uint8_t>{1}), SafeFileError::CannotReplace);
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.lumx"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder.lumx"});
}

TEST_F(SafeFileTest, ReadingRefusesFilesOverTheCapAndKeepsTheOutputOnFailure)
{
    Put(File("ten"), "0123456789");
    std::vector<uint8_t> out = {42};
    // The cap is inclusive: ten bytes fail with a cap of 9 and pass with a cap of 10 further down.
    EXPECT_EQ(ReadWholeFile(File("ten"), 9, out), SafeFileError::TooLarge);
    EXPECT_EQ(out, std::vector<uint8_t>{42});
    EXPECT_EQ(ReadWholeFile(File("missing"), 100, out), SafeFileError::CannotOpen);
    // A folder can be opened for reading but not read, hence another error than for the missing
    // file.
    EXPECT_EQ(ReadWholeFile(m_dir.string(), 100, out), SafeFileError::CannotRead);
    EXPECT_EQ(out, std::vector<uint8_t>{42});

    ASSERT_EQ(ReadWholeFile(File("ten"), 10, out), SafeFileError::None);
    EXPECT_EQ(std::string(out.begin(), out.end()), "0123456789");
    Put(File("empty"), "");
    // An empty file is a success, and it clears the ten bytes left in the output by the read
    // before.
    ASSERT_EQ(ReadWholeFile(File("empty"), 10, out), SafeFileError::None);
    EXPECT_TRUE(out.empty());
}

TEST_F(SafeFileTest, ReadingRefusesWhatIsNoRegularFileWithoutWaiting)
{
    // A named pipe without a writer would block an ordinary open and read for ever.
    ASSERT_EQ(::mkfifo(File("pipe.lumx").c_str(), 0600), 0);
    std::vector<uint8_t> out = {7};
    EXPECT_EQ(ReadWholeFile(File("pipe.lumx"), 100, out), SafeFileError::CannotRead);
    // /dev/zero never comes to an end, so it too must be refused by its kind.
    EXPECT_EQ(ReadWholeFile("/dev/zero", 100, out), SafeFileError::CannotRead);
    EXPECT_EQ(out, std::vector<uint8_t>{7});
}

TEST_F(SafeFileTest, AFileThatSaysItIsEmptyButIsNotIsStillCapped)
{
    // Kernel files report size 0 and then deliver more.
    std::vector<uint8_t> out;
    // The cap has to count the bytes that arrive, because the reported size of 0 would pass any
    // check made beforehand.
    EXPECT_EQ(ReadWholeFile("/proc/self/status", 16, out), SafeFileError::TooLarge);
    ASSERT_EQ(ReadWholeFile("/proc/self/status", 1 << 20, out), SafeFileError::None);
    EXPECT_GT(out.size(), 16u);
}

} // namespace
