// The auto reboot on the simulated machine: the summary, the clock, the
// firing through the countdown, and the dialog that edits the schedule.
#include <functional>
#include <string>
#include <vector>

#include "scenario/machine.h"
#include "platform/forms/colours.h"
#include "tarvic/autoreboot/areboot.h"

namespace {

using forms::ScrollAction;

// The machine's clock starts at 2026-01-05 10:00:00, a Monday; Timer3 ticks on each whole second.
constexpr std::uint64_t kSecond = 1000;

struct AutoReboot : MachineTest {
    AutoReboot() { windows2000WithBootDrive(); }
    void stored(const std::string& keys) { sys.files.putFile(kSettings, "[autoreboot]\r\n" + keys); }
    // Enabled, every day at 10:01.
    void dueAtTenOhOne(int force = 0) {
        stored("span=0\r\nweek=0\r\nmonth=0\r\ntime=601\r\nenabled=1\r\nforce=" + std::to_string(force) + "\r\n");
    }
    std::vector<std::string> exitCalls() {
        std::vector<std::string> calls;
        for (const auto& c : sys.session.calls)
            if (c.rfind("exitWindowsEx", 0) == 0) calls.push_back(c);
        return calls;
    }
    // Counts every countdown shown from now on.
    void countCountDowns(int& shown) {
        ui.whenShown("CountDown", [this, &shown] {
            ++shown;
            countCountDowns(shown);
        });
    }
    std::string settings() { return sys.files.contents(kSettings).value_or(""); }
};

TEST_F(AutoReboot, SummaryAtLoadAndAClockThatTicksEverySecond) {
    struct Case {
        const char* keys;
        const char* summary;
        long colour;
    };
    const Case cases[] = {
        {"span=1\r\nweek=3\r\ntime=90\r\nenabled=1\r\n", "Auto Reboot   Every Wednesday  01:30", forms::colour::Red},
        {"span=2\r\nmonth=14\r\ntime=1439\r\nenabled=1\r\n", "Auto Reboot   Every 15  23:59", forms::colour::Red},
        {"span=2\r\nmonth=14\r\ntime=1439\r\nenabled=0\r\n", "Auto Reboot  False ", forms::colour::Black},
        {"", "Auto Reboot  False ", forms::colour::Black},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.summary);
        Machine m;
        m.windows2000WithBootDrive();
        if (*k.keys) m.sys.files.putFile(kSettings, std::string("[autoreboot]\r\n") + k.keys);
        Form1& f = m.start();
        EXPECT_EQ(f.labelAUTOREBOOT.caption(), k.summary);
        EXPECT_EQ(f.labelAUTOREBOOT.foreColor, k.colour);
        EXPECT_EQ(f.labelnow.caption(), "2026/01/05 10:00:00");
        m.ui.advance(kSecond);
        EXPECT_EQ(f.labelnow.caption(), "2026/01/05 10:00:01");
        m.ui.advance(kSecond);
        EXPECT_EQ(f.labelnow.caption(), "2026/01/05 10:00:02");
    }
}

TEST_F(AutoReboot, FiresInItsMinuteThroughTheCountdownWithRebootOrForcedReboot) {
    for (int force : {0, 1}) {
        SCOPED_TRACE(force);
        Machine m;
        m.windows2000WithBootDrive();
        m.sys.files.putFile(kSettings, "[autoreboot]\r\ntime=601\r\nenabled=1\r\nforce=" + std::to_string(force) + "\r\n");
        Form1& f = m.start();
        std::uint64_t shownAt = 0;
        m.ui.whenShown("CountDown", [&] {
            shownAt = m.sys.clock.tickMs();
            EXPECT_FALSE(f.visible());
            EXPECT_EQ(f.countDown->caption(), "Tarvic");
            EXPECT_EQ(f.countDown->tag, force ? "6" : "2");
        });
        m.ui.advance(59 * kSecond);
        EXPECT_EQ(shownAt, 0u);
        m.ui.advance(10 * kSecond);
        EXPECT_EQ(shownAt, 60 * kSecond);
        ASSERT_FALSE(m.sys.session.calls.empty());
        EXPECT_EQ(m.sys.session.calls.back(), force ? "exitWindowsEx(6,0)" : "exitWindowsEx(2,0)");
        EXPECT_TRUE(m.ended());
    }
}

