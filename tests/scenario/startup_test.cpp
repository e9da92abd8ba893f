/*
 * Scenario tests for how Tarvic starts, ends and finds its settings, run against a simulated
 * Windows machine. Each test prepares `sys` (files, registry, user store, process, code page),
 * then starts the form through `start` or `Main`. It then drives `ui` with clicks, timer advances
 * and `whenShown` hooks. Finally it checks the form, the stored values, the files and the session
 * calls left behind. `inToolsOmega` sets up a program folder that the ANSI code page cannot name,
 * next to a real folder with the name that a lossy conversion would produce.
 */
#include "machine.h"

#include "platform/ascii.h"
#include "tarvic/autoreboot/areboot.h"

namespace {

using Startup = MachineTest;

// The Ω cannot be held by the western code page set in `inToolsOmega`, so only wide-character
// paths reach this folder.
const char* const kOmega = "C:\\Tools Ωmega";
const char* const kOmegaSettings = "C:\\Tools Ωmega\\Tarvic.INI";
// What a Western code page makes of the folder's name: a folder any user may create.
const char* const kLookAlikeSettings = "C:\\Tools Omega\\Tarvic.INI";
// Per-user Run key; the start-up option writes its "Tarvic" value here.
const char* const kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Tarvic in a folder whose name the ANSI code page cannot hold, beside its look-alike.
void inToolsOmega(Machine& m) {
    // Must be set before anything resolves paths, so every ANSI conversion in the run goes through
    // this page.
    m.sys.codePage = sim::SimCodePage::western();
    m.sys.process.directory = kOmega;
    m.sys.files.putFile(std::string(kOmega) + "\\Tarvic.exe", "MZ");
    // The look-alike folder really exists, so a path that lost its Ω would open or create files
    // there instead of failing.
    m.sys.files.addDirectory("C:\\Tools Omega");
}

// With no stored position, the window opens at 100,100. The settings file sits in the program
// folder. The current directory is set exactly once, to the program's own folder, and the
// single-instance name "Tarvic" is claimed.
TEST_F(Startup, FirstRunPlacesTheWindowAt100TwipsAndShowsItNormally) {
    windows2000WithBootDrive();
    Form1& f = start();
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.top(), 100);
    EXPECT_EQ(f.left(), 100);
    EXPECT_EQ(f.state(), forms::WindowState::Normal);
    EXPECT_EQ(f.caption(), "Tarvic");
    EXPECT_EQ(f.VerLabel.caption(), "Tarvic Ver 1.4.3");
    EXPECT_EQ(ini.iniFile, "C:\\Program Files\\Tarvic\\Tarvic.INI");
    ASSERT_EQ(sys.process.currentDirectories.size(), 1u);
    EXPECT_EQ(sys.process.currentDirectories[0], sys.process.directory);
    EXPECT_EQ(sys.process.claimed, std::vector<std::string>{"Tarvic"});
}

// A second instance with "reboot" on its command line must return no form. The file list taken
// beforehand proves it wrote nothing, showed nothing and asked for no exit.
TEST_F(Startup, SecondCopyEndsBeforeShowingOrWritingAnything) {
    windows2000WithBootDrive();
    sys.process.otherInstance = true;
    sys.process.arguments = "reboot";
    const auto filesBefore = sys.files.listFiles();
    EXPECT_EQ(Main(app), nullptr);
    EXPECT_TRUE(ended());
    EXPECT_TRUE(ui.messageBoxes.empty());
    EXPECT_EQ(sys.files.listFiles(), filesBefore);
    EXPECT_TRUE(sys.userStore.values.empty());
    EXPECT_TRUE(sys.session.calls.empty());
    EXPECT_TRUE(sys.process.currentDirectories.empty());
}

