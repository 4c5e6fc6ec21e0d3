// Start-up pieces without a window: the language from the locale and the command line.
#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>

#include "app/CommandLine.h"
#include "app/Language.h"

namespace {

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
    for (const Case& c : cases)
        EXPECT_EQ(FindRegistrationSwitch(c.line), c.expected) << '"' << c.line << '"';
}

TEST(StartupCommandLine, ArgumentsAreJoinedAsOneLine)
{
    EXPECT_EQ(JoinCommandLine({"a", "/RegServer"}), "a /RegServer");
    EXPECT_EQ(ParseCommandLine({"/regserver"}).registration, RegistrationSwitch::RegServer);
    EXPECT_EQ(ParseCommandLine({"/RegServer", "x"}).registration, RegistrationSwitch::None);
    EXPECT_EQ(ParseCommandLine({"-Unregserver"}).registration, RegistrationSwitch::UnregServer);
}

TEST(StartupCommandLine, ServerStartsTurnTheSplashOff)
{
    EXPECT_TRUE(ParseCommandLine({}).showSplash);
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "no-such-platform");
        proc.setProcessEnvironment(env);
        proc.start(QStringLiteral(R4M_PROGRAM_PATH), {QString::fromLatin1(sw)});
        ASSERT_TRUE(proc.waitForFinished(10000)) << sw;
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << sw;
        EXPECT_EQ(proc.exitCode(), 0) << sw;
    }
}
#endif

} // namespace
