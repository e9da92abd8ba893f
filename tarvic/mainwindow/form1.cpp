/*
 * Builds the main window and wires its events. The constructor creates every control with add()
 * and binds each reference member, then sets the design state the add() arguments do not carry and
 * routes each event to its Form1 handler. Form_Load fills the window in a fixed order: the
 * settings file name, the boot drive and boot.ini entries, the profiles, the shutdown target and
 * the auto reboot schedule. Form_Unload saves the window position and tray choice, then ends the
 * program. The spin buttons and Timer1 step Text1 once on press and then every 200 ms until
 * release.
 */
#include "tarvic/mainwindow/form1.h"

#include "helpers/file_exists.h"
#include "helpers/homepage.h"
#include "helpers/number_text.h"
#include "platform/forms/colours.h"
#include "platform/number_text.h"
#include "tarvic/autoreboot/areboot.h"
#include "tarvic/boot/bootdrv.h"
#include "tarvic/mainwindow/moments.h"
#include "tarvic/control_ids.h"
#include "tarvic/mainwindow/countdown.h"
#include "tarvic/resource_ids.h"
#include "tarvic/tray/rpop.h"

using forms::Kind;
using helpers::numberText;
using helpers::intVal;
using helpers::val;

namespace {

// Heights shared by labels, drop-down combos and text boxes.
constexpr int kLabelHeight = 240;
constexpr int kComboHeight = 315;
constexpr int kTextHeight = 285;
// Value holders sit below the client area, where they are never seen.
constexpr int kHidden = 2600;

} // namespace

// No separator is added, so appDir must already end with one: "C:\\Tarvic\\" and "Tarvic" give
// "C:\\Tarvic\\Tarvic.INI".
std::string settingsFileName(const std::string& appDir, const std::string& title) {
    return appDir + title + ".INI";
}

