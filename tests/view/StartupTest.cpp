// Start-up pieces without a window: the language from the locale and the command line;
// and the program itself, started as a user and an installation check start it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Language.h"
#include "model/Globals.h"
#include "tests/view/BlockedWorkingDirectory.h"
#include "view/DataFolder.h"
#include "view/dialogs/DialogMessages.h"

namespace {

// Checks the start-up decisions first as plain functions: a locale becomes an LCID and then the
// language flag, and an argument list becomes a CCommandLine. MakeDataFolder is then run in this
// process with a blocked working directory and a message sink. Where R4M_PROGRAM_PATH is defined,
// the built program is also started as a child process. Runs that must end before any window
// exists get a Qt platform name that does not exist, so creating the GUI application there would
// make them fail.
TEST(StartupLanguage, OnlyChineseOfChinaStartsInChinese)
{
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        int lcid;
        int chinese;
    };
    const Case cases[] = {
        {QLocale::Chinese, QLocale::China, 2052, 1},
        {QLocale::Chinese, QLocale::Taiwan, 1028, 0},
        {QLocale::Chinese, QLocale::HongKong, 3076, 0},
        {QLocale::English, QLocale::UnitedStates, 1033, 0},
        {QLocale::German, QLocale::Germany, 1031, 0},
        {QLocale::Swahili, QLocale::Kenya, kLcidUnknown, 0},
    };
    for (const Case& c : cases) {
        // Two steps are checked in a row, so a failure shows which one is wrong. Chinese of Taiwan
        // gives 1028 and then 0; Swahili gives kLcidUnknown, which must also lead to 0.
        const int lcid = LcidFromLocale(QLocale(c.language, c.territory));
        EXPECT_EQ(lcid, c.lcid) << QLocale(c.language, c.territory).name().toStdString();
        EXPECT_EQ(ChineseFromLcid(lcid), c.chinese) << lcid;
    }
    EXPECT_EQ(LcidFromLocale(QLocale::c()), kLcidUnknown);
    EXPECT_EQ(ChineseFromLcid(kLcidUnknown), 0);
}

TEST(StartupCommandLine, RegistrationSwitchCountsOnlyAtTheEndOfTheLine)
{
    struct Case {
        const char* line;
        RegistrationSwitch expected;
    };
    const Case cases[] = {
        {"/RegServer", RegistrationSwitch::RegServer},
        {"-regserver", RegistrationSwitch::RegServer},
        {"/REGSERVER", RegistrationSwitch::RegServer},
        {"/UnregServer", RegistrationSwitch::UnregServer},
        {"-uNrEgSeRvEr", RegistrationSwitch::UnregServer},
        {"preset.json /RegServer", RegistrationSwitch::RegServer},
        {"--RegServer", RegistrationSwitch::RegServer},
        {"/RegServer now", RegistrationSwitch::None},
        {"/RegServer ", RegistrationSwitch::None},
        {"/UnregServerX", RegistrationSwitch::None},
        {"RegServer", RegistrationSwitch::None},
        {"/Reg Server", RegistrationSwitch::None},
        {"", RegistrationSwitch::None},
        {"/", RegistrationSwitch::None},
    };
    // Only the tail of the line decides, without regard to case, and a slash or dash must stand
    // right before the word. "preset.json /RegServer" counts, while a single blank after the
    // switch is enough to lose it.
    for (const Case& c : cases)
        EXPECT_EQ(FindRegistrationSwitch(c.line), c.expected) << '"' << c.line << '"';
}

TEST(StartupCommandLine, ArgumentsAreJoinedAsOneLine)
{
    EXPECT_EQ(JoinCommandLine({"a", "/RegServer"}), "a /RegServer");
    EXPECT_EQ(ParseCommandLine({"/regserver"}).registration, RegistrationSwitch::RegServer);
    // Joined with a blank this becomes "/RegServer x", which no longer ends in the switch. The
    // order of the arguments therefore matters.
    EXPECT_EQ(ParseCommandLine({"/RegServer", "x"}).registration, RegistrationSwitch::None);
    EXPECT_EQ(ParseCommandLine({"-Unregserver"}).registration, RegistrationSwitch::UnregServer);
}

