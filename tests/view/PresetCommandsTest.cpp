// The preset and mode file commands end to end: the file dialogs answered by a script,
// the device by the simulator, and what the model, the form's signals and the device
// got afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

#include "PresetCommandsTestChooser.h"
#include "files/JsonPresetFile.h"
#include "files/PresetSerialize.h"
#include "link/LinkSession.h"
#include "model/Bytes.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimHidDevice.h"
#include "tests/view/ViewTestSupport.h"
#include "view/PresetCommands.h"
#include "view/dialogs/DialogMessages.h"

namespace {

using viewtest::kPatienceMs;
using viewtest::QuickTimings;
using viewtest::SpinUntil;

// Copies the range, so a snapshot keeps its values when the global table it came from is changed
// later.
std::vector<uint8_t> Bytes(const uint8_t* p, std::size_t n) { return std::vector<uint8_t>(p, p + n); }

// Every table a file could change.
std::vector<uint8_t> Tables()
{
    // Joins the global tables end to end, so one comparison before and after a command covers them
    // all. Both snapshots must come from here, because the order of the parts matters to that
    // comparison.
    std::vector<uint8_t> all = Bytes(g_DeviceImage, kImageSize);
    for (const auto& group : g_GroupImages)
        all.insert(all.end(), group, group + kImageSize);
    all.insert(all.end(), g_SystemArea, g_SystemArea + kSystemAreaSize);
    all.insert(all.end(), g_DelayField, g_DelayField + kDelayFieldSize);
    return all;
}

// Fills the buffer with repeatable noise: the same seed gives the same bytes, so a failing run can
// be repeated.
void Pattern(uint8_t* p, std::size_t n, uint32_t seed)
{
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition. The top byte is the one used because
        // the low bits of such a generator repeat after very short cycles.
        seed = seed * 1664525u + 1013904223u;
        p[i] = static_cast<uint8_t>(seed >> 24);
    }
}

// The ASSERT leaves only this function, so a caller carries on after a failed open with the
// failure recorded. The bytes reach the disk when the QFile is destroyed at the return, and the
// folder has to exist already.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// One program: the model, a link session and the commands over a scripted chooser,
// with the form's side recorded by spies.
struct CProgram {
    explicit CProgram()
        : session(model, QuickTimings()),
          commands(model, session, &chooser),
          messages(&commands, &CPresetCommands::message),
          names(&commands, &CPresetCommands::presetNameChanged),
          refreshes(&commands, &CPresetCommands::refreshControls),
          applied(&commands, &CPresetCommands::applyListeningPosition),
          selected(&commands, &CPresetCommands::selectListeningPosition),
          alerts(&session, &CLinkSession::alert),
          batches(&session, &CLinkSession::batchDone)
    {
        // Starts the model from whatever the global image holds now, so a test that wants another
        // starting point must change the tables before it creates the program.
        model.LoadFromImage(g_DeviceImage, -1);
    }
    // A destructor's body runs before the members are destroyed, so the link is stopped while the
    // model, the commands and the spies still exist.
    ~CProgram() { session.StopIo(true); }

    // Needs a simulated device attached beforehand through CDevSimHidScope. The button only starts
    // the connection; the result tells whether the online flag became 1 before the wait ran out.
    bool Connect()
    {
        session.ConnectButton();
        return SpinUntil([] { return g_bOnline.load() == 1; });
    }
    // The text is the first argument of each recorded message signal, oldest first.
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& m : messages)
            texts << m.at(0).toString();
        return texts;
    }

    // The declaration order is the construction order: the session needs the model, the commands
    // need the model, session and chooser, and the spies need the objects they watch. Destruction
    // runs the other way, so the spies go first.
    CKTV_Data model;
    CLinkSession session;
    CScriptedChooser chooser;
    CPresetCommands commands;
    QSignalSpy messages, names, refreshes, applied, selected, alerts, batches;
};