// Stored edges are parsed, not range-checked against the screen. Negative or unparsable values
// become 0, and "1500.4" loses its fraction to 1500.
TEST_F(Startup, StoredPositionWithNegativeEdgesMovedToZero) {
    struct Case {
        std::string top, left;
        int wantTop, wantLeft;
    } cases[] = {
        {"-300", "99999", 0, 99999}, // off-screen stays as saved; no screen check
        {"abc", "2400", 0, 2400},
        {"1500.4", "-1", 1500, 0},
    };
    // Each pass clears the store and the previous claim and drops `form1`, so every start reads
    // only this case's values.
    for (const Case& c : cases) {
        sys.userStore.values.clear();
        sys.userStore.set("Tarvic", "Form", "Top", c.top);
        sys.userStore.set("Tarvic", "Form", "Left", c.left);
        sys.process.claimed.clear();
        windows2000WithBootDrive();
        Form1& f = start();
        EXPECT_EQ(f.top(), c.wantTop) << c.top;
        EXPECT_EQ(f.left(), c.wantLeft) << c.left;
        form1.reset();
    }
}

// Each case gets a fresh `Machine` because the command line is passed to its `start`. "force" or
// "tray" alone names no exit and starts no countdown.
TEST_F(Startup, CommandLineExitRunsThroughTheModelessCountdown) {
    struct Case {
        std::string commandLine;
        const char* exitCall; // nullptr: no countdown at all
    } cases[] = {
        {"REBOOT force", "exitWindowsEx(6,0)"},
        {"/poweroff", "exitWindowsEx(8,0)"},
        {"logoff", "exitWindowsEx(0,0)"},
        {"force", nullptr},
        {"tray", nullptr},
    };
    for (const Case& c : cases) {
        Machine m;
        Form1& f = m.start(c.commandLine);
        if (!c.exitCall) {
            EXPECT_EQ(f.countDown, nullptr) << c.commandLine;
            m.ui.advance(6000);
            EXPECT_TRUE(m.sys.session.calls.empty()) << c.commandLine;
            continue;
        }
        // The command-line countdown is a separate dialog; the main window stays shown beside it.
        ASSERT_NE(f.countDown, nullptr) << c.commandLine;
        EXPECT_EQ(f.countDown->caption(), "PowerOFF");
        EXPECT_TRUE(f.visible()) << "the main window stays usable";
        // Boundary: 3199 ms after start no exit may have been requested yet, and the 3200th ms
        // requests it.
        m.ui.advance(3199);
        // Other session calls may come first; only an exit request as the last call would fail
        // this.
        EXPECT_TRUE(m.sys.session.calls.empty() ||
                    m.sys.session.calls.back().rfind("exitWindowsEx", 0) != 0);
        m.ui.advance(1);
        ASSERT_FALSE(m.sys.session.calls.empty());
        EXPECT_EQ(m.sys.session.calls.back(), c.exitCall);
        EXPECT_TRUE(m.sys.process.ended);
    }
}

// Ending the Windows session must save the same values as closing the program, even with an extra
// dialog loaded. Tray is "1" here because `Check1` was set.
TEST_F(Startup, ASessionEndSavesWhatTheUnloadSaves) {
    windows2000WithBootDrive();
    Form1& f = start();
    // Only a user move counts as the position to save; 1800 and 2400 are read back as Left and
    // Top.
    f.userMoved(1800, 2400, f.width(), f.height());
    f.Check1.setValue(1);
    f.loadCountDown(); // a dialog of its own gets the session end too
    ui.endSession();
    EXPECT_TRUE(ended());
    EXPECT_EQ(sys.userStore.get("Tarvic", "Form", "Left", ""), "1800");
    EXPECT_EQ(sys.userStore.get("Tarvic", "Form", "Top", ""), "2400");
    EXPECT_EQ(sys.userStore.get("Tarvic", "Form", "Tray", ""), "1");
    const auto settings = sys.files.contents(kSettings);
    ASSERT_TRUE(settings.has_value());
    EXPECT_NE(settings->find("[app]\r\nopen=1"), std::string::npos) << *settings;
    EXPECT_TRUE(sys.session.calls.empty()) << "ending the session is not Tarvic's to ask for";
}