TEST(StartupCommandLine, LinuxSwitchesAreReadBesideTheOldOnes)
{
    struct Case {
        std::vector<std::string> args;
        bool help, version, quit, splash;
        RegistrationSwitch registration;
    };
    // The fields are independent of each other: "--version" with "/RegServer" sets both, and the
    // parser leaves it to its caller which one wins. In the row with "--quit-after-start" it is
    // "/Embedding" that turns the splash off.
    const Case cases[] = {
        {{"--help"}, true, false, false, true, RegistrationSwitch::None},
        {{"-h"}, true, false, false, true, RegistrationSwitch::None},
        {{"--version"}, false, true, false, true, RegistrationSwitch::None},
        {{"--quit-after-start", "/Embedding"}, false, false, true, false, RegistrationSwitch::None},
        {{"--version", "/RegServer"}, false, true, false, true, RegistrationSwitch::RegServer},
        // Written exactly: the old switches' loose spelling does not carry over.
        {{"/help"}, false, false, false, true, RegistrationSwitch::None},
        {{"--HELP"}, false, false, false, true, RegistrationSwitch::None},
        {{"--versions"}, false, false, false, true, RegistrationSwitch::None},
    };
    for (const Case& c : cases) {
        const CCommandLine cmd = ParseCommandLine(c.args);
        const std::string line = JoinCommandLine(c.args);
        EXPECT_EQ(cmd.help, c.help) << line;
        EXPECT_EQ(cmd.version, c.version) << line;
        EXPECT_EQ(cmd.quitAfterStart, c.quit) << line;
        EXPECT_EQ(cmd.showSplash, c.splash) << line;
        EXPECT_EQ(cmd.registration, c.registration) << line;
    }
}

TEST(StartupCommandLine, ServerStartsTurnTheSplashOff)
{
    EXPECT_TRUE(ParseCommandLine({}).showSplash);
    // Accepted but without effect on the splash.
    EXPECT_TRUE(ParseCommandLine({"/nologo"}).showSplash);
    EXPECT_FALSE(ParseCommandLine({"/Embedding"}).showSplash);
    EXPECT_FALSE(ParseCommandLine({"-automation"}).showSplash);
}

#ifdef R4M_PROGRAM_PATH
// The program itself: a registration switch ends it at once, with no display at all.
TEST(StartupCommandLine, TheProgramEndsAtOnceOnARegistrationSwitch)
{
    for (const char* sw : {"/RegServer", "-UNREGSERVER"}) {
        QProcess proc;
        // Starts from the real environment, so the program still finds its libraries, and takes
        // away only what could lead it to a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "no-such-platform");
        proc.setProcessEnvironment(env);
        proc.start(QStringLiteral(R4M_PROGRAM_PATH), {QString::fromLatin1(sw)});
        // The time limit turns a program that keeps running into a failed test instead of a
        // hanging one.
        ASSERT_TRUE(proc.waitForFinished(10000)) << sw;
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << sw;
        EXPECT_EQ(proc.exitCode(), 0) << sw;
    }
}

// The start-up's folder step says nothing while either place takes the folder, and tells
// the user, in the interface language, when neither does.
TEST(StartupDataFolder, OnlyAFolderThatCannotBeHadAnywhereIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    viewtest::CBlockedWorkingDirectory work(dir.filePath(QStringLiteral("work")));
    // If the working directory could take the folder, no case would ever get to the home directory
    // and the notes would prove nothing.
    ASSERT_TRUE(work.IsBlocked());
    const int savedChinese = g_bChinese;
    QStringList notes;
    // The sink refers to the local list, so it has to be taken out again before the test returns.
    // The second function answers questions with yes.
    SetDialogMessageSink({[&notes](const QString& text) { notes << text; }, [](const QString&) { return true; }});

    struct Case {
        const char* home; // under the temporary folder; "plain" is a file
        int chinese;
        const char* note; // a word of the note, or nothing for none
    };
    const Case cases[] = {
        {"home", 0, nullptr},
        {"plain/home", 0, "DataFile cannot be made"},
        {"plain/home", 1, "无法创建"},
    };
    // A plain file cannot have a folder below it, so "plain/home" cannot be made whatever rights
    // the user has.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const Case& c : cases) {
        notes.clear();
        work.SetHome(dir.filePath(QString::fromLatin1(c.home)));
        g_bChinese = c.chinese;
        // Has to outlive the wait below, because the note is delivered only then and belongs to
        // this window.
        QWidget owner;
        MakeDataFolder(&owner);
        EXPECT_TRUE(notes.isEmpty()) << "start-up does not wait on the box";
        // Runs the event loop, which delivers the note that MakeDataFolder left for later.
        QTest::qWait(20);
        if (!c.note) {
            EXPECT_TRUE(notes.isEmpty()) << c.home;
            EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("home/Documents/DataFile"))).isDir());
        } else {
            ASSERT_EQ(notes.size(), 1) << c.home;
            EXPECT_TRUE(notes[0].contains(QString::fromUtf8(c.note))) << notes[0].toStdString();
        }
    }

    SetDialogMessageSink({});
    g_bChinese = savedChinese;
}