// The tables, the language flags and the current folder belong to the whole process, so each test
// has to set them up and put them back.
class PresetCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedDir = QDir::currentPath();
        // The dialogs' folder is expected under the current folder, which is why DataFolder() can
        // predict it from the temporary one.
        QDir::setCurrent(m_dir.path());
        m_saved = {g_bChinese, g_bChineseMsg};
        // English is the starting language; tests that compare a message without setting the flags
        // rely on this.
        g_bChinese = FALSE;
        g_bChineseMsg = FALSE;
        InitDefaultData();
    }
    void TearDown() override
    {
        // The temporary folder is deleted by its own destructor after TearDown. Leaving it first
        // matters on Windows, where a process's current folder cannot be removed.
        QDir::setCurrent(m_savedDir);
        g_bChinese = m_saved[0];
        g_bChineseMsg = m_saved[1];
        // The tests wait on these flags. An online flag left at 1, for instance, would let the
        // next test's Connect() succeed before there was any connection.
        g_bOnline = 0;
        g_bBulkTransfer = 0;
        g_bDelayFieldPending = 0;
    }
    // Only builds the path and creates nothing; the name may hold a subfolder, as in
    // "DataFile/mine".
    std::string File(const char* name) const { return QDir(m_dir.path()).absoluteFilePath(name).toStdString(); }
    QString DataFolder() const { return QDir(m_dir.path()).absoluteFilePath("DataFile"); }

    QTemporaryDir m_dir;
    QString m_savedDir;
    std::array<int, 2> m_saved{};
};

// Round trip through a file: change the model, save, change it again, open, then compare both the
// raw image and the model with the first state.
TEST_F(PresetCommandsTest, APresetSavedAndOpenedAgainBringsBackTheWholeImage)
{
    CProgram program;
    // Outputs count from 0, so index 2 is channel 3. The reference is used again after the load,
    // so loading must refill the existing objects and not replace them.
    CKTV_OutData& ch3 = *program.model.GetOutput(2);
    ch3.SetGain(123);
    ch3.GetBand(7)->SetGainIndex(310);
    program.model.GetOutput(5)->SetPhase(1);

    // The answer is queued before the command, because the command asks for its file while it
    // runs.
    program.chooser.Answer(File("DataFile/mine"));
    ASSERT_EQ(program.commands.SavePresetFile(), 1);
    ASSERT_EQ(program.chooser.requests.size(), 1u);
    EXPECT_TRUE(program.chooser.requests[0].save);
    EXPECT_EQ(program.chooser.requests[0].folder, DataFolder());
    EXPECT_EQ(program.chooser.requests[0].filter, "*.lumx");
    // The test never creates DataFile, so finding the file also shows that the program made the
    // folder. The typed name had no extension; the saved one has .lumx.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(File("DataFile/mine.lumx"))));
    ASSERT_EQ(program.names.size(), 1);
    EXPECT_EQ(program.names.at(0).at(0).toString(), "mine");
    // Taken after the save, so it includes whatever the command itself stored in the image.
    const std::vector<uint8_t> saved = Bytes(g_DeviceImage, kImageSize);

    // Other values than the saved ones, or an open that did nothing would pass the checks below.
    ch3.SetGain(5);
    ch3.GetBand(7)->SetGainIndex(200);
    program.model.GetOutput(5)->SetPhase(0);
    program.chooser.Answer(File("DataFile/mine.lumx"));
    ASSERT_EQ(program.commands.OpenPresetFile(), 1);
    EXPECT_EQ(program.chooser.requests[1].filter, "*.lumx;;*.qzds");
    EXPECT_FALSE(program.chooser.requests[1].save);

    EXPECT_EQ(Bytes(g_DeviceImage, kImageSize), saved);
    // The model was reloaded from it.
    EXPECT_EQ(ch3.GetGain(), 123);
    EXPECT_EQ(ch3.GetBand(7)->GetDeviceGain(), 310);
    EXPECT_EQ(program.model.GetOutput(5)->GetPhase(), 1);
    EXPECT_EQ(program.refreshes.size(), 1);
    EXPECT_EQ(program.names.last().at(0).toString(), "mine");
    // Not connected: the load stays on the PC and the send says there is no device.
    ASSERT_TRUE(SpinUntil([&] { return program.alerts.size() == 1; }));
    EXPECT_EQ(program.alerts.at(0).at(0).value<LinkAlert>().kind, LinkAlertKind::ConnectFailed);
    // The failed send is reported by the session's alert and not by a message of the commands.
    EXPECT_TRUE(program.Messages().isEmpty());
}

