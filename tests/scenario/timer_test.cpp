/*
 * Scenario tests for the shutdown timer on the main form. `Combo2` takes a delay ("10m", "1h",
 * "-5m") or a clock time ("10:30", "at 7:05", "@7:05"). The `Command1` buttons arm it: [0] "Set
 * default", [1] reboot, [2] power off, [3] end. `Timer2` ticks every second and updates the
 * remaining time (`lestLabel`), the target shown (`offtimeLabel`) and the full target moment
 * (`Timev.tag`). In the cases shown, the `CountDown` dialog appears 4 s before the nominal end and
 * requests the exit 3200 ms later; the exit is recorded in `sys.session.calls`.
 */
#include "machine.h"

#include "helpers/civil_time.h"

namespace {

using ShutdownTimer = MachineTest;

// True when any recorded session call starts with "exitWindowsEx" (`rfind` at position 0 is a
// prefix test); other session calls are ignored.
bool exitRequested(const sim::SimSessionExit& s) {
    for (const auto& c : s.calls)
        if (c.rfind("exitWindowsEx", 0) == 0) return true;
    return false;
}

// `Timer2.tag` carries the number that becomes `exitWindowsEx`'s first argument: "2" for the
// reboot button, "9" for power-off. With the default 6 s delay, the dialog shows at t0+2000 and
// the exit follows 3200 ms later.
TEST_F(ShutdownTimer, NowCountsTwoTicksThenTheDialogRequestsTheExit) {
    struct Case {
        int button;
        const char* mode;
        const char* label;
        const char* exitCall;
    } cases[] = {{1, "2", "Reboot at", "exitWindowsEx(2,0)"}, {2, "9", "Pow Off at", "exitWindowsEx(9,0)"}};
    for (const Case& c : cases) {
        Machine m;
        Form1& f = m.start();
        m.ui.advance(300);
        const std::uint64_t t0 = m.sys.clock.tickMs();
        m.ui.click(*f.Command1[static_cast<std::size_t>(c.button)]);
        EXPECT_EQ(f.Timer2.tag, c.mode);
        EXPECT_EQ(f.Label9.caption(), c.label);
        EXPECT_TRUE(f.Frame1.visible());
        // Arming minimizes the form, so its caption shows only the remaining time.
        EXPECT_EQ(f.state(), forms::WindowState::Minimized);

        m.ui.advance(1000);
        EXPECT_EQ(f.lestLabel.caption(), "0:00:05");
        EXPECT_EQ(f.caption(), "0:00:05") << "minimized: the remaining time alone";
        EXPECT_EQ(f.offtimeLabel.caption(), f.Timev.caption());
        EXPECT_EQ(m.sys.system.beeps, 0);

        std::uint64_t shownAt = 0;
        m.ui.whenShown("CountDown", [&] {
            shownAt = m.sys.clock.tickMs();
            EXPECT_FALSE(f.visible());
            EXPECT_EQ(f.countDown->caption(), "Tarvic");
            EXPECT_TRUE(f.countDown->topmost());
        });
        // A check scheduled while the dialog is still counting: no exit may have been requested
        // yet.
        m.ui.at(3150, [&] { EXPECT_FALSE(exitRequested(m.sys.session)); });
        m.ui.advance(1000);
        EXPECT_EQ(shownAt, t0 + 2000);
        EXPECT_EQ(m.sys.system.beeps, 1);
        ASSERT_FALSE(m.sys.session.calls.empty());
        EXPECT_EQ(m.sys.session.calls.back(), c.exitCall);
        EXPECT_EQ(m.sys.clock.tickMs(), t0 + 2000 + 3200);
        EXPECT_EQ(f.countDown->Pbar.caption(), "");
        EXPECT_TRUE(m.sys.process.ended);
    }
}

// The dialog steps every 200 ms. Just after the 15th step (3001 ms after it shows), `Pbar` shows
// "*" and Cancel must stop everything: no exit, window restored, `Timer2` stopped, dialog
// unloaded.
TEST_F(ShutdownTimer, CancelAtTheFifteenthStepStopsEverything) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.click(*f.Command1[1]);
    ui.whenShown("CountDown", [&] {
        ui.at(15 * 200 + 1, [&] {
            EXPECT_EQ(f.countDown->Pbar.caption(), "*");
            ui.click(f.countDown->Command1);
        });
    });
    ui.advance(2000);
    EXPECT_FALSE(exitRequested(sys.session));
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.state(), forms::WindowState::Normal);
    EXPECT_EQ(f.caption(), "Tarvic");
    EXPECT_FALSE(ui.timerRunning(f.Timer2));
    EXPECT_FALSE(f.countDown->loaded());
    // The target moves to now plus the delay again.
    EXPECT_EQ(f.Timev.tag, helpers::momentText(helpers::civilFromSeconds(
                               helpers::secondsFromMs(sys.clock.localNowMs()) + 6)));
    // A full minute later, proving no timer was left running that could still end or exit.
    ui.advance(60000);
    EXPECT_FALSE(exitRequested(sys.session));
    EXPECT_FALSE(ended());
}