// Runs the program with no display at all unless the offscreen platform is asked for.
struct ProgramRun {
    // Stays -1 unless the program ended normally, so a check for 0 also fails on a crash or a
    // timeout.
    int exitCode = -1;
    QString out, err;
};
// Waits up to a minute and collects both output streams. If the program crashed, did not start or
// is still running, err is replaced by a description with the old text at its end, so a caller
// that prints err shows the cause. A child still running is killed when proc is destroyed.
ProgramRun RunProgram(const QStringList& args, bool offscreen, const QString& workDir = {},
                      const QString& home = {})
{
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", offscreen ? "offscreen" : "no-such-platform");
    if (!home.isEmpty()) {
        env.insert("HOME", home);
        // The user's configuration folder may name another documents folder; without the variable
        // it is looked up under the new HOME.
        env.remove("XDG_CONFIG_HOME");
    }
    proc.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        proc.setWorkingDirectory(workDir);
    proc.start(QStringLiteral(R4M_PROGRAM_PATH), args);
    ProgramRun run;
    const bool finished = proc.waitForFinished(60000);
    run.out = QString::fromUtf8(proc.readAllStandardOutput());
    run.err = QString::fromUtf8(proc.readAllStandardError());
    if (!finished || proc.exitStatus() != QProcess::NormalExit) {
        run.err = QStringLiteral("not a normal exit (%1, error %2, status %3): %4")
                      .arg(finished ? QStringLiteral("finished") : QStringLiteral("still running"))
                      .arg(proc.error())
                      .arg(proc.exitStatus())
                      .arg(run.err);
        return run;
    }
    run.exitCode = proc.exitCode();
    return run;
}

TEST(StartupCommandLine, HelpAndVersionPrintAndEndWithoutADisplay)
{
    const ProgramRun version = RunProgram({QStringLiteral("--version")}, false);
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("r4m-t 1."))) << version.out.toStdString();
    // Exactly one line break: the version is a single line with nothing after it.
    EXPECT_EQ(version.out.count(QLatin1Char('\n')), 1);

    const ProgramRun help = RunProgram({QStringLiteral("--help")}, false);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    for (const char* word : {"--help", "--version", "--quit-after-start", "/RegServer", "/Embedding"})
        EXPECT_TRUE(help.out.contains(QLatin1String(word))) << word;
}

// A start from the desktop menu may have a working directory the user cannot write: the
// presets' folder then goes to the documents folder, and the window still stands.
TEST(StartupCommandLine, QuitAfterStartShowsTheWindowAndTheFolderFindsAPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString home = dir.filePath(QStringLiteral("home"));
    // The home directory is left empty, so the program has to make Documents as well as DataFile
    // in it.
    ASSERT_TRUE(QDir().mkpath(work) && QDir().mkpath(home));
    // A file of the folder's name stands in the way, which no permission bit (nor root)
    // gets round.
    QFile blocker(QDir(work).filePath(QStringLiteral("DataFile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The offscreen platform is needed here because, unlike in the help and version runs, the
    // window is really made.
    const ProgramRun run = RunProgram({QStringLiteral("--quit-after-start")}, true, work, home);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(home).filePath(QStringLiteral("Documents/DataFile"))).isDir());
    // The blocking file must be neither removed nor turned into a folder.
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile()) << "the file stays as it was";
}
#endif

} // namespace
