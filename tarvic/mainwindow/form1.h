#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tarvic/app.h"
#include "tarvic/autoreboot/schedule.h"

class AReboot;
class CountDown;
class Rpop;
class bootdrv;

// The main window: boot entries, boot wait, profiles, the shutdown timer.
class Form1 : public forms::Window {
public:
    explicit Form1(App& app);
    ~Form1() override;

    App& app;

    forms::Control& Label5;
    forms::Control& VerLabel;
    forms::Control& Label7;
    forms::Control& Label2;
    forms::Control& Combo1;
    forms::Control& btdrv;
    forms::Control& Text1;
    std::array<forms::Control*, 2> Command2;
    forms::Control& Label6;
    forms::Control& Label4;
    forms::Control& profilecombo;
    forms::Control& Userwait;
    forms::Control& Label3;
    forms::Control& Combo2;
    std::array<forms::Control*, 4> Command1;
    forms::Control& Frame1;
    forms::Control& Label8;
    forms::Control& lestLabel;
    forms::Control& Label9;
    forms::Control& offtimeLabel;
    forms::Control& Command3;
    forms::Control& Check1;
    forms::Control& labelAUTOREBOOT;
    forms::Control& labelnow;
    forms::Control& Line2;
    forms::Control& Line1;
    forms::Control& profilelist;
    forms::Control& Timev;
    forms::Control& labellest;
    forms::Control& Label1;
    forms::Control& Timer1;
    forms::Control& Timer2;
    forms::Control& Timer3;
    forms::Control& fl;
    forms::Control& ed;
    forms::Control& op;
    forms::Control& strtup;
    forms::Control& ar;
    forms::Control& hp;
    forms::Control& hlp;
    forms::Control& abt;
    forms::Control& Tray1;

    // Boot configuration as last read.
    std::string bootIni;
    std::vector<std::string> osLine, osPath, osName;
    bool spinDown = false;
    // An action button is writing boot.ini and the profiles.
    bool writingDefaults = false;
    // A duration counts down on the tick, which no clock change moves: the
    // tick it ends at, and the Timev tag written with it (none for a time of day).
    std::int64_t delayEndTick = 0;
    std::string delayEndTag;
    // Message boxes shown about boot.ini and the profiles; one action tells one failure.
    int failuresTold = 0;
    // Userwait's text for the stored profile wait, as the last reading showed
    // it, and whether that reading is putting it there now.
    std::string storedWaitText;
    bool showingStoredWait = false;
    // The countdown dialog while one is up (single instance).
    std::unique_ptr<CountDown> countDown;
    // The boot drive dialog while it is up.
    std::unique_ptr<bootdrv> bootDrive;
    // The auto reboot schedule as last loaded, and the dialog that edits it.
    tarvic::AutoRebootSchedule AutoRebootSchedule;
    std::unique_ptr<AReboot> aReboot;
    // Scheduled minutes (local seconds / 60) already fired, cancelled or passed over: each comes once.
    std::set<std::int64_t> autoRebootMinutes;
    // The tray's popup, loaded afresh for each display.
    std::unique_ptr<Rpop> rpop;

    // Events, in the order of the window's event table.
    void Form_Load();
    void Form_Unload();
    void ed_Click();
    void Command2_MouseDown(int index);
    void Command2_MouseUp(int index);
    void Timer1_Timer();
    void btdrv_Click();
    void Combo1_Click();
    void Userwait_Change();
    void Combo2_Change();
    void Command1_Click(int index);
    void Command3_Click();
    void Timer2_Timer();
    void Timer3_Timer();
    void ar_Click();

    // The auto reboot schedule from the settings file, and its summary (tarvic/autoreboot).
    void LDautoreboot();
    // A countdown dialog is up, from whichever caller.
    bool countDownUp() const;
    void Check1_Click();
    void Tray1_TrayButton(int button);
    void Tray1_TrayRestore();
    void strtup_Click();
    // Help, homepage and About (tarvic/launch/launch.cpp).
    void hlp_Click();
    void VerLabel_Click();
    void abt_Click();

    // Boot configuration (tarvic/boot/form1_boot.cpp).
    enum class SetosResult { Written, NothingToWrite, Failed };
    void locateBootDrive(std::string& root);
    // Fills the entries and Combo1 from fname; when it cannot be read they stay
    // as they were (false), and the reason is told when tellFailure.
    bool getOS(const std::string& fname, bool tellFailure = true);
    void readBootWait();
    // "timeout" of the boot.ini in use now, "no ent" when it has none.
    std::string fileBootWait();
    // The boot wait setos writes: none while Text1 shows that the file has none.
    std::optional<std::string> chosenBootWait() const;
    // An empty Text1 over a file without a wait goes back to showing "no ent".
    void keepNoBootWait();
    SetosResult setos(int bos);
    std::string selectboot();
    // "default" or "timeout" of [boot loader] from fname, whose bytes are text.
    std::string bootLoaderKey(const std::string& fname, const std::string& text, const std::string& key);
    // Tells the user a write failed, after stopping any pending exit.
    void writeFailed(const std::string& message);
    // One message box about boot.ini or the profiles.
    void tellUser(const std::string& message, unsigned icon);

    // Hardware profiles (tarvic/profiles/form1_profiles.cpp).
    enum class SetprfResult { Written, NothingToWrite, Failed };
    void Get_Prof();
    // alsoWritten: what the same action already wrote, told with a failure.
    SetprfResult setprf(int aa, const std::string& alsoWritten = "");

    // Writes the target moment into Timev, with its day when that is not today.
    void showTarget(std::int64_t target, std::int64_t now);
    // Opens the countdown dialog; modal from the timer, modeless from the
    // command line.
    CountDown& loadCountDown();
    // Puts the window back after a countdown was stopped.
    void countdownStopped();
};

// The settings file for a program directory and window title; Windows does
// not mind the letter case of its extension.
std::string settingsFileName(const std::string& appDir, const std::string& title);