// The simulated exit fails with 1314. The error is reported with its number, and the program
// restores its window and stops the timer instead of ending.
TEST_F(ShutdownTimer, ARefusedExitIsReportedAndTheProgramStays) {
    windows2000WithBootDrive();
    sys.session.failExit(1314);
    Form1& f = start();
    ui.click(*f.Command1[2]);
    ui.advance(8000);
    EXPECT_TRUE(exitRequested(sys.session));
    EXPECT_FALSE(ended());
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.state(), forms::WindowState::Normal);
    EXPECT_EQ(f.caption(), "Tarvic");
    EXPECT_FALSE(ui.timerRunning(f.Timer2));
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].text, "Windows refused to power off the computer: error 1314.");
}

// 25h after one tick shows 24:59:59; hours are not wrapped at a day. Restored to normal, the
// caption prefixes "Tarvic".
TEST_F(ShutdownTimer, LongDelaysShowUnboundedHoursAndDoNotStart) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.type(f.Combo2, "25h");
    ui.click(*f.Command1[1]);
    f.setState(forms::WindowState::Normal);
    ui.advance(1000);
    EXPECT_EQ(f.lestLabel.caption(), "24:59:59");
    EXPECT_EQ(f.caption(), "Tarvic 24:59:59");
    EXPECT_EQ(f.countDown, nullptr);
}

// Typing a new delay while armed moves the target from the moment of typing. At 10:00:01, "1h"
// gives 11:00:01, and one tick later 0:59:59 remains.
TEST_F(ShutdownTimer, EditingTheDelayWhilePendingMovesTheTarget) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.type(f.Combo2, "10m");
    ui.click(*f.Command1[1]);
    ui.advance(1000);
    EXPECT_EQ(f.lestLabel.caption(), "0:09:59");
    ui.type(f.Combo2, "1h");
    ui.advance(1000);
    EXPECT_EQ(f.lestLabel.caption(), "0:59:59");
    EXPECT_EQ(f.offtimeLabel.caption(), "11:00:01");
    // Picking list entry 1 ("60s") works the same as typing it.
    ui.pick(f.Combo2, 1); // "60s"
    EXPECT_EQ(f.Combo2.text(), "60s");
    ui.advance(1000);
    EXPECT_EQ(f.lestLabel.caption(), "0:00:59");
}