// The reference members are bound in declaration order, so this list must stay in the same order
// as the header. Controls later moved into Frame1 have positions inside the frame, not the window.
Form1::Form1(App& a)
    : forms::Window(a.tk, "Form1", kTitle), app(a),
      Label5(add(ids::Label5, Kind::Label, "Label5", {120, 135, 1695, kLabelHeight}, "Default Boot OS")),
      VerLabel(add(ids::VerLabel, Kind::Label, "VerLabel", {1920, 120, 1935, kLabelHeight}, "   Version")),
      Label7(add(ids::Label7, Kind::Label, "Label7", {3960, 120, 960, kLabelHeight}, "Boot Drive")),
      Label2(add(ids::Label2, Kind::Label, "Label2", {4920, 120, 1020, kLabelHeight}, "Boot wait")),
      Combo1(add(ids::Combo1, Kind::DropDownList, "Combo1", {120, 360, 3615, kComboHeight})),
      btdrv(add(ids::btdrv, Kind::Label, "btdrv", {4080, 360, 495, kTextHeight}, "C:\\")),
      Text1(add(ids::Text1, Kind::TextBox, "Text1", {4920, 360, 375, kTextHeight})),
      Command2{&add(ids::Command2_0, Kind::Button, "Command2(0)", {5295, 360, 255, 255}, "+"),
               &add(ids::Command2_1, Kind::Button, "Command2(1)", {5535, 360, 255, 255}, "-")},
      Label6(add(ids::Label6, Kind::Label, "Label6", {120, 840, 1695, kLabelHeight}, "Default Profile")),
      Label4(add(ids::Label4, Kind::Label, "Label4", {2640, 870, 1215, kLabelHeight}, "Profiles Wait")),
      profilecombo(add(ids::profilecombo, Kind::DropDownList, "profilecombo", {120, 1080, 3015, kComboHeight})),
      Userwait(add(ids::Userwait, Kind::TextBox, "Userwait", {3240, 1080, 375, kTextHeight})),
      Label3(add(ids::Label3, Kind::Label, "Label3", {3960, 1095, 960, kLabelHeight}, "RestartWait")),
      Combo2(add(ids::Combo2, Kind::EditCombo, "Combo2", {4920, 1035, 855, kComboHeight})),
      Command1{&add(ids::Command1_0, Kind::Button, "Command1(0)", {120, 1560, 1095, 320}, "Set default"),
               &add(ids::Command1_1, Kind::Button, "Command1(1)", {1320, 1560, 1095, 320}, "And reboot"),
               &add(ids::Command1_2, Kind::Button, "Command1(2)", {2520, 1560, 1095, 320}, "And pow off"),
               &add(ids::Command1_3, Kind::Button, "Command1(3)", {3720, 1560, 1095, 320}, "End")},
      Frame1(add(ids::Frame1, Kind::Frame, "Frame1", {0, 1440, 3615, 480}, "REST TIME")),
      Label8(add(ids::Label8, Kind::Label, "Label8", {120, 195, 375, kLabelHeight}, "Rest")),
      lestLabel(add(ids::lestLabel, Kind::Label, "lestLabel", {495, 195, 780, kLabelHeight}, "10:22:22")),
      Label9(add(ids::Label9, Kind::Label, "Label9", {1290, 195, 840, kLabelHeight}, "Pow Off at")),
      offtimeLabel(add(ids::offtimeLabel, Kind::Label, "offtimeLabel", {2130, 195, 1095, kLabelHeight})),
      Command3(add(ids::Command3, Kind::Button, "Command3", {3255, 165, 255, 255}, "X")),
      Check1(add(ids::Check1, Kind::CheckBox, "Check1", {4920, 1485, 915, 435}, "Show in taskbar")),
      labelAUTOREBOOT(add(ids::labelAUTOREBOOT, Kind::Label, "labelAUTOREBOOT", {0, 1920, 3135, kLabelHeight})),
      labelnow(add(ids::labelnow, Kind::Label, "labelnow", {3170, 1920, 2775, kLabelHeight})),
      Line2(add(ids::Line2, Kind::Line, "Line2", {120, 0, 5640, 15})),
      Line1(add(ids::Line1, Kind::Line, "Line1", {120, 15, 5640, 15})),
      profilelist(add(ids::profilelist, Kind::HiddenList, "profilelist", {0, kHidden, 1215, kComboHeight})),
      Timev(add(ids::Timev, Kind::Label, "Timev", {1320, kHidden, 1215, kLabelHeight})),
      labellest(add(ids::labellest, Kind::Label, "labellest", {2640, kHidden, 1215, kLabelHeight})),
      Label1(add(ids::Label1, Kind::Label, "Label1", {3960, kHidden, 1215, kLabelHeight})),
      Timer1(add(ids::Timer1, Kind::Timer, "Timer1", {})),
      Timer2(add(ids::Timer2, Kind::Timer, "Timer2", {})),
      Timer3(add(ids::Timer3, Kind::Timer, "Timer3", {})),
      fl(add(ids::fl, Kind::MenuTop, "fl", {}, "File")),
      ed(add(ids::ed, Kind::MenuItem, "ed", {}, "END")),
      op(add(ids::op, Kind::MenuTop, "op", {}, "Option")),
      strtup(add(ids::strtup, Kind::MenuItem, "strtup", {}, "StartUp")),
      ar(add(ids::ar, Kind::MenuItem, "ar", {}, "AutoReboot")),
      hp(add(ids::hp, Kind::MenuTop, "hp", {}, "Help")),
      hlp(add(ids::hlp, Kind::MenuItem, "hlp", {}, "Help")),
      abt(add(ids::abt, Kind::MenuItem, "abt", {}, "About")),
      Tray1(add(ids::Tray1, Kind::TrayIcon, "Tray1", {}, kTitle)) {
    clientWidth = 5967;
    clientHeight = 2158;
    iconId = IDI_TARVIC;

    // Design state the constructor arguments do not carry.
    VerLabel.foreColor = forms::colour::Grey;
    VerLabel.setTooltip("Get NewVersion(Go Homepage)");
    VerLabel.tag = kHomepage;
    VerLabel.handCursor = true;
    Label7.setTooltip("起動選択待機時間");
    Label2.setTooltip("起動選択待機時間");
    btdrv.border = true;
    btdrv.centred = true;
    Text1.setText("10");
    Text1.setTooltip("起動選択待機時間");
    for (auto* b : Command2) b->setTooltip("起動選択待機時間");
    Label6.setTooltip("デフォルトプロファイル");
    Label4.setTooltip("プロファイル選択待機時間");
    profilecombo.setTooltip("デフォルトプロファイル");
    Userwait.setTooltip("プロファイル選択待機時間");
    Label3.foreColor = forms::colour::Blue;
    Label3.setTooltip("シャットダウンタイマー");
    Combo2.foreColor = forms::colour::Blue;
    Combo2.setTooltip("シャットダウンタイマー");
    // The item texts are what readDelay parses on Combo2_Change; the item data holds the same
    // delay in seconds.
    const std::pair<const char*, long> delays[] = {{"Now", 0},    {"60s", 60},    {"10m", 600},
                                                   {"1h", 3600},  {"5h", 18000}, {"10h", 36000}};
    for (const auto& [text, seconds] : delays) Combo2.addItem(text, seconds);
    Combo2.setText("Now");
    const char* const tips[] = {"標準の起動ＯＳに設定します。", "標準の設定を変更し再起動。",
                                "標準の設定を変更し電源断。", "終了"};
    // There are four tips, one for each of the four Command1 buttons.
    for (std::size_t i = 0; i < Command1.size(); ++i) Command1[i]->setTooltip(tips[i]);
    Frame1.setVisible(false);
    // Frame1 stays hidden until a reboot or power-off press in Command1_Click shows it with its
    // children.
    for (auto* c : {&Label8, &lestLabel, &Label9, &offtimeLabel, &Command3}) c->container = &Frame1;
    Command3.setTooltip("Cancel");
    Check1.setTooltip("タスクトレイに表示");
    for (auto* c : {&labelAUTOREBOOT, &labelnow}) {
        c->border = true;
        c->centred = true;
    }
    // These hold values only: Timev carries the target moment in its caption and tag, and
    // profilelist carries the profile keys.
    for (auto* c : {&profilelist, &Timev, &labellest, &Label1}) c->setVisible(false);
    ed.container = &fl;
    strtup.container = &op;
    ar.container = &op;
    hlp.container = &hp;
    abt.container = &hp;
    Tray1.setVisible(false); // not in the tray at start
    // Timer1 repeats the spin step while a Command2 button is held; Timer2 counts down once a
    // second after a reboot or power-off press; Timer3 runs from the start.
    Timer1.setInterval(200);
    Timer1.setTimerEnabled(false);
    Timer2.setInterval(1000);
    Timer2.setTimerEnabled(false);
    Timer3.setInterval(1000);
    Timer3.setTimerEnabled(true);

    // One handler per event.
    onCloseRequest = [this] { Form_Unload(); };
    // A log off or shutdown that Tarvic did not start still saves what the unload saves.
    onSessionEnd = [this] { Form_Unload(); };
    ed.onClick = [this] { ed_Click(); };
    for (int i = 0; i < 2; ++i) {
        // Each lambda captures i by value, so index 0 is the "+" button and 1 is the "-" button.
        Command2[static_cast<std::size_t>(i)]->onMouseDown = [this, i](forms::MouseButton) { Command2_MouseDown(i); };
        Command2[static_cast<std::size_t>(i)]->onMouseUp = [this, i](forms::MouseButton) { Command2_MouseUp(i); };
    }
    Timer1.onTimer = [this] { Timer1_Timer(); };
    btdrv.onClick = [this] { btdrv_Click(); };
    Combo1.onClick = [this] { Combo1_Click(); };
    Userwait.onChange = [this] { Userwait_Change(); };
    Combo2.onChange = [this] { Combo2_Change(); };
    // Both typing and picking from the list recompute the target.
    Combo2.onClick = [this] { Combo2_Change(); };
    // Indexes 0 to 3 are Set default, And reboot, And pow off and End.
    for (int i = 0; i < 4; ++i) Command1[static_cast<std::size_t>(i)]->onClick = [this, i] { Command1_Click(i); };
    Command3.onClick = [this] { Command3_Click(); };
    Timer2.onTimer = [this] { Timer2_Timer(); };
    Timer3.onTimer = [this] { Timer3_Timer(); };
    ar.onClick = [this] { ar_Click(); };
    Check1.onClick = [this] { Check1_Click(); };
    Tray1.onTrayButton = [this](int b) { Tray1_TrayButton(b); };
    Tray1.onTrayRestore = [this] { Tray1_TrayRestore(); };
    strtup.onClick = [this] { strtup_Click(); };
    hlp.onClick = [this] { hlp_Click(); };
    VerLabel.onClick = [this] { VerLabel_Click(); };
    abt.onClick = [this] { abt_Click(); };
}