// Checks that an opened preset replaces the delay table on the device as well as the image.
TEST_F(PresetCommandsTest, OpeningOnePresetSendsItsListeningPositionsToo)
{
    devsim::CDevSim sim;
    // The simulator and its scope are declared before the program, so they outlive it and the link
    // stops while the device is still there.
    devsim::CDevSimHidScope usb(sim);
    CProgram program;
    ASSERT_TRUE(program.Connect());
    for (int p = 0; p < kListenPositions; ++p)
        for (int c = 0; c < kOutputChannels; ++c)
            PutI16(g_DelayField + DelayOffset(p, c), 100 * p + 10 * c + 5);
    // Position 2 holds 200 + 10 * c + 5, and the outputs get the same delays next: 235 for c = 3
    // in both places. Table and model therefore agree, whichever of them a save reads.
    g_DelayField[kDelayCurrentPosition] = 2;
    for (int c = 0; c < kOutputChannels; ++c)
        program.model.GetOutput(c)->SetDelay(static_cast<int16_t>(200 + 10 * c + 5));
    const std::vector<uint8_t> fileField = Bytes(g_DelayField, kDelayFieldSize);
    program.chooser.Answer(File("DataFile/seats.lumx"));
    ASSERT_EQ(program.commands.SavePresetFile(), 1);
    ASSERT_TRUE(SpinUntil([] { return !g_bBulkTransfer.load(); }));
    // A precondition: if the device already held these positions, the wait after the open would
    // succeed without anything being sent.
    ASSERT_NE(Bytes(sim.Snapshot().delayField.data(), kDelayFieldSize), fileField);

    // Clears the PC's copy, so the positions can only come back from the file.
    std::memset(g_DelayField, 0, kDelayFieldSize);
    program.chooser.Answer(File("DataFile/seats.lumx"));
    ASSERT_EQ(program.commands.OpenPresetFile(), 1);
    // The transfer goes on after the command returns, so the device's state has to be waited for.
    ASSERT_TRUE(sim.WaitFor(
        [&](const devsim::CDevSimState& s) { return Bytes(s.delayField.data(), kDelayFieldSize) == fileField; },
        kPatienceMs))
        << "the device kept its own listening positions";
    const auto state = sim.Snapshot();
    // The delay is the 16-bit value at offset 252 of each output block; 205 is expected for the
    // first channel. There is no further wait here, so the blocks must have arrived by the time
    // the delay table has.
    for (int c = 0; c < kOutputChannels; ++c)
        EXPECT_EQ(GetI16(state.image.data() + OutBlockOffset(c) + 252), 200 + 10 * c + 5) << "CH" << c + 1;
}

// Carries every group from one simulated device through a file to another and compares the two
// ends.
TEST_F(PresetCommandsTest, AllPresetsSavedFromOneDeviceAreDownloadedIntoAFreshOne)
{
    devsim::CDevSim source;
    std::vector<std::vector<uint8_t>> groups;
    for (int g = 1; g <= kDeviceGroupCount; ++g) {
        uint8_t image[kImageSize];
        // Group 1 gets seed 1001, group 2 gets 1002 and so on, so groups stored in the wrong order
        // would show up as different bytes.
        Pattern(image, kImageSize, 1000 + g);
        source.SetGroupImage(g, image);
        groups.push_back(Bytes(image, kImageSize));
    }
    const std::string path = File("DataFile/everything.lumx");
    {
        // The inner block ends the first program and its connection before the second begins,
        // since both use the same global tables and flags. Only the path and the expected bytes
        // are carried over.
        devsim::CDevSimHidScope usb(source);
        CProgram program;
        ASSERT_TRUE(program.Connect());
        program.chooser.Answer(path);
        // Returns before the work is done: the groups still have to be read from the device, and
        // the file is written after that.
        program.commands.SaveAllPresetsFromDevice();
        EXPECT_TRUE(program.commands.IsSaveAllPending());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path))); // not before the groups are read
        ASSERT_TRUE(SpinUntil([&] { return !program.commands.IsSaveAllPending(); }));
        EXPECT_TRUE(program.Messages().isEmpty()) << program.Messages().join(' ').toStdString();
        ASSERT_EQ(program.names.size(), 1);
        EXPECT_EQ(program.names.at(0).at(0).toString(), "everything");
        EXPECT_EQ(program.chooser.requests[0].defaultSuffix, "lumx");
    }

    // Resets the globals the first program worked on before the second one loads its model from
    // them.
    InitDefaultData();
    devsim::CDevSim fresh;
    devsim::CDevSimHidScope usb(fresh);
    CProgram program;
    ASSERT_TRUE(program.Connect());
    // Connecting may already have finished batches, so the wait below looks for a count above this
    // one.
    const int batchesBefore = program.batches.size();
    program.chooser.Answer(path);
    ASSERT_EQ(program.commands.OpenAllPresetsFile(), 1);
    // Both conditions are needed: the flag alone could be clear before the download starts, and
    // the count alone could rise while a transfer is still running.
    ASSERT_TRUE(SpinUntil([&] { return program.batches.size() > batchesBefore && !g_bBulkTransfer.load(); }));
    const auto state = fresh.Snapshot();
    for (int g = 1; g <= kDeviceGroupCount; ++g) {
        // Groups are numbered from 1 but stored from index 0. Only the music block and the output
        // blocks are compared, not the rest of each image.
        const uint8_t* want = groups[g - 1].data();
        const uint8_t* got = state.groups[g - 1].data();
        EXPECT_EQ(Bytes(got + kOffMusicBlock, kInputBlockSize), Bytes(want + kOffMusicBlock, kInputBlockSize))
            << "group " << g;
        EXPECT_EQ(Bytes(got + kOffOutBlock, kOutputChannels * kOutBlockSize),
                  Bytes(want + kOffOutBlock, kOutputChannels * kOutBlockSize))
            << "group " << g;
    }
    EXPECT_TRUE(state.protocolErrors.empty());
    EXPECT_EQ(program.refreshes.size(), 1);
    EXPECT_EQ(program.applied.size(), 1);
}