// A target already passed must start the countdown at the next tick. The three cases: the tick and
// clock both slept an hour past a 10 min delay, a negative delay, and the clock alone jumped past
// 10:30.
TEST_F(ShutdownTimer, APassedTargetStartsTheCountdownAtTheNextTick) {
    struct Case {
        const char* delay;
        std::uint64_t sleptMs;    // the machine slept: both the clock and the tick move on
        std::int64_t clockJumpMs; // the clock alone moved
    } cases[] = {{"10m", 3'600'000, 0}, {"-5m", 0, 0}, {"10:30", 0, 3'600'000}};
    for (const Case& c : cases) {
        Machine m;
        Form1& f = m.start();
        m.ui.type(f.Combo2, c.delay);
        m.ui.click(*f.Command1[1]);
        m.sys.clock.advance(c.sleptMs);
        m.sys.clock.setLocalMs(m.sys.clock.localNowMs() + c.clockJumpMs);
        bool shown = false;
        m.ui.whenShown("CountDown", [&] { shown = true; });
        m.ui.advance(1000);
        EXPECT_TRUE(shown) << c.delay;
        EXPECT_TRUE(exitRequested(m.sys.session)) << c.delay;
    }
}

// A duration runs on the tick: a clock set back or forward (the end of
// daylight saving, a time synchronisation) neither stretches nor cuts it,
// and the time shown moves with the clock.
TEST_F(ShutdownTimer, AClockChangeNeitherStretchesNorCutsADuration) {
    // The target is 10:10:00 and the clock is moved 1500 ms after arming. The remaining time still
    // reads 0:09:58 after 2 s. The shown target follows the moved clock, and the full moment in
    // `Timev.tag` is recomputed on the new clock.
    struct Case {
        std::int64_t clockJumpMs;
        const char* shownTarget;
        const char* kept;
    } cases[] = {{-3'600'000, "9:10:00", "2026-01-05 09:10:00"},
                 {3'600'000, "11:10:00", "2026-01-05 11:10:00"},
                 {-86'400'000, "10:10:00", "2026-01-04 10:10:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clockJumpMs);
        Machine m;
        m.windows2000WithBootDrive();
        Form1& f = m.start();
        m.ui.type(f.Combo2, "10m");
        const std::uint64_t t0 = m.sys.clock.tickMs();
        m.ui.click(*f.Command1[1]);
        EXPECT_EQ(f.Timev.tag, "2026-01-05 10:10:00");
        m.ui.advance(1500);
        m.sys.clock.setLocalMs(m.sys.clock.localNowMs() + c.clockJumpMs);
        m.ui.advance(500);
        EXPECT_EQ(f.lestLabel.caption(), "0:09:58");
        EXPECT_EQ(f.offtimeLabel.caption(), c.shownTarget);
        EXPECT_EQ(f.Timev.tag, c.kept);
        std::uint64_t shownAt = 0;
        m.ui.whenShown("CountDown", [&] { shownAt = m.sys.clock.tickMs(); });
        m.ui.advance(593'000);
        EXPECT_FALSE(exitRequested(m.sys.session));
        m.ui.advance(10'000);
        // 600000 ms delay minus the 4 s lead gives t0+596000 for the dialog.
        EXPECT_EQ(shownAt, t0 + 596'000);
        EXPECT_TRUE(exitRequested(m.sys.session));
    }
}

// The tooltip names the target's day only when it is not today. "10:30" is today and stays empty.
// "at 7:05" is already past, so it falls tomorrow. 50h from 10:00 lands two days on at 12:00,
// named by weekday alone.
TEST_F(ShutdownTimer, AClockTimeFollowsTheClockAndNamesItsDay) {
    struct Case {
        const char* delay;
        const char* day; // the tooltip of the time shown
    } cases[] = {{"10:30", ""},
                 {"at 7:05", "Tomorrow, Tuesday 2026/01/06 7:05:00"},
                 {"50h", "Wednesday 2026/01/07 12:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Machine m;
        m.windows2000WithBootDrive();
        Form1& f = m.start();
        m.ui.type(f.Combo2, c.delay);
        m.ui.click(*f.Command1[1]);
        m.ui.advance(1000);
        EXPECT_EQ(f.offtimeLabel.tooltip(), c.day);
        EXPECT_EQ(f.Timev.tooltip(), c.day);
    }
    windows2000WithBootDrive();
    Form1& f = start();
    ui.type(f.Combo2, "@7:05");
    ui.click(*f.Command1[2]);
    ui.advance(1000);
    EXPECT_EQ(f.offtimeLabel.caption(), "7:05:00");
    // Past midnight the same moment is today; then the clock reaches it.
    sys.clock.setLocalMs(helpers::msFromSeconds(helpers::secondsFromCivil({2026, 1, 6, 0, 0, 30})));
    ui.advance(1000);
    EXPECT_EQ(f.offtimeLabel.tooltip(), "");
    EXPECT_EQ(f.lestLabel.caption(), "7:04:29");
    // From 7:04:51, 9 s remain. The dialog takes the last 4 s plus 3200 ms, so 6 s more reaches
    // the power-off.
    sys.clock.setLocalMs(helpers::msFromSeconds(helpers::secondsFromCivil({2026, 1, 6, 7, 4, 50})));
    ui.advance(1000);
    EXPECT_EQ(f.lestLabel.caption(), "0:00:09");
    EXPECT_FALSE(exitRequested(sys.session));
    ui.advance(6000);
    EXPECT_TRUE(exitRequested(sys.session));
    EXPECT_EQ(sys.session.calls.back(), "exitWindowsEx(9,0)");
}

// `Command3` stops the count and hides `Frame1`. The minimized caption keeps its last value,
// 0:59:58, and no exit comes within the hour.
TEST_F(ShutdownTimer, CancelButtonStopsTheCountAndKeepsTheLastCaption) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.type(f.Combo2, "1h");
    ui.click(*f.Command1[2]);
    ui.advance(2000);
    ui.click(f.Command3);
    EXPECT_FALSE(ui.timerRunning(f.Timer2));
    EXPECT_FALSE(f.Frame1.visible());
    EXPECT_EQ(f.caption(), "0:59:58");
    ui.advance(3'600'000);
    EXPECT_FALSE(exitRequested(sys.session));
}

// A boot entry is picked, but ending through `Command1[3]` must leave boot.ini with its four
// original entries and request no exit.
TEST_F(ShutdownTimer, EndWritesNeitherBootIniNorAnythingElseButTheWindowState) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.pick(f.Combo1, 3);
    ui.click(*f.Command1[3]);
    EXPECT_TRUE(ended());
    EXPECT_EQ(bootIni(), fourEntries());
    EXPECT_FALSE(exitRequested(sys.session));
}

// The form is built by hand without `windows2000WithBootDrive`, so there is no boot.ini.
// Cancelling the drive dialog falls back to C:\, stores it under `osboot`/`tester`, and leaves
// `Combo1` empty; the timer must still run.
TEST_F(ShutdownTimer, NoBootIniStillServesAsAPlainShutdownTimer) {
    // NT 4.0 without any boot.ini: the drive dialog comes up and is cancelled.
    ui.whenShown("bootdrv", [&] { ui.click(form1->bootDrive->Command2); });
    sys.process.claimed.clear();
    form1 = std::make_unique<Form1>(app);
    Form1& f = *form1;
    f.load();
    f.Form_Load();
    f.show();
    EXPECT_FALSE(ui.limitReached);
    EXPECT_EQ(f.btdrv.caption(), "C:\\");
    // Points the reader at the settings file so the stored drive can be checked.
    ini.iniFile = kSettings;
    EXPECT_EQ(ini.iniRead("osboot", "tester"), "C:\\");
    EXPECT_EQ(f.Combo1.listCount(), 0);
    ui.click(*f.Command1[1]);
    EXPECT_TRUE(ui.timerRunning(f.Timer2));
    ui.advance(6000);
    EXPECT_TRUE(exitRequested(sys.session));
}

// After 5 s of a reboot, pressing power-off switches the mode and restarts the full 10 min. "Set
// default" keeps mode and label and also restarts the 10 min.
TEST_F(ShutdownTimer, PressingAnActionWhilePendingReplacesOrKeepsTheMode) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.type(f.Combo2, "10m");
    ui.click(*f.Command1[1]);
    ui.advance(5000);
    ui.click(*f.Command1[2]); // "And pow off" replaces the reboot and restarts the count
    EXPECT_EQ(f.Timer2.tag, "9");
    EXPECT_EQ(f.Label9.caption(), "Pow Off at");
    ui.advance(1000);
    EXPECT_EQ(f.lestLabel.caption(), "0:09:59");
    ui.advance(5000);
    ui.click(*f.Command1[0]); // "Set default" keeps mode and label, moves the target
    EXPECT_EQ(f.Timer2.tag, "9");
    EXPECT_EQ(f.Label9.caption(), "Pow Off at");
    EXPECT_TRUE(ui.timerRunning(f.Timer2));
    ui.advance(1000);
    EXPECT_EQ(f.lestLabel.caption(), "0:09:59");
}

// "Set default" with nothing pending must not arm the timer, minimize, or show `Frame1`.
TEST_F(ShutdownTimer, SetDefaultAloneStartsNothing) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.click(*f.Command1[0]);
    EXPECT_FALSE(ui.timerRunning(f.Timer2));
    EXPECT_FALSE(f.Frame1.visible());
    EXPECT_EQ(f.state(), forms::WindowState::Normal);
    EXPECT_EQ(f.caption(), "Tarvic");
}

// The close box on the dialog acts as a cancel. The window is restored, but `Frame1` and the
// remaining time (0:00:04) stay until `Command3` hides them.
TEST_F(ShutdownTimer, AfterACancelTheFrameStaysUntilX) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.click(*f.Command1[1]);
    ui.whenShown("CountDown", [&] { ui.at(400, [&] { ui.closeWindow(*f.countDown); }); });
    ui.advance(3000);
    EXPECT_FALSE(exitRequested(sys.session)) << "the close box cancels";
    EXPECT_EQ(f.state(), forms::WindowState::Normal);
    EXPECT_EQ(f.caption(), "Tarvic");
    EXPECT_TRUE(f.Frame1.visible());
    EXPECT_EQ(f.lestLabel.caption(), "0:00:04");
    ui.click(f.Command3);
    EXPECT_FALSE(f.Frame1.visible());
}