// Defined here, where the includes make CountDown, bootdrv, AReboot and Rpop complete, as their
// unique_ptr members need.
Form1::~Form1() = default;

void Form1::Form_Load() {
    const platform::ProgramVersion v = app.p.process.version();
    VerLabel.setCaption(std::string(kTitle) + " Ver " + platform::decimalText(v.major) + "." +
                        platform::decimalText(v.minor) + "." + platform::decimalText(v.revision));
    // The file name must be set before any iniRead, including the Check1 read below.
    app.ini.iniFile = settingsFileName(app.ini.appDir(), caption());
    // Any nonzero number stored under "showtskbar" checks the box.
    Check1.setValue(intVal(app.ini.iniRead("showtskbar", "enable")) != 0 ? 1 : 0);

    std::string root;
    locateBootDrive(root);
    // A major Windows version below 5 keeps the default back colour.
    btdrv.setBackColor(app.ini.winMajor() < 5 ? forms::colour::Default : forms::colour::White);
    btdrv.setCaption(root);
    // root comes from locateBootDrive, so boot.ini is read from the drive it reports.
    bootIni = root + "boot.ini";
    getOS(bootIni);
    readBootWait();
    // getOS fills Combo1 first. Get_Prof then sets profilecombo.tag, which Combo1_Click compares
    // with the selected entry, so these three calls must stay in this order.
    Get_Prof();
    Combo1_Click();

    // Combo2_Change replaces this caption and tag through showTarget, working from Combo2's "Now"
    // text.
    Timev.setCaption("00:00:10");
    Timev.tag = "10";
    Combo2_Change();
    labelnow.setCaption(nowText(app.p));
    LDautoreboot();
    // The first start, before any settings were saved, shows the help page.
    if (!normalFileExists(app.p.files, app.ini.iniFile)) hlp_Click();
}