// Closing through `ed` saves the moved position, Tray "0" because `Check1` was left clear, and the
// `[app] open=1` mark in the settings file.
TEST_F(Startup, EndSavesPositionTrayAndTheFirstRunMark) {
    windows2000WithBootDrive();
    Form1& f = start();
    f.userMoved(1800, 2400, f.width(), f.height());
    ui.click(f.ed);
    EXPECT_TRUE(ended());
    EXPECT_EQ(sys.userStore.get("Tarvic", "Form", "Left", ""), "1800");
    EXPECT_EQ(sys.userStore.get("Tarvic", "Form", "Top", ""), "2400");
    EXPECT_EQ(sys.userStore.get("Tarvic", "Form", "Tray", ""), "0");
    const auto settings = sys.files.contents(kSettings);
    ASSERT_TRUE(settings.has_value());
    EXPECT_NE(settings->find("[app]\r\nopen=1"), std::string::npos) << *settings;
}

// Windows passes this unquoted path as the start of the command line. The word "Reboot" in the
// folder name must not be read as a reboot request, while the real "tray" argument still sets
// `Check1`.
TEST_F(Startup, AnUnquotedPathWithBlanksIsNoPartOfTheArguments) {
    // A hand-made Run value, shortcut or scheduled task, as Windows hands it over.
    sys.process.directory = "C:\\Program Files\\Nightly Reboot Kit";
    sys.process.launchedAs = "C:\\Program Files\\Nightly Reboot Kit\\Tarvic.exe";
    windows2000WithBootDrive();
    Form1& f = start("tray");
    EXPECT_EQ(f.countDown, nullptr) << "the folder's name is no reboot request";
    EXPECT_EQ(f.Check1.value(), 1);
    ui.advance(6000);
    EXPECT_TRUE(sys.session.calls.empty());
}

// The Run key exists beforehand, so clicking `strtup` only writes the value. It must quote the
// exact Ω path and append " tray", with no error box.
TEST_F(Startup, StartUpFromAFolderTheCodePageCannotHoldRegistersExactlyThatFolder) {
    inToolsOmega(*this);
    windows2000WithBootDrive();
    sys.registry.createKey(platform::HKEY_CURRENT_USER_, kRun);
    Form1& f = start();
    ui.click(f.strtup);
    EXPECT_TRUE(f.strtup.checked());
    const auto v = sys.registry.value(platform::HKEY_CURRENT_USER_, kRun, "Tarvic");
    ASSERT_TRUE(v);
    // The stored string is cut at its first NUL, so a terminator kept inside the registry value
    // does not break the comparison.
    EXPECT_EQ(v->second.substr(0, v->second.find('\0')), "\"" + std::string(kOmega) + "\\Tarvic.exe\" tray");
    EXPECT_TRUE(ui.messageBoxes.empty());
}

// The look-alike folder holds an enabled schedule and a shown taskbar, while the real file turns
// the taskbar off. Reading must use only the real file (schedule off, `Check1` 0), and ending
// writes the `[app]` mark only there.
TEST_F(Startup, TheSettingsReadAndWrittenAreTheOnesInTheProgramsOwnFolder) {
    inToolsOmega(*this);
    windows2000WithBootDrive();
    const std::string planted = "[showtskbar]\r\nenable=1\r\n[autoreboot]\r\ntime=601\r\nenabled=1\r\nforce=1\r\n";
    sys.files.putFile(kLookAlikeSettings, planted);
    sys.files.putFile(kOmegaSettings, "[showtskbar]\r\nenable=0\r\n");
    Form1& f = start();
    EXPECT_EQ(ini.iniFile, kOmegaSettings);
    EXPECT_FALSE(f.AutoRebootSchedule.enabled) << "the look-alike folder's schedule";
    EXPECT_EQ(f.Check1.value(), 0);
    ui.click(f.ed);
    EXPECT_EQ(sys.files.contents(kLookAlikeSettings), planted);
    EXPECT_NE(sys.files.contents(kOmegaSettings).value_or("").find("[app]\r\nopen=1"), std::string::npos);
}