TEST_F(AutoReboot, ScheduleWaitsWhileSetDefaultWrites) {
    dueAtTenOhOne();
    Form1& f = start();
    int shown = 0;
    ui.whenShown("CountDown", [&] {
        ++shown;
        EXPECT_FALSE(f.writingDefaults) << "the countdown came up halfway through Set default";
    });
    // The press lands on the tick the schedule falls due on; setos lets it run.
    ui.at(60 * kSecond, [&] { ui.click(*f.Command1[0]); });
    ui.advance(62 * kSecond);
    EXPECT_EQ(shown, 1) << "the schedule fires on a later tick of its first seconds";
}

TEST_F(AutoReboot, ACancelIsFinalAndBringsTheWindowBackFromTheTray) {
    dueAtTenOhOne();
    Form1& f = start();
    ui.advance(30 * kSecond);
    f.hide(); // in the tray
    int shown = 0;
    countCountDowns(shown);
    ui.whenShown("CountDown", [&] { ui.at(200, [&] { ui.click(f.countDown->Command1); }); });
    ui.advance(30 * kSecond + 300);
    EXPECT_EQ(shown, 1);
    // After the 3 s pause, with the next tick in the same minute's first seconds.
    EXPECT_EQ(sys.system.sleeps, std::vector<std::uint32_t>{3000});
    EXPECT_TRUE(f.visible());
    ui.advance(2 * 60 * kSecond);
    EXPECT_EQ(shown, 1) << "a cancelled minute never fires again";
    EXPECT_TRUE(exitCalls().empty());
    EXPECT_FALSE(ended());
    // The clock set back over the cancelled minute brings it round again: still nothing.
    sys.clock.setLocalMs(sys.clock.localNowMs() - (2 * 60 + 4) * kSecond); // 10:00:59.2
    ui.advance(3 * 60 * kSecond);
    EXPECT_EQ(shown, 1);
    // The next day's minute is a new one.
    sys.clock.setLocalMs(sys.clock.localNowMs() + (24 * 3600 - 3 * 60) * kSecond);
    ui.advance(10 * kSecond);
    EXPECT_EQ(shown, 2);
}

TEST_F(AutoReboot, ALateTickNeverFiresOutsideTheFirstSecondsOfTheMinute) {
    dueAtTenOhOne();
    Form1& f = start();
    int shown = 0;
    countCountDowns(shown);
    ui.advance(59 * kSecond + 500);
    // The thread is held up past 10:01:05; the tick that comes then is too late.
    sys.clock.advance(5 * kSecond + 700);
    ui.advance(2 * 60 * kSecond);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(f.visible());
}

TEST_F(AutoReboot, AScheduleDueWhileTheShutdownTimersCountdownIsUpIsDropped) {
    dueAtTenOhOne();
    Form1& f = start();
    int shown = 0;
    countCountDowns(shown);
    ui.advance(57 * kSecond + 500);
    ui.click(*f.Command1[1]); // "And reboot" "Now": the countdown comes up at 10:00:59.5
    ui.whenShown("CountDown", [&] { ui.at(2000, [&] { ui.click(f.countDown->Command1); }); });
    ui.advance(3 * 60 * kSecond);
    EXPECT_EQ(shown, 1) << "not queued behind the countdown that was up";
    EXPECT_TRUE(exitCalls().empty());
    EXPECT_FALSE(ended());
}