// A dialog tag that is not a number falls back to `exitWindowsEx(0,0)` when the countdown ends.
TEST_F(ShutdownTimer, ATagWithoutANumberLogsOff) {
    windows2000WithBootDrive();
    Form1& f = start();
    CountDown& dialog = f.loadCountDown();
    dialog.tag = "abc";
    dialog.show();
    ui.advance(3200);
    ASSERT_FALSE(sys.session.calls.empty());
    EXPECT_EQ(sys.session.calls.back(), "exitWindowsEx(0,0)");
}

// A boot entry change whose rename fails with 5 must cancel the pending exit. The message names
// the pending mode, not the pressed button: case {1, 2} still says "restart".
TEST_F(ShutdownTimer, AFailedWriteCancelsThePendingExitAndSaysSo) {
    struct Case {
        int pending, pressed;
        const char* said;
    } cases[] = {{1, 1, "The pending restart was cancelled."},
                 {2, 0, "The pending power-off was cancelled."},
                 {1, 2, "The pending restart was cancelled."}};
    for (const Case& c : cases) {
        Machine m;
        m.windows2000WithBootDrive();
        Form1& f = m.start();
        m.ui.type(f.Combo2, "10m");
        m.ui.click(*f.Command1[static_cast<std::size_t>(c.pending)]);
        m.ui.advance(2000);
        m.ui.pick(f.Combo1, 1);
        m.sys.files.failOn(sim::SimFileSystem::Op::Rename, 5);
        m.ui.click(*f.Command1[static_cast<std::size_t>(c.pressed)]);
        EXPECT_FALSE(m.ui.timerRunning(f.Timer2));
        EXPECT_FALSE(f.Frame1.visible());
        EXPECT_EQ(f.state(), forms::WindowState::Normal);
        EXPECT_EQ(f.caption(), "Tarvic");
        ASSERT_EQ(m.ui.messageBoxes.size(), 1u);
        EXPECT_NE(m.ui.messageBoxes[0].text.find(c.said), std::string::npos) << m.ui.messageBoxes[0].text;
        m.ui.advance(3'600'000);
        EXPECT_FALSE(exitRequested(m.sys.session));
    }
}