// Two ways to fail: no device at all, where the user isn't even asked for a file, and a device
// lost during the reading.
TEST_F(PresetCommandsTest, SaveAllWritesNothingWhenTheDeviceGoesAwayOrIsNotThere)
{
    {
        CProgram program;
        program.commands.SaveAllPresetsFromDevice();
        EXPECT_TRUE(program.chooser.requests.empty()); // no dialog without a device
        ASSERT_TRUE(SpinUntil([&] { return program.alerts.size() == 1; }));
        EXPECT_EQ(program.alerts.at(0).at(0).value<LinkAlert>().kind, LinkAlertKind::ConnectFailed);
    }
    devsim::CDevSim sim;
    devsim::CDevSimHidScope usb(sim);
    CProgram program;
    ASSERT_TRUE(program.Connect());
    // The device disappears at the first read of group 5, so the save has begun but can't get
    // every group.
    sim.UnplugWhen([](const devsim::CDevSimRequest& r) { return r.IsRead() && r.group == 5; });
    const std::string path = File("DataFile/partial.lumx");
    program.chooser.Answer(path);
    program.commands.SaveAllPresetsFromDevice();
    // The pending state has to end on failure too, or this wait would run out.
    ASSERT_TRUE(SpinUntil([&] { return !program.commands.IsSaveAllPending(); }));
    EXPECT_EQ(program.Messages(), QStringList{"Save all presets file error!"});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_TRUE(program.names.isEmpty());
}