// The position and tray state go to the user store before exitNow is called.
void Form1::Form_Unload() {
    auto& store = app.p.userStore;
    // Top and left are stored as float text.
    store.set(kTitle, "Form", "Top", numberText(static_cast<float>(top())));
    store.set(kTitle, "Form", "Left", numberText(static_cast<float>(left())));
    store.set(kTitle, "Form", "Tray", platform::decimalText(Check1.value()));
    // This key is written into iniFile, the file Form_Load's first-start check looks for.
    app.ini.iniWrite("app", "open", "1");
    Tray1.setVisible(false); // the shell keeps a dead program's icon until the pointer passes
    app.p.process.exitNow(0);
    app.tk.quit();
}

void Form1::ed_Click() { Form_Unload(); }

// One step is taken at once, then Timer1 repeats it while the button is held. For example,
// pressing "-" over "10" gives "9" at once, then 8, 7 and so on.
void Form1::Command2_MouseDown(int index) {
    spinDown = index != 0;
    const double n = val(Text1.text());
    Text1.setText(numberText(spinDown ? n - 1 : n + 1));
    Timer1.setTimerEnabled(true);
}

// Releasing either button stops the repeat.
void Form1::Command2_MouseUp(int) { Timer1.setTimerEnabled(false); }

// Text1 is read again for each test. Only one branch can act, chosen by spinDown, and the repeat
// stops once the value reaches 1 going down or 60 going up.
void Form1::Timer1_Timer() {
    if (val(Text1.text()) > 1 && spinDown) Text1.setText(numberText(val(Text1.text()) - 1));
    if (val(Text1.text()) < 60 && !spinDown) Text1.setText(numberText(val(Text1.text()) + 1));
}
