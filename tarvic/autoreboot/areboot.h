#pragma once
#include <array>
#include <optional>

#include "tarvic/app.h"
#include "tarvic/autoreboot/schedule.h"

// The auto reboot settings dialog; it saves whenever it closes.
class AReboot : public forms::Window {
public:
    explicit AReboot(App& app);

    App& app;
    forms::Control& Frame1;
    std::array<forms::Control*, 3> Option1;
    forms::Control& Combow;
    forms::Control& Combom;
    forms::Control& Frame2;
    forms::Control& labelTIMEh;
    forms::Control& Label1;
    forms::Control& labelTIMEm;
    std::array<forms::Control*, 5> Label2;
    forms::Control& HScroll1;
    forms::Control& Check1;
    forms::Control& Check2;
    forms::Control& Command1;
    // Form_Load could not read the stored schedule: the dialog is not to be shown.
    bool unreadable = false;

    // Events, in the window's event order.
    void Form_Load();
    void Form_Unload();
    void Option1_Click(int index);
    void HScroll1_Change();
    void Check1_Click();
    void Command1_Click();
};

// Section "autoreboot" of the settings file, each key read as a number.
tarvic::StoredSchedule readAutoReboot(ModuleIni& ini);
// The same, or nullopt when a key the file holds could not be read, twice.
std::optional<tarvic::StoredSchedule> readAutoRebootChecked(App& app);