// Each kind of bad file: its message, and nothing changed on the PC, on the form or on
// the device.
TEST_F(PresetCommandsTest, BadFilesShowTheirMessageAndChangeNothing)
{
    // The files, made from the program's own writers.
    CJsonPresetFile json;
    const std::vector<uint8_t> single = json.MakeSingle();
    const std::vector<uint8_t> complete = json.MakeComplete();
    CJsonPresetFile foreign;
    // A different brand in the metadata is the only change from a default file, so it must be the
    // reason for the refusal.
    foreign.Metadata().client[kCompanyBrand] = "21";
    ASSERT_EQ(SavePresetFile(File("preset.qzds")), FileStatus::Ok);
    std::vector<uint8_t> preset;
    ASSERT_EQ(ReadPresetFileBytes(File("preset.qzds"), preset), FileStatus::Ok);
    // The buffer has the full mode file size, so the refusal can't come from the length. The text
    // after the first byte is exactly 16 characters and is copied without its terminator.
    std::vector<uint8_t> badMode(kModeFileSize, 0);
    badMode[0] = 0x10;
    std::memcpy(badMode.data() + 1, "qzdc-PNQZ-AV9.99", 16);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes; // empty: no file at all
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        int (*command)(CPresetCommands&);
        const char* english;
        const char* chinese;
    };
    auto openPreset = [](CPresetCommands& c) { return c.OpenPresetFile(); };
    auto openAll = [](CPresetCommands& c) { return c.OpenAllPresetsFile(); };
    // The comma drops the result of OpenModeFile and gives 0, so for mode files the check of the
    // return value proves nothing and the message count does the work.
    auto openMode = [](CPresetCommands& c) { return c.OpenModeFile(), 0; };
    // Several files have sound contents under the wrong name or command: "capitals.LUMX" is a good
    // single preset refused for its capitals, and "preset.qzda" is a single preset under the
    // all-presets extension. "short.qzds" lacks just its last byte.
    const Case cases[] = {
        {"foreign.lumx", foreign.MakeSingle(), openPreset, "Read presets file  error!", "读场景文件错误!"},
        {"complete.lumx", complete, openPreset, "Read presets file  error!", "读场景文件错误!"},
        {"capitals.LUMX", single, openPreset, "error for file!", "文件错误!"},
        {"short.qzds", std::vector<uint8_t>(preset.begin(), preset.end() - 1), openPreset, "error for file!", "文件错误!"},
        {"no-dot", complete, openPreset, "error for file!", "文件错误!"},
        {"single.lumx", single, openAll, "Read all presets file error!", "读整机场景文件错误!"},
        {"preset.qzda", preset, openAll, "Read all MusicFile Error", "读所有音乐文件错误!"},
        {"wrong.trvb", badMode, openMode, "Read Mode File  Error", "读模式文件错误!"},
        {"missing.trvb", {}, openMode, "Read Mode File  Error", "读模式文件错误!"},
    };

    devsim::CDevSim sim;
    devsim::CDevSimHidScope usb(sim);
    CProgram program;
    ASSERT_TRUE(program.Connect());
    // Lets the transfers started by connecting finish, so they aren't counted as writes caused by
    // a bad file.
    ASSERT_TRUE(SpinUntil([] { return !g_bBulkTransfer.load(); }));
    auto writes = [&] { return sim.Inspect([](const devsim::CDevSimState& s) { return s.CountRequests(devsim::kCommandWrite); }); };
    for (BOOL chinese : {FALSE, TRUE}) {
        g_bChinese = chinese;
        g_bChineseMsg = chinese;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (!c.bytes.empty())
                WriteFile(File(c.name), c.bytes);
            // Stores the model before the snapshot. Otherwise the second store below could itself
            // alter the tables and look like damage done by the command.
            program.model.StoreToImage();
            const std::vector<uint8_t> before = Tables();
            const int writesBefore = writes();
            const int messagesBefore = program.messages.size();
            program.chooser.Answer(File(c.name));
            EXPECT_EQ(c.command(program.commands), 0);
            // The spy keeps counting through all cases and both languages, so exactly one more
            // than before is expected.
            ASSERT_EQ(program.messages.size(), messagesBefore + 1);
            EXPECT_EQ(program.messages.last().at(0).toString(), QString::fromUtf8(chinese ? c.chinese : c.english));
            // The condition is false on purpose: the wait runs its full time, and its result is
            // ignored.
            SpinUntil([] { return false; }, 30); // room for anything wrongly queued
            EXPECT_EQ(writes(), writesBefore);
            EXPECT_EQ(Tables(), before);
            program.model.StoreToImage();
            // The first comparison covers the tables alone; after this store, a change that had
            // reached only the model would show as well.
            EXPECT_EQ(Tables(), before) << "the model changed";
        }
    }
    EXPECT_TRUE(program.refreshes.isEmpty());
    EXPECT_TRUE(program.names.isEmpty());
    EXPECT_TRUE(program.selected.isEmpty());
    EXPECT_TRUE(program.applied.isEmpty());
}