TEST_F(AutoReboot, TheShutdownTimerWaitsWhileTheScheduledCountdownIsUp) {
    dueAtTenOhOne();
    Form1& f = start();
    int shown = 0;
    countCountDowns(shown);
    ui.advance(5 * kSecond + 500);
    f.Combo2.setText("60s");
    ui.click(*f.Command1[1]); // due to start its countdown at 10:01:01.5
    ui.whenShown("CountDown", [&] { ui.at(2800, [&] { ui.click(f.countDown->Command1); }); });
    ui.advance(3 * 60 * kSecond);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(ui.timerRunning(f.Timer2)) << "the cancel stopped the pending action too";
    EXPECT_TRUE(exitCalls().empty());
    EXPECT_FALSE(ended());
}

struct ARebootDialog : AutoReboot {
    Form1* f = nullptr;
    AReboot& dialog() { return *f->aReboot; }
    // Opens the dialog from the menu; act runs while it is up.
    void open(const std::function<void(AReboot&)>& act) {
        ui.whenShown("AReboot", [this, act] { act(dialog()); });
        ui.click(f->ar);
    }
};

TEST_F(ARebootDialog, AFreshInstallationOpensEmptyAndOKWritesTheSixKeysInOrder) {
    f = &start();
    open([&](AReboot& d) {
        EXPECT_EQ(d.caption(), "Auto Reboot");
        EXPECT_TRUE(d.sizable);
        EXPECT_EQ(d.left(), f->left() + (f->width() - d.width()) / 2);
        EXPECT_EQ(d.top(), f->top() + (f->height() - d.height()) / 2);
        EXPECT_FALSE(f->enabled());
        EXPECT_EQ(d.Option1[0]->value(), 1);
        EXPECT_FALSE(d.Combow.enabled());
        EXPECT_FALSE(d.Combom.enabled());
        EXPECT_EQ(d.Combom.listCount(), 28);
        EXPECT_EQ(d.Combom.list(27), "28");
        EXPECT_EQ(d.labelTIMEh.caption() + d.Label1.caption() + d.labelTIMEm.caption(), "00:00");
        EXPECT_EQ(d.labelTIMEh.fontName, "ＭＳ ゴシック");
        EXPECT_TRUE(d.labelTIMEm.bold);
        EXPECT_EQ(d.Check1.value(), 0);
        EXPECT_EQ(d.Check2.value(), 0);
        EXPECT_FALSE(d.Check2.enabled());
        ui.click(d.Command1);
    });
    EXPECT_EQ(settings(), "[autoreboot]\r\nspan=0\r\nweek=0\r\nmonth=0\r\ntime=0\r\nenabled=0\r\nforce=0\r\n");
    EXPECT_TRUE(f->enabled());
    EXPECT_EQ(f->aReboot, nullptr);
}

TEST_F(ARebootDialog, OptionTimeAndEnableRules) {
    f = &start();
    open([&](AReboot& d) {
        struct Span {
            int option;
            bool week, month;
        };
        for (const Span& s : {Span{1, true, false}, Span{2, false, true}, Span{0, false, false}}) {
            SCOPED_TRACE(s.option);
            ui.click(*d.Option1[static_cast<std::size_t>(s.option)]);
            EXPECT_EQ(d.Combow.enabled(), s.week);
            EXPECT_EQ(d.Combom.enabled(), s.month);
        }
        struct Step {
            ScrollAction action;
            int thumb;
            const char* shown;
        };
        const Step steps[] = {{ScrollAction::PageRight, 0, "00:30"}, {ScrollAction::LineRight, 0, "00:31"},
                              {ScrollAction::Last, 0, "23:59"},      {ScrollAction::Track, 700, "23:59"},
                              {ScrollAction::Release, 700, "11:40"}, {ScrollAction::First, 0, "00:00"}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.shown);
            ui.scroll(d.HScroll1, s.action, s.thumb);
            EXPECT_EQ(d.labelTIMEh.caption() + ":" + d.labelTIMEm.caption(), s.shown);
        }
        ui.click(d.Check1);
        EXPECT_TRUE(d.Check2.enabled());
        ui.click(d.Check2);
        ui.click(d.Check1);
        EXPECT_FALSE(d.Check2.enabled());
        EXPECT_EQ(d.Check2.value(), 1) << "disabled, not cleared";
        ui.click(d.Command1);
    });
    EXPECT_NE(settings().find("enabled=0\r\nforce=1\r\n"), std::string::npos);
    open([&](AReboot& d) {
        EXPECT_EQ(d.Check2.value(), 1);
        EXPECT_FALSE(d.Check2.enabled());
        ui.click(d.Command1);
    });
}