// The command line's countdown leaves the main window usable: a write that
// fails meanwhile stops an exit that would start the old default, and says so.
TEST_F(ShutdownTimer, AFailedWriteDuringTheCommandLineCountdownStopsItUnlessItLogsOff) {
    struct Case {
        const char* commandLine;
        int pressed;
        const char* said; // nullptr: the log off goes ahead
        const char* exitCall;
    } cases[] = {{"reboot", 0, "The pending restart was cancelled.", nullptr},
                 {"poweroff force", 1, "The pending power-off was cancelled.", nullptr},
                 {"shutdown", 2, "The pending shutdown was cancelled.", nullptr},
                 {"logoff", 0, nullptr, "exitWindowsEx(0,0)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        Machine m;
        m.windows2000WithBootDrive();
        Form1& f = m.start(c.commandLine);
        ASSERT_NE(m.shownCountDown(), nullptr);
        m.ui.advance(1000);
        m.ui.pick(f.Combo1, 1);
        m.sys.files.failOn(sim::SimFileSystem::Op::Rename, 5);
        m.ui.click(*f.Command1[static_cast<std::size_t>(c.pressed)]);
        EXPECT_EQ(m.bootIni(), fourEntries());
        ASSERT_EQ(m.ui.messageBoxes.size(), 1u);
        const std::string& text = m.ui.messageBoxes[0].text;
        EXPECT_NE(text.find("The file was left as it was."), std::string::npos) << text;
        if (c.said) EXPECT_NE(text.find(c.said), std::string::npos) << text;
        else EXPECT_EQ(text.find("cancelled"), std::string::npos) << text;
        EXPECT_FALSE(m.ui.timerRunning(f.Timer2));
        m.ui.advance(10000);
        EXPECT_EQ(exitRequested(m.sys.session), c.exitCall != nullptr);
        if (c.exitCall) EXPECT_EQ(m.sys.session.calls.back(), c.exitCall);
        else EXPECT_EQ(m.shownCountDown(), nullptr);
    }
}

// "Set default" lets pending window events run once after writing boot.ini;
// the tick that starts the countdown must not run there and end the program
// before the hardware profile is written and the target moved.
TEST_F(ShutdownTimer, APendingRestartDoesNotFireWhileSetDefaultWrites) {
    windows2000WithBootDrive();
    Form1& f = start();
    // The second press comes just as the tick that would start the countdown is due.
    ui.at(2000, [&] {
        ui.pick(f.Combo1, 1);
        ui.click(*f.Command1[0]);
    });
    ui.click(*f.Command1[1]); // "And reboot", "Now"
    ui.advance(2000);
    // After the write, the target moved to now plus 6 s, so no dialog has shown yet, `Timer2`
    // still runs, and the exit follows within the next 10 s.
    EXPECT_FALSE(exitRequested(sys.session)) << "the press moved the target to now plus the delay";
    EXPECT_EQ(shownCountDown(), nullptr);
    EXPECT_TRUE(ui.timerRunning(f.Timer2));
    EXPECT_EQ(f.Combo1.list(0), "\"Windows NT 4.0\"");
    ui.advance(10000);
    EXPECT_TRUE(exitRequested(sys.session));
}

} // namespace