// A file can hold a position above the highest one accepted: 5 is saved here and has to become 3
// before the form or the device sees it.
TEST_F(PresetCommandsTest, AllPresetsLoadLimitsTheListeningPositionBeforeItIsSentOrShown)
{
    g_DelayField[kDelayCurrentPosition] = 5;
    // Written straight from the global tables, with no program running, so the 5 goes into the
    // file without passing through a command.
    ASSERT_EQ(SaveAllPresetsFile(File("five.qzda")), FileStatus::Ok);
    InitDefaultData();

    devsim::CDevSim sim;
    devsim::CDevSimHidScope usb(sim);
    CProgram program;
    ASSERT_TRUE(program.Connect());
    ASSERT_TRUE(SpinUntil([] { return !g_bBulkTransfer.load(); }));
    // Records the order of the signals and the position at the moment of the refresh. "refresh at
    // 3" fails if the limit is applied only afterwards.
    std::vector<std::string> steps;
    QObject::connect(&program.commands, &CPresetCommands::refreshControls,
                     [&] { steps.push_back("refresh at " + std::to_string(g_DelayField[kDelayCurrentPosition])); });
    QObject::connect(&program.commands, &CPresetCommands::applyListeningPosition, [&] { steps.push_back("apply"); });
    // Drops the requests made while connecting, so an earlier system write can't satisfy the wait
    // below.
    sim.ClearLog();
    program.chooser.Answer(File("five.qzda"));
    ASSERT_EQ(program.commands.OpenAllPresetsFile(), 1);
    EXPECT_EQ(program.chooser.requests[0].filter, "*.lumx;;*.qzda");
    EXPECT_EQ(steps, (std::vector<std::string>{"refresh at 3", "apply"}));
    ASSERT_TRUE(sim.WaitFor(
        [](const devsim::CDevSimState& s) { return s.CountRequests(devsim::kCommandWrite, devsim::kBlockSystem, 64) > 0; },
        kPatienceMs));
    EXPECT_EQ(sim.Snapshot().delayField[kDelayCurrentPosition], 3);
}

TEST_F(PresetCommandsTest, AModeFileBringsBackItsPositionAndDelays)
{
    CProgram program;
    for (int c = 0; c < kOutputChannels; ++c)
        PutI16(g_DelayField + DelayOffset(1, c), 100 * c + 7);
    // Position 1 is the current one when the mode is saved; its delays are 100 * c + 7, so 307 for
    // c = 3.
    g_DelayField[kDelayCurrentPosition] = 1;
    program.chooser.Answer(File("DataFile/seat"));
    program.commands.SaveModeFile();
    EXPECT_EQ(program.chooser.requests[0].filter, "*.trvb");
    EXPECT_EQ(program.chooser.requests[0].folder, DataFolder());
    ASSERT_TRUE(QFile::exists(QString::fromStdString(File("DataFile/seat.trvb"))));

    // Moves to another position and clears the delays of position 1, so both can only come back
    // from the file.
    g_DelayField[kDelayCurrentPosition] = 3;
    for (int c = 0; c < kOutputChannels; ++c)
        PutI16(g_DelayField + DelayOffset(1, c), 0);
    program.chooser.Answer(File("DataFile/seat.trvb"));
    program.commands.OpenModeFile();
    EXPECT_EQ(program.chooser.requests[1].filter, "*.trvb");
    // The command asks the form to select the position through a signal; the delays themselves are
    // checked in the table.
    ASSERT_EQ(program.selected.size(), 1);
    EXPECT_EQ(program.selected.at(0).at(0).toInt(), 1);
    for (int c = 0; c < kOutputChannels; ++c)
        EXPECT_EQ(GetI16(g_DelayField + DelayOffset(1, c)), 100 * c + 7);
    EXPECT_TRUE(program.Messages().isEmpty());
}