TEST_F(ARebootDialog, TheCloseBoxSavesLikeOKAndTheSummaryFollowsAtOnce) {
    f = &start();
    EXPECT_EQ(f->labelAUTOREBOOT.caption(), "Auto Reboot  False ");
    open([&](AReboot& d) {
        ui.click(*d.Option1[1]);
        ui.pick(d.Combow, 3);
        ui.scroll(d.HScroll1, ScrollAction::Release, 90);
        ui.click(d.Check1);
        ui.closeWindow(d);
    });
    EXPECT_EQ(settings(), "[autoreboot]\r\nspan=1\r\nweek=3\r\nmonth=0\r\ntime=90\r\nenabled=1\r\nforce=0\r\n");
    EXPECT_EQ(f->labelAUTOREBOOT.caption(), "Auto Reboot   Every Wednesday  01:30");
    EXPECT_EQ(f->labelAUTOREBOOT.foreColor, forms::colour::Red);
    open([&](AReboot& d) {
        EXPECT_EQ(d.Option1[1]->value(), 1);
        EXPECT_TRUE(d.Combow.enabled());
        EXPECT_EQ(d.Combow.listIndex(), 3);
        EXPECT_EQ(d.labelTIMEh.caption() + ":" + d.labelTIMEm.caption(), "01:30");
        EXPECT_EQ(d.Check1.value(), 1);
        // A day typed instead of chosen is the list's day of that number.
        ui.click(*d.Option1[2]);
        ui.type(d.Combom, "15");
        ui.click(d.Command1);
    });
    EXPECT_NE(settings().find("month=14\r\n"), std::string::npos);
    EXPECT_EQ(f->labelAUTOREBOOT.caption(), "Auto Reboot   Every 15  01:30");
}

TEST_F(ARebootDialog, ADayTheListDoesNotHoldIsRefusedWhileTheMonthlyScheduleIsOn) {
    f = &start();
    open([&](AReboot& d) {
        ui.click(*d.Option1[2]);
        ui.click(d.Check1);
        std::size_t refused = 0;
        for (const char* typed : {"31", "abc", "0", ""}) {
            SCOPED_TRACE(typed);
            ui.type(d.Combom, typed);
            ui.click(d.Command1);
            ASSERT_EQ(ui.messageBoxes.size(), ++refused);
            EXPECT_NE(ui.messageBoxes.back().text.find("1 to 28"), std::string::npos) << ui.messageBoxes.back().text;
            EXPECT_TRUE(d.visible()) << "the dialog stays up";
        }
        ui.type(d.Combom, "abc");
        ui.closeWindow(d);
        EXPECT_EQ(ui.messageBoxes.size(), refused + 1) << "the close box too";
        ui.type(d.Combom, " 7 ");
        ui.click(d.Command1);
    });
    EXPECT_EQ(settings(), "[autoreboot]\r\nspan=2\r\nweek=0\r\nmonth=6\r\ntime=0\r\nenabled=1\r\nforce=0\r\n");
    EXPECT_EQ(f->labelAUTOREBOOT.caption(), "Auto Reboot   Every 7  00:00");

    // Switched off, or another span: the text is kept as the list's "none" and nothing is refused.
    open([&](AReboot& d) {
        ui.click(d.Check1);
        ui.type(d.Combom, "31");
        ui.click(d.Command1);
    });
    EXPECT_EQ(settings(), "[autoreboot]\r\nspan=2\r\nweek=0\r\nmonth=-1\r\ntime=0\r\nenabled=0\r\nforce=0\r\n");
    EXPECT_EQ(ui.messageBoxes.size(), 5u);
    EXPECT_EQ(f->labelAUTOREBOOT.caption(), "Auto Reboot  False ");
}

