// The delay chooser, the action buttons and the once-a-second count of Form1.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "helpers/civil_time.h"
#include "helpers/file_exists.h"
#include "helpers/number_text.h"
#include "platform/number_text.h"
#include "tarvic/exit/ext_win.h"
#include "tarvic/mainwindow/countdown.h"
#include "tarvic/mainwindow/delay.h"
#include "tarvic/mainwindow/form1.h"
#include "tarvic/mainwindow/moments.h"

using helpers::numberText;
using helpers::val;

void Form1::Combo2_Change() {
    const std::int64_t nowMs = app.p.clock.localNowMs();
    const auto tick = static_cast<std::int64_t>(app.p.clock.tickMs());
    const tarvic::Delay delay = tarvic::readDelay(Combo2.text());
    const std::int64_t now = helpers::secondsFromMs(nowMs);
    const std::int64_t target = tarvic::targetMoment(now, delay);
    showTarget(target, now);
    // Counted from the clock's reading, so that the ticks show what the clock would.
    delayEndTick = tick + helpers::msFromSeconds(target) - nowMs;
    delayEndTag = delay.atClockTime ? "" : Timev.tag;
}

void Form1::showTarget(std::int64_t target, std::int64_t now) {
    const platform::CivilTime t = helpers::civilFromSeconds(target);
    Timev.setCaption(app.p.locale.formatTime(t));
    Timev.tag = helpers::momentText(t);
    const std::int64_t days = tarvic::daysAhead(now, target);
    const std::string day = app.p.locale.weekdayName(helpers::weekday(target)) + " " + app.p.locale.formatDateTime(t);
    Timev.setTooltip(days == 0 ? "" : days == 1 ? "Tomorrow, " + day : day);
}

void Form1::Command1_Click(int index) {
    // A file without a wait keeps having none unless the user types one.
    keepNoBootWait();
    if (chosenBootWait()) Text1.setText(numberText(val(Text1.text())));
    if (index == 3) {
        Form_Unload();
        return;
    }
    // A press that setos's pending events or a message box's loop run inside
    // this one must not end the guard early.
    const bool alreadyWriting = writingDefaults;
    writingDefaults = true;
    const int toldBefore = failuresTold;
    const int chosen = Combo1.listIndex();
    const bool inList = chosen >= 0 && static_cast<std::size_t>(chosen) < osLine.size();
    // Only where there is no boot.ini at all is a press without an entry more
    // than a restart into a default nobody chose.
    if (!inList && (Combo1.listCount() > 0 || fileExists(app.p.files, bootIni))) {
        tellUser(Combo1.listCount() > 0
                     ? "Choose the boot entry to make the default first. Nothing was changed."
                     : kTitle + (" has no boot entry of " + bootIni + " to make the default. Nothing was changed."),
                 forms::MB_ICONERROR_);
        writingDefaults = alreadyWriting;
        return;
    }
    const std::string chosenLine = inList ? osLine[static_cast<std::size_t>(chosen)] : "";
    const std::string chosenName = inList ? osName[static_cast<std::size_t>(chosen)] : "";
    const SetosResult written = setos(chosen);
    // Told with a profile failure, so that it does not read as if nothing had changed.
    const std::string bootWritten =
        written == SetosResult::Written
            ? " " + app.p.system.ansiToUtf8(chosenName) + " is now the default boot entry in " + bootIni + "."
            : "";
    // A failed boot.ini write has told the user that nothing changed.
    const SetprfResult profileWritten = written == SetosResult::Failed
                                            ? SetprfResult::NothingToWrite
                                            : setprf(profilecombo.listIndex(), bootWritten);
    // A failed write has been reported; restarting into the old default as if
    // the new one were set would be worse than not restarting.
    if ((index == 1 || index == 2) && written != SetosResult::Failed && profileWritten != SetprfResult::Failed) {
        Timer2.setTimerEnabled(true);
        Timer2.tag = platform::decimalText(index == 1 ? kReboot : kPowerOff | kShutDown);
        Label9.setCaption(index == 1 ? "Reboot at" : "Pow Off at");
        Frame1.setVisible(true);
        setState(forms::WindowState::Minimized);
    }
    Combo2_Change();
    profilecombo.clear();
    profilelist.clear();
    // A file that cannot be read now leaves the list as shown; a press tells one failure.
    getOS(bootIni, failuresTold == toldBefore);
    // The profile read cannot match every path (a blank before "=", more than
    // 255 characters), so the entry just made the default is found by its line.
    if (written == SetosResult::Written) {
        const auto it = std::find(osLine.begin(), osLine.end(), chosenLine);
        const int i = static_cast<int>(it - osLine.begin());
        if (it != osLine.end() && Combo1.listIndex() != i) Combo1.setListIndex(i);
    }
    Get_Prof();
    Combo1_Click();
    writingDefaults = alreadyWriting;
}

void Form1::Command3_Click() {
    Timer2.setTimerEnabled(false);
    Frame1.setVisible(false);
}

void Form1::Timer2_Timer() {
    // The events setos lets run, or a message box's loop, must not start the
    // countdown halfway through an action, which moves the target when done.
    if (writingDefaults) return;
    const auto kept = helpers::parseMomentText(Timev.tag);
    const std::int64_t now = nowSeconds(app.p);
    // An unreadable target counts as due: a pending action is never dropped.
    std::int64_t target = kept ? helpers::secondsFromCivil(*kept) : now;
    std::int64_t r = target - now;
    const bool duration = !delayEndTag.empty() && delayEndTag == Timev.tag;
    if (duration) {
        r = tarvic::secondsLeft(delayEndTick, static_cast<std::int64_t>(app.p.clock.tickMs()));
        // After a clock change the same time left ends at another time on the clock.
        const std::int64_t end = helpers::addSeconds(now, r);
        if (std::abs(target - end) > 1) target = end;
    }
    if (kept) {
        // Also keeps the day right once midnight has passed.
        showTarget(target, now);
        if (duration) delayEndTag = Timev.tag;
    }
    const std::string rest = tarvic::remainingText(r);
    if (tarvic::countdownStarts(r)) {
        // One countdown at a time: the one already up stops this timer if it is cancelled.
        if (countDownUp()) return;
        app.p.system.beep();
        Timer2.setTimerEnabled(false);
        CountDown& dialog = loadCountDown();
        dialog.setCaption(kTitle);
        dialog.tag = Timer2.tag;
        hide();
        dialog.showModal(this);
        if (app.tk.ended()) return;
        show();
    } else {
        setCaption(state() == forms::WindowState::Minimized ? rest : std::string(kTitle) + " " + rest);
    }
    offtimeLabel.setCaption(Timev.caption());
    offtimeLabel.setTooltip(Timev.tooltip());
    lestLabel.setCaption(rest);
}

CountDown& Form1::loadCountDown() {
    if (countDown && countDown->loaded()) countDown->unload();
    countDown = std::make_unique<CountDown>(app, *this);
    countDown->Form_Load();
    return *countDown;
}

void Form1::countdownStopped() {
    setState(forms::WindowState::Normal);
    Timer2.setTimerEnabled(false);
    Combo2_Change();
    setCaption(kTitle);
}
