// Form1's side of the auto reboot: the schedule, the clock and the firing.
#include <string>

#include "helpers/civil_time.h"
#include "platform/number_text.h"
#include "tarvic/autoreboot/areboot.h"
#include "tarvic/mainwindow/countdown.h"
#include "tarvic/mainwindow/form1.h"
#include "tarvic/mainwindow/moments.h"

void Form1::LDautoreboot() {
    const std::optional<tarvic::StoredSchedule> stored = readAutoRebootChecked(app);
    // Half a schedule read is no schedule: it stays off rather than fire as another.
    AutoRebootSchedule = tarvic::autoRebootSchedule(stored.value_or(tarvic::StoredSchedule{}),
                                                    [this](int weekday) { return app.p.locale.weekdayName(weekday); });
    labelAUTOREBOOT.setCaption(tarvic::autoRebootSummary(AutoRebootSchedule));
    labelAUTOREBOOT.setForeColor(tarvic::autoRebootColour(AutoRebootSchedule));
    if (!stored)
        app.tk.messageBox(this,
                          "Tarvic could not read the auto reboot schedule in " + app.ini.iniFile +
                              ". Auto reboot is off until Tarvic reads it again, when it starts or its settings close.",
                          kTitle, forms::MB_ICONWARNING_);
}

bool Form1::countDownUp() const { return countDown && countDown->loaded(); }

void Form1::Timer3_Timer() {
    const std::int64_t now = nowSeconds(app.p);
    const platform::CivilTime t = helpers::civilFromSeconds(now);
    labelnow.setCaption(app.p.locale.formatDateTime(t));
    if (!tarvic::autoRebootDue(AutoRebootSchedule, t)) return;
    // Not halfway through an action button's writes; a later tick of the minute's first seconds fires.
    if (writingDefaults) return;
    // A clock set back, or a late tick, must not bring a minute round twice; a cancel is final.
    if (!autoRebootMinutes.insert(now / 60 - (now % 60 < 0 ? 1 : 0)).second) return;
    // The countdown already up decides; this minute is not queued behind it.
    if (countDownUp()) return;
    CountDown& dialog = loadCountDown();
    dialog.setCaption(kTitle);
    dialog.tag = platform::decimalText(tarvic::autoRebootMode(AutoRebootSchedule));
    hide();
    dialog.showModal(this);
    if (app.tk.ended()) return;
    app.tk.doEvents();
    app.p.system.sleep(3000);
    show();
}

void Form1::ar_Click() {
    aReboot = std::make_unique<AReboot>(app);
    AReboot& dialog = *aReboot;
    dialog.Form_Load();
    if (dialog.unreadable) {
        app.tk.messageBox(this,
                          "Tarvic could not read the auto reboot schedule in " + app.ini.iniFile +
                              ". Nothing was changed; try again when no other program holds the file.",
                          kTitle, forms::MB_ICONERROR_);
        aReboot.reset();
        return;
    }
    // Centred on the main window.
    dialog.setLeft(left() + (width() - dialog.width()) / 2);
    dialog.setTop(top() + (height() - dialog.height()) / 2);
    dialog.showModal(this);
    if (app.tk.ended()) return;
    aReboot.reset();
    LDautoreboot();
}