// A weekday the list cannot show (a hand-edited week) is no weekday: switched
// on, the weekly schedule would be saved with none and silently stay off.
TEST_F(ARebootDialog, AWeeklyScheduleSwitchedOnWithoutAWeekdayIsRefused) {
    stored("span=1\r\nweek=9\r\ntime=90\r\nenabled=1\r\n");
    f = &start();
    open([&](AReboot& d) {
        ASSERT_EQ(d.Combow.listIndex(), -1);
        ui.click(d.Check1);
        ui.click(d.Command1);
        ASSERT_EQ(ui.messageBoxes.size(), 1u) << "switched on, yet saved as a schedule that never fires";
        EXPECT_NE(ui.messageBoxes.back().text.find("weekday"), std::string::npos) << ui.messageBoxes.back().text;
        EXPECT_TRUE(d.visible()) << "the dialog stays up";
        ui.pick(d.Combow, 3);
        ui.click(d.Command1);
    });
    EXPECT_EQ(settings(), "[autoreboot]\r\nspan=1\r\nweek=3\r\ntime=90\r\nenabled=1\r\nmonth=0\r\nforce=0\r\n");
    EXPECT_EQ(f->labelAUTOREBOOT.foreColor, forms::colour::Red);
}

TEST_F(AutoReboot, AScheduleThatCannotFireShowsOffAndNeverFires) {
    for (const char* keys : {"span=2\r\nmonth=-1\r\n", "span=1e10\r\n", "span=3\r\n", "span=1\r\nweek=7\r\n",
                             "span=2\r\nmonth=28\r\n"}) {
        SCOPED_TRACE(keys);
        Machine m;
        m.windows2000WithBootDrive();
        m.sys.files.putFile(kSettings, std::string("[autoreboot]\r\n") + keys + "time=601\r\nenabled=1\r\n");
        Form1& form = m.start();
        EXPECT_EQ(form.labelAUTOREBOOT.caption(), "Auto Reboot  False ");
        EXPECT_EQ(form.labelAUTOREBOOT.foreColor, forms::colour::Black);
        int shown = 0;
        m.ui.whenShown("CountDown", [&] { ++shown; });
        m.ui.advance(3 * 60 * kSecond);
        EXPECT_EQ(shown, 0);
    }
}