// The real settings file is read-only, so saving the auto reboot schedule fails. The message must
// name the Ω path it tried, and the look-alike file must stay empty rather than receive the write.
TEST_F(Startup, AFailedSaveNamesThePathItTried) {
    inToolsOmega(*this);
    windows2000WithBootDrive();
    sys.files.putFile(kLookAlikeSettings, "");
    sys.files.putFile(kOmegaSettings, "[app]\r\nopen=1\r\n", platform::FILE_ATTRIBUTE_READONLY_);
    Form1& f = start();
    ui.whenShown("AReboot", [&] { ui.click(f.aReboot->Command1); });
    ui.click(f.ar);
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].text, "Tarvic could not save the auto reboot schedule in " +
                                           std::string(kOmegaSettings) + ". The schedule was left as it was.");
    EXPECT_EQ(sys.files.contents(kLookAlikeSettings), "");
}

// A settings file another program holds for a moment while the auto reboot
// dialog reads it: the dialog shows, and OK keeps, the schedule stored, not
// a daily one made of the keys that could not be read.
TEST(AutoRebootRead, OneFailedReadOfTheStoredScheduleNeitherShowsNorSavesAnother) {
    // `span=2` is the monthly choice that the dialog's third option button shows.
    const std::string monthly = "[autoreboot]\r\nspan=2\r\nweek=0\r\nmonth=9\r\ntime=1200\r\nenabled=1\r\nforce=0\r\n";
    const auto prepared = [&](Machine& m) {
        m.windows2000WithBootDrive();
        m.sys.files.putFile(kSettings, monthly);
        return &m.start();
    };
    Machine clean;
    Form1* f = prepared(clean);
    clean.ui.whenShown("AReboot", [&] { clean.ui.click(f->aReboot->Command1); });
    // A clean run is recorded first, only to learn the order of every open of the settings file
    // during the dialog's read and save.
    clean.sys.faults.record();
    clean.ui.click(f->ar);
    clean.sys.faults.stop();
    std::vector<sim::FaultPlan::Step> reads;
    // The path comparison ignores ASCII case, since the recorded target may differ in case from
    // `kSettings`.
    for (const auto& step : clean.sys.faults.steps())
        if (step.kind == sim::FaultPlan::Kind::Open && platform::lowerAscii(step.target) == platform::lowerAscii(kSettings))
            reads.push_back(step);
    ASSERT_GE(reads.size(), 6u);
    // Each of the first six recorded opens is failed once with code 32, each on a fresh machine,
    // so every single read position is covered.
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        Machine m;
        Form1& g = *prepared(m);
        int span = -1;
        m.ui.whenShown("AReboot", [&] {
            // Takes the index of the last option button that is set; 2 means the monthly schedule
            // was shown.
            for (int i = 0; i < 3; ++i)
                if (g.aReboot->Option1[static_cast<std::size_t>(i)]->value() != 0) span = i;
            m.ui.click(g.aReboot->Command1);
        });
        m.sys.faults.fail(reads[k], 32);
        m.ui.click(g.ar);
        m.sys.faults.stop();
        EXPECT_EQ(span, 2) << "the dialog shows the monthly schedule";
        EXPECT_EQ(m.sys.profiles.getString("autoreboot", "span", "", 256, kSettings), "2");
        EXPECT_EQ(m.sys.profiles.getString("autoreboot", "month", "", 256, kSettings), "9");
        EXPECT_TRUE(m.ui.messageBoxes.empty());
    }
}

} // namespace