// A name typed without its extension: the file that is really written is the one the
// user is asked about, and declining keeps it as it was.
TEST_F(PresetCommandsTest, SavesAskBeforeReplacingTheFileTheyReallyWrite)
{
    // For each kind of file: decline the replacement, accept it, then type the full name.
    struct Case {
        const char* typed;
        const char* written;
        bool (*save)(CPresetCommands&); // true when the command wrote or kept a target
    };
    auto savePreset = [](CPresetCommands& c) { return c.SavePresetFile() == 1; };
    // Choosing the file is tested on its own here because saving all presets needs a device, and
    // this program isn't connected.
    auto chooseAll = [](CPresetCommands& c) { return c.ChooseAllPresetsFile() == 1; };
    // Gives true whatever SaveModeFile does, so for mode files the file's contents are the real
    // check.
    auto saveMode = [](CPresetCommands& c) { return c.SaveModeFile(), true; };
    const Case cases[] = {
        {"DataFile/mine", "DataFile/mine.lumx", savePreset},
        {"DataFile/all.v2", "DataFile/all.v2.lumx", chooseAll},
        {"DataFile/seat", "DataFile/seat.trvb", saveMode},
    };
    const std::vector<uint8_t> old{'o', 'l', 'd'};
    // WriteFile can't create folders, and it runs before any command has made this one.
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    CProgram program;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString written = QString::fromStdString(File(c.written));
        WriteFile(File(c.written), old);
        // A file that can't be opened reads as empty, so the check after declining also fails if
        // the old file has gone.
        auto contents = [&] {
            QFile f(written);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        program.chooser.replaceQuestions.clear();
        program.chooser.replaceAnswer = false;
        program.chooser.Answer(File(c.typed));
        c.save(program.commands);
        // The question must name the file to be written and not the typed name. In "all.v2" the
        // ".v2" doesn't count as an extension, so the path asked about is "all.v2.lumx".
        EXPECT_EQ(program.chooser.replaceQuestions, std::vector<std::string>{File(c.written)});
        EXPECT_EQ(contents(), QByteArray("old")) << "declined, yet replaced";

        program.chooser.replaceAnswer = true;
        program.chooser.Answer(File(c.typed));
        EXPECT_TRUE(c.save(program.commands));
        // Choosing the file for all presets isn't expected to write it yet, so its contents say
        // nothing here.
        if (c.save != chooseAll) {
            EXPECT_NE(contents(), QByteArray("old")) << "accepted, yet not replaced";
        }

        // Typed with its extension the dialog itself asked; no second question.
        program.chooser.replaceQuestions.clear();
        program.chooser.Answer(File(c.written));
        EXPECT_TRUE(c.save(program.commands));
        EXPECT_TRUE(program.chooser.replaceQuestions.empty());
    }
    EXPECT_EQ(program.commands.AllPresetsPath(), File("DataFile/all.v2.lumx"));
    EXPECT_TRUE(program.Messages().isEmpty());
}

// Extensions keep their case, which fits the refusal of "capitals.LUMX". A path without a dot
// comes back whole, and a title loses only its last extension.
TEST_F(PresetCommandsTest, FileNameRules)
{
    using namespace preset_names;
    EXPECT_EQ(WithExtension("/a/b", ".lumx"), "/a/b.lumx");
    EXPECT_EQ(WithExtension("/a/x.lumx.d/p", ".lumx"), "/a/x.lumx.d/p"); // held anywhere: nothing added
    EXPECT_EQ(WithExtension("/a/p.trvb", ".trvb"), "/a/p.trvb");
    EXPECT_EQ(Extension("/a/p.lumx"), "lumx");
    EXPECT_EQ(Extension("/a/p.LUMX"), "LUMX");
    EXPECT_EQ(Extension("/a/b"), "/a/b");
    EXPECT_EQ(FileTitle("/a/my.set.lumx"), "my.set");
}

TEST_F(PresetCommandsTest, SaveDialogsTakeNewNamesAndAskBeforeReplacing)
{
    CFileRequest save;
    save.save = true;
    save.filter = "*.lumx;;*.qzds";
    QFileDialog dialog;
    // The dialog is set up but never shown, so its options can be checked without a user.
    CDialogFileChooser::Configure(dialog, save);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"*.lumx", "*.qzds"}));

    CFileRequest open;
    // The same dialog is configured again, so the file mode left by the save request must be
    // overwritten.
    CDialogFileChooser::Configure(dialog, open);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);

    // The question about a file the command named itself, in the dialogs' own box.
    QStringList asked;
    // The sink answers no in place of a message box. It holds a reference to the local list, so it
    // has to be removed before the test returns.
    SetDialogMessageSink({{}, [&](const QString& text) {
        asked << text;
        return false;
    }});
    CDialogFileChooser chooser;
    EXPECT_FALSE(chooser.ConfirmReplace("/d/p.lumx", nullptr));
    // Only this flag is switched, so the language of the question follows it and not
    // g_bChineseMsg; TearDown puts it back.
    g_bChinese = TRUE;
    chooser.ConfirmReplace("/d/p.lumx", nullptr);
    SetDialogMessageSink({});
    EXPECT_EQ(asked, (QStringList{"/d/p.lumx already exists.\nDo you want to replace it?",
                                  QStringLiteral("/d/p.lumx 已存在。\n要替换它吗?")}));
}

} // namespace
