#include "tarvic/autoreboot/areboot.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "helpers/number_text.h"
#include "platform/number_text.h"
#include "tarvic/boot/bootini.h"
#include "tarvic/control_ids.h"

using forms::Kind;
using helpers::val;

namespace {

const char* const kSection = "autoreboot";
const char* const kTimeFont = "ＭＳ ゴシック";

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + platform::decimalText(n); }

} // namespace

tarvic::StoredSchedule readAutoReboot(ModuleIni& ini) {
    tarvic::StoredSchedule s;
    s.span = val(ini.iniRead(kSection, "span"));
    s.week = val(ini.iniRead(kSection, "week"));
    s.month = val(ini.iniRead(kSection, "month"));
    s.time = val(ini.iniRead(kSection, "time"));
    s.enabled = val(ini.iniRead(kSection, "enabled"));
    s.force = val(ini.iniRead(kSection, "force"));
    return s;
}

std::optional<tarvic::StoredSchedule> readAutoRebootChecked(App& app) {
    static const char* const keys[] = {"span", "week", "month", "time", "enabled", "force"};
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string texts[std::size(keys)];
        bool trusted = true;
        for (std::size_t k = 0; k < std::size(keys); ++k) {
            texts[k] = app.ini.iniRead(kSection, keys[k]);
            trusted = trusted && texts[k] != "no ent";
        }
        // The profile calls give "no ent" also for a file they could not open:
        // a key the file holds must not read as missing, or a monthly schedule
        // with its span unread would restart the machine every day.
        if (!trusted) {
            std::string bytes;
            std::uint32_t error = 0;
            if (!app.p.files.readFile(app.ini.iniFile, bytes, error)) {
                trusted = error == 2 || error == 3; // no settings file: nothing is stored
            } else {
                trusted = true;
                for (std::size_t k = 0; k < std::size(keys); ++k)
                    trusted = trusted && (texts[k] != "no ent" ||
                                          tarvic::profileValue(bytes, kSection, keys[k]) == "no ent");
            }
        }
        if (!trusted) continue;
        tarvic::StoredSchedule s;
        double* const fields[] = {&s.span, &s.week, &s.month, &s.time, &s.enabled, &s.force};
        for (std::size_t k = 0; k < std::size(keys); ++k) *fields[k] = val(texts[k]);
        return s;
    }
    return std::nullopt;
}

AReboot::AReboot(App& a)
    : forms::Window(a.tk, "AReboot", "Auto Reboot"), app(a),
      Frame1(add(ids::AReboot_Frame1, Kind::Frame, "Frame1", {0, 0, 2895, 1335}, "Span")),
      Option1{&add(ids::AReboot_Option1_0, Kind::OptionButton, "Option1(0)", {120, 240, 2415, 255}, "Every Day"),
              &add(ids::AReboot_Option1_1, Kind::OptionButton, "Option1(1)", {120, 600, 2415, 255}, "Every Week"),
              &add(ids::AReboot_Option1_2, Kind::OptionButton, "Option1(2)", {120, 960, 2415, 255}, "Every Month")},
      Combow(add(ids::AReboot_Combow, Kind::DropDownList, "Combow", {1560, 600, 1215, 300})),
      Combom(add(ids::AReboot_Combom, Kind::EditCombo, "Combom", {1560, 960, 1215, 300})),
      Frame2(add(ids::AReboot_Frame2, Kind::Frame, "Frame2", {3000, 0, 2895, 1335}, "Time")),
      labelTIMEh(add(ids::AReboot_labelTIMEh, Kind::Label, "labelTIMEh", {240, 360, 450, 300}, "00")),
      Label1(add(ids::AReboot_Label1, Kind::Label, "Label1", {720, 360, 210, 300}, ":")),
      labelTIMEm(add(ids::AReboot_labelTIMEm, Kind::Label, "labelTIMEm", {960, 360, 450, 300}, "00")),
      Label2{&add(ids::AReboot_Label2_0, Kind::Label, "Label2(0)", {300, 720, 255, 255}, "0"),
             &add(ids::AReboot_Label2_1, Kind::Label, "Label2(1)", {840, 720, 255, 255}, "6"),
             &add(ids::AReboot_Label2_2, Kind::Label, "Label2(2)", {1380, 720, 255, 255}, "12"),
             &add(ids::AReboot_Label2_3, Kind::Label, "Label2(3)", {1920, 720, 255, 255}, "18"),
             &add(ids::AReboot_Label2_4, Kind::Label, "Label2(4)", {2460, 720, 255, 255}, "24")},
      HScroll1(add(ids::AReboot_HScroll1, Kind::HScrollBar, "HScroll1", {60, 960, 2775, 255})),
      Check1(add(ids::AReboot_Check1, Kind::CheckBox, "Check1", {120, 1440, 2055, 375}, "Auto Reboot  Enabled")),
      Check2(add(ids::AReboot_Check2, Kind::CheckBox, "Check2", {2400, 1440, 1575, 375}, "ShutDownForce")),
      Command1(add(ids::AReboot_Command1, Kind::Button, "Command1", {4440, 1440, 1455, 375}, "OK")) {
    clientWidth = 5967;
    clientHeight = 1872;
    sizable = true;

    for (auto* c : Option1) c->container = &Frame1;
    Combow.container = &Frame1;
    Combom.container = &Frame1;
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        Combow.addItem(day);
    for (auto* c : {&labelTIMEh, &Label1, &labelTIMEm}) {
        c->container = &Frame2;
        c->centred = true;
        c->bold = true;
        c->fontName = kTimeFont;
        c->fontSize = 12;
    }
    for (auto* c : Label2) c->container = &Frame2;
    HScroll1.container = &Frame2;
    HScroll1.scrollMin = 0;
    HScroll1.scrollMax = 1439;
    HScroll1.smallChange = 1;
    HScroll1.largeChange = 30;

    onCloseRequest = [this] { Form_Unload(); };
    for (int i = 0; i < 3; ++i) Option1[static_cast<std::size_t>(i)]->onClick = [this, i] { Option1_Click(i); };
    HScroll1.onChange = [this] { HScroll1_Change(); };
    Check1.onClick = [this] { Check1_Click(); };
    Command1.onClick = [this] { Command1_Click(); };
}