TEST_F(ARebootDialog, HandEditedValuesOpenAsOffNeverAsAnotherSchedule) {
    struct Case {
        const char* keys;
        int option, week, month;
        const char* time;
    };
    const Case cases[] = {
        {"span=0\r\ntime=1500\r\nenabled=1\r\n", 0, 0, 0, "00:00"},
        {"span=1\r\nweek=9\r\ntime=90\r\nenabled=1\r\n", 1, -1, 0, "01:30"},
        {"span=2\r\nmonth=30\r\ntime=90\r\nenabled=1\r\n", 2, 0, -1, "01:30"},
        {"span=4\r\ntime=90\r\nenabled=1\r\n", 0, 0, 0, "01:30"},
        {"span=1e10\r\ntime=90\r\nenabled=1\r\n", 0, 0, 0, "01:30"},
        {"span=2\r\nmonth=-1\r\ntime=90\r\nenabled=1\r\n", 2, 0, -1, "01:30"}, // a day typed once
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keys);
        Machine m;
        m.windows2000WithBootDrive();
        m.sys.files.putFile(kSettings, std::string("[autoreboot]\r\n") + k.keys);
        Form1& form = m.start();
        EXPECT_EQ(form.labelAUTOREBOOT.caption(), "Auto Reboot  False ") << "the window and the dialog agree";
        m.ui.whenShown("AReboot", [&] {
            AReboot& d = *form.aReboot;
            EXPECT_EQ(d.Option1[static_cast<std::size_t>(k.option)]->value(), 1);
            EXPECT_EQ(d.Combow.listIndex(), k.week);
            EXPECT_EQ(d.Combom.listIndex(), k.month);
            EXPECT_EQ(d.labelTIMEh.caption() + ":" + d.labelTIMEm.caption(), k.time);
            EXPECT_EQ(d.Check1.value(), 0);
            m.ui.click(d.Command1);
        });
        m.ui.click(form.ar);
        EXPECT_EQ(form.labelAUTOREBOOT.caption(), "Auto Reboot  False ");
        EXPECT_NE(m.sys.files.contents(kSettings).value_or("").find("enabled=0"), std::string::npos);
    }
}

// A save that fails halfway puts back what the file held when OK was pressed,
// also after another program edited it while the dialog was up.
TEST(ARebootSave, AFailedWriteLeavesTheFileAsItWasJustBefore) {
    const std::string opened = "[autoreboot]\r\nspan=01\r\ntime=+600\r\nenabled=1\r\n[notes]\r\nkept=1\r\n";
    const std::string meanwhile = "[autoreboot]\r\nspan=01\r\ntime=+700\r\nenabled=1\r\n[notes]\r\nkept=1\r\n";
    const auto pressOK = [&](Machine& m, const std::function<void()>& arm) -> Form1& {
        m.windows2000WithBootDrive();
        m.sys.files.putFile(kSettings, opened);
        Form1& form = m.start();
        m.ui.whenShown("AReboot", [&] {
            AReboot& d = *form.aReboot;
            m.ui.click(*d.Option1[2]);
            m.ui.pick(d.Combom, 9);
            m.ui.click(d.Check2);
            m.sys.files.putFile(kSettings, meanwhile);
            arm();
            m.ui.click(d.Command1);
        });
        m.ui.click(form.ar);
        return form;
    };
    Machine clean;
    pressOK(clean, [&] { clean.sys.faults.record(); });
    clean.sys.faults.stop();
    std::vector<sim::FaultPlan::Step> writes;
    for (const auto& step : clean.sys.faults.steps())
        if (step.kind == sim::FaultPlan::Kind::Write) writes.push_back(step);
    ASSERT_EQ(writes.size(), 6u);
    for (std::size_t k = 1; k < writes.size(); ++k) {
        SCOPED_TRACE(k);
        Machine m;
        Form1& form = pressOK(m, [&] { m.sys.faults.fail(writes[k], 112); });
        EXPECT_TRUE(m.sys.faults.failed());
        EXPECT_EQ(m.sys.files.contents(kSettings), meanwhile);
        ASSERT_EQ(m.ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m.ui.messageBoxes[0].text, "Tarvic could not save the auto reboot schedule in " + m.app.ini.iniFile +
                                                 ". The schedule was left as it was.");
        EXPECT_EQ(form.labelAUTOREBOOT.caption(), "Auto Reboot   Every Sunday  11:40");
    }
}

TEST_F(ARebootDialog, TheScheduleLoadedBeforeTheDialogFiresWhileItIsOpen) {
    dueAtTenOhOne();
    f = &start();
    ui.advance(50 * kSecond);
    bool fired = false;
    ui.whenShown("CountDown", [&] { fired = true; });
    open([&](AReboot&) {});
    EXPECT_TRUE(fired);
    ASSERT_FALSE(sys.session.calls.empty());
    EXPECT_EQ(sys.session.calls.back(), "exitWindowsEx(2,0)");
}

} // namespace