void AReboot::Form_Load() {
    load();
    Combom.clear();
    for (int day = 1; day <= 28; ++day) Combom.addItem(platform::decimalText(day));
    // What the dialog shows, OK saves: never a schedule made of keys that could not be read.
    const std::optional<tarvic::StoredSchedule> stored = readAutoRebootChecked(app);
    unreadable = !stored;
    const tarvic::DialogSchedule d = tarvic::dialogSchedule(stored.value_or(tarvic::StoredSchedule{}));
    Option1[static_cast<std::size_t>(d.span)]->setValue(1);
    Combow.setListIndex(d.week);
    Combom.setListIndex(d.month);
    HScroll1.setValue(d.time);
    Check1.setValue(d.enabled);
    Check2.setValue(d.force);
    Check2.setEnabled(Check1.value() != 0);
}

void AReboot::Form_Unload() {
    int span = 0;
    for (int i = 0; i < 3; ++i)
        if (Option1[static_cast<std::size_t>(i)]->value() != 0) span = i;
    const int month = Combom.listIndex() >= 0 ? Combom.listIndex() : tarvic::dayOfMonthIndex(Combom.text());
    // A monthly schedule switched on without a day it can restart on would be shown off and never fire.
    if (span == 2 && Check1.value() != 0 && month < 0) {
        app.tk.messageBox(this,
                          (Combom.text().empty() ? std::string("No day of the month is chosen")
                                                 : "\"" + Combom.text() + "\" is not a day Tarvic can restart on") +
                              ". Choose a day from 1 to 28 in the list: every month has those.",
                          kTitle, forms::MB_ICONWARNING_);
        Combom.setFocus();
        return;
    }
    // A weekday the list cannot show (a hand edit) is none: saved on, the schedule would stay off unseen.
    if (span == 1 && Check1.value() != 0 && Combow.listIndex() < 0) {
        app.tk.messageBox(this, "No weekday is chosen. Choose the weekday to restart on in the list.", kTitle,
                          forms::MB_ICONWARNING_);
        Combow.setFocus();
        return;
    }
    struct {
        const char* key;
        int value;
        std::string was;
        bool missing;
    } keys[] = {{"span", span, {}, false},
                {"week", Combow.listIndex(), {}, false},
                {"month", month, {}, false},
                {"time", HScroll1.value(), {}, false},
                {"enabled", Check1.value(), {}, false},
                {"force", Check2.value(), {}, false}};
    // The whole text tells a missing key from a read that failed, which the profile calls do not.
    std::string text;
    std::uint32_t error = 0;
    const bool read = app.p.files.readFile(app.ini.iniFile, text, error) || error == 2 || error == 3;
    if (!read) text.clear();
    // The text as it stands now, not as loaded: another program may have changed it meanwhile.
    for (auto& k : keys) {
        k.was = app.ini.iniRead(kSection, k.key);
        k.missing = k.was == "no ent" && read && !tarvic::settingsTextMayHoldKey(text, k.key);
    }
    // All six or none: half a schedule could restart the machine when nobody asked.
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        if (app.ini.iniWrite(kSection, keys[k].key, platform::decimalText(keys[k].value))) continue;
        bool undone = true;
        for (std::size_t j = k; j-- > 0;) {
            const auto& old = keys[j];
            // A value that could not be read cannot be put back, and is not removed either.
            undone = (old.was != "no ent" ? app.ini.iniWrite(kSection, old.key, old.was)
                                          : old.missing && app.ini.iniRemove(kSection, old.key)) &&
                     undone;
        }
        app.tk.messageBox(this,
                          "Tarvic could not save the auto reboot schedule in " + app.ini.iniFile +
                              (undone ? ". The schedule was left as it was."
                                      : ", nor put the old one back. The main window shows the schedule now stored."),
                          kTitle, forms::MB_ICONERROR_);
        break;
    }
    unload();
}

void AReboot::Option1_Click(int index) {
    Combow.setEnabled(index == 1);
    Combom.setEnabled(index == 2);
}

void AReboot::HScroll1_Change() {
    labelTIMEh.setCaption(twoDigits(HScroll1.value() / 60));
    labelTIMEm.setCaption(twoDigits(HScroll1.value() % 60));
}

void AReboot::Check1_Click() { Check2.setEnabled(Check1.value() != 0); }

void AReboot::Command1_Click() { Form_Unload(); }
