// Tray mode, the popup and start with Windows, on the simulated machine.
#include "machine.h"
#include "helpers/number_text.h"
#include "platform/forms/colours.h"
#include "tarvic/tray/rpop.h"
#include "tarvic/tray/set_startup.h"

namespace {

using forms::MouseButton;
using Tray = MachineTest;

const char* const kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr auto HKCU = platform::HKEY_CURRENT_USER_;

std::string manyEntries(int n) {
    std::string s = "[boot loader]\r\ntimeout=30\r\ndefault=multi(0)disk(0)rdisk(0)partition(1)\\WINNT\r\n"
                    "[operating systems]\r\n";
    for (int i = 1; i <= n; ++i)
        s += "multi(0)disk(0)rdisk(0)partition(" + std::to_string(i) + ")\\WINNT=\"System " + std::to_string(i) +
             "\"\r\n";
    return s;
}

struct TrayMachine : Tray {
    Form1& inTray(const std::string& bootIni = fourEntries()) {
        windows2000WithBootDrive(bootIni);
        Form1& f = start();
        ui.click(f.Check1);
        return f;
    }
    // Clicks the icon; `then` runs once the popup is up, with the popup.
    void clickIcon(Form1& f, std::function<void(Rpop&)> then, MouseButton b = MouseButton::Left) {
        ui.whenShown("Rpop", [this, &f, then] { then(*f.rpop); });
        ui.clickTray(f.Tray1, b);
    }
    std::vector<std::string> rows(Rpop& p) {
        std::vector<std::string> r;
        for (int i = 1; i <= static_cast<int>(helpers::val(p.Items.text())); ++i)
            r.push_back(p.Label1[static_cast<std::size_t>(i)]->caption());
        return r;
    }
    bool windowMode(Form1& f) { return f.visible() && !f.Tray1.visible() && f.Check1.value() == 0; }
    bool trayMode(Form1& f) { return !f.visible() && f.Tray1.visible() && f.Check1.value() == 1; }
};

TEST_F(TrayMachine, CheckingShowInTaskbarHidesTheWindowAndShowsTheIconOnce) {
    Form1& f = inTray();
    EXPECT_TRUE(trayMode(f));
    EXPECT_EQ(f.Tray1.caption(), "Tarvic");
    EXPECT_TRUE(ui.view(f.Tray1)->visible);
    // Set again from code while checked: no change, so the window is not hidden again.
    f.show();
    f.Check1.setValue(1);
    EXPECT_TRUE(f.visible());
}

TEST_F(TrayMachine, PopupListsTheEntriesThenShowAndRowTwoSelectsTheSecond) {
    Form1& f = inTray();
    f.Combo1.setListIndex(0);
    std::vector<std::string> shown;
    clickIcon(f, [&](Rpop& p) {
        shown = rows(p);
        EXPECT_EQ(p.height(), 5 * 340 + 60);
        EXPECT_TRUE(p.topmost());
        EXPECT_TRUE(p.popup);
        ui.moveOver(*p.Label1[2]);
        ui.click(*p.Label1[2]);
    });
    std::vector<std::string> want;
    for (int i = 0; i < f.Combo1.listCount(); ++i) want.push_back(" " + f.Combo1.list(i));
    want.push_back(" Show");
    EXPECT_EQ(f.Combo1.listCount(), 4);
    EXPECT_EQ(shown, want);
    EXPECT_EQ(f.Combo1.listIndex(), 1);
    EXPECT_TRUE(windowMode(f));
    EXPECT_FALSE(f.rpop->loaded());
}

TEST_F(TrayMachine, ShowRestoresWithoutChangingTheSelection) {
    Form1& f = inTray();
    f.Combo1.setListIndex(2);
    clickIcon(f, [&](Rpop& p) { ui.click(*p.Label1[5]); });
    EXPECT_EQ(f.Combo1.listIndex(), 2);
    EXPECT_TRUE(windowMode(f));
}

TEST_F(TrayMachine, ButtonValueZeroShowsNothing) {
    Form1& f = inTray();
    ui.clickTray(f.Tray1, static_cast<MouseButton>(0));
    EXPECT_EQ(f.rpop, nullptr);
    EXPECT_TRUE(trayMode(f));
}

TEST_F(TrayMachine, PointerLeavingClosesWithinHalfASecondAndChangesNothing) {
    Form1& f = inTray();
    f.Combo1.setListIndex(0);
    clickIcon(f, [&](Rpop& p) {
        const int right = forms::pixelsOf(p.left() + p.width(), 15);
        ui.movePointer(right + 3, ui.pointerY); // three pixels out: stays
        ui.advance(1000);
        EXPECT_TRUE(p.visible());
        ui.movePointer(right + 4, ui.pointerY);
        ui.advance(500);
        EXPECT_FALSE(p.visible());
    });
    EXPECT_FALSE(f.rpop->visible());
    EXPECT_TRUE(f.rpop->tag.empty());
    EXPECT_TRUE(trayMode(f));
    EXPECT_EQ(f.Combo1.listIndex(), 0);
}

TEST_F(TrayMachine, LosingTheFocusClosesWithoutAChoice) {
    Form1& f = inTray();
    clickIcon(f, [&](Rpop& p) { ui.deactivate(p); });
    EXPECT_FALSE(f.rpop->visible());
    EXPECT_TRUE(trayMode(f));
}

TEST_F(TrayMachine, PopupOpensAtThePointerAndFlipsAtTheScreensCorner) {
    Form1& f = inTray();
    ui.movePointer(1020, 760);
    clickIcon(f, [&](Rpop& p) {
        EXPECT_EQ(p.top(), 760 * 15 - p.height());
        EXPECT_EQ(p.left(), 1020 * 15 - p.width());
        ui.click(*p.Label1[1]);
    });
    ui.movePointer(10, 10);
    ui.click(f.Check1);
    clickIcon(f, [&](Rpop& p) {
        EXPECT_EQ(p.top(), 150);
        EXPECT_EQ(p.left(), 150);
        ui.click(*p.Label1[1]);
    });
}

TEST_F(TrayMachine, HoverRepaintsOnlyWhenTheRowChanges) {
    Form1& f = inTray();
    clickIcon(f, [&](Rpop& p) {
        ui.moveOver(*p.Label1[2]);
        ui.moveOver(*p.Label1[4]);
        const int changes = ui.view(*p.Label1[1])->changes;
        EXPECT_EQ(p.Label1[4]->backColor, 0x78646D);
        EXPECT_EQ(p.Label1[4]->foreColor, 0xFFFFFF);
        EXPECT_EQ(p.Label1[2]->backColor, 0xDAF0C8);
        EXPECT_EQ(p.Label1[2]->foreColor, 0x000000);
        EXPECT_EQ(p.backColor, 0xDAF0C8);
        ui.moveOver(*p.Label1[4]);
        EXPECT_EQ(ui.view(*p.Label1[1])->changes, changes);
        ui.deactivate(p);
    });
}

TEST_F(TrayMachine, ClickedRowGetsTheMarkWhenTheSameWindowShowsAgain) {
    App& a = app;
    windows2000WithBootDrive();
    start();
    Rpop p(a);
    p.load();
    p.Form_Load();
    p.CAP[1] = "one";
    p.CAP[2] = "two";
    p.Items.setText("2");
    p.Items.tag = "1";
    p.SystemColor.setText("1");
    ui.at(0, [&] { ui.click(*p.Label1[2]); });
    p.showModal(nullptr);
    EXPECT_EQ(p.tag, "2");
    ui.at(0, [&] { ui.deactivate(p); });
    p.showModal(nullptr);
    EXPECT_EQ(p.Label1[1]->caption(), " one");
    EXPECT_EQ(p.Label1[2]->caption(), ">two");
    EXPECT_EQ(p.tag, "");
    EXPECT_EQ(p.Label1[1]->backColor, forms::colour::system(4));
}

TEST_F(TrayMachine, RowCountIsClampedAndWrittenBack) {
    windows2000WithBootDrive();
    start();
    for (auto [count, rows] : {std::pair{"20", "16"}, {"-2", "1"}, {"0", "0"}}) {
        Rpop p(app);
        p.load();
        p.Form_Load();
        p.Items.setText(count);
        ui.at(0, [&] { ui.deactivate(p); });
        p.showModal(nullptr);
        EXPECT_EQ(p.Items.text(), rows) << count;
        EXPECT_EQ(p.height(), std::stoi(rows) * 340 + 60) << count;
    }
}

TEST_F(TrayMachine, ShowStaysReachableWithMoreThanFifteenEntries) {
    // At most 11 entries come from boot.ini today; the cut keeps the way back if that ever grows.
    Form1& f = inTray(manyEntries(11));
    for (int i = 12; i <= 17; ++i) f.Combo1.addItem("System " + std::to_string(i));
    std::vector<std::string> shown;
    clickIcon(f, [&](Rpop& p) {
        shown = rows(p);
        ui.click(*p.Label1[16]);
    });
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown[14], " System 15");
    EXPECT_EQ(shown[15], " Show");
    EXPECT_TRUE(windowMode(f));
}

TEST_F(TrayMachine, EmptyListGivesTheSingleRowShow) {
    Form1& f = inTray();
    f.Combo1.clear();
    std::vector<std::string> shown;
    clickIcon(f, [&](Rpop& p) {
        shown = rows(p);
        ui.click(*p.Label1[1]);
    });
    EXPECT_EQ(shown, std::vector<std::string>{" Show"});
    EXPECT_TRUE(windowMode(f));
}

TEST_F(TrayMachine, SecondButtonWhileThePopupIsOpenIsIgnored) {
    Form1& f = inTray();
    Rpop* first = nullptr;
    clickIcon(f, [&](Rpop& p) {
        first = &p;
        f.Tray1_TrayButton(1);
        EXPECT_EQ(f.rpop.get(), &p);
        EXPECT_TRUE(p.visible());
        ui.click(*p.Label1[1]);
    });
    EXPECT_NE(first, nullptr);
    EXPECT_TRUE(windowMode(f));
}

TEST_F(TrayMachine, RestoreBringsTheWindowBackWithOrWithoutAPopup) {
    Form1& f = inTray();
    ui.restoreTray(f.Tray1);
    EXPECT_TRUE(windowMode(f));

    ui.click(f.Check1);
    clickIcon(f, [&](Rpop&) { ui.restoreTray(f.Tray1); });
    EXPECT_TRUE(windowMode(f));
    EXPECT_FALSE(f.rpop->loaded());
}

TEST_F(TrayMachine, TheIconGoesWhenTheProgramEnds) {
    Form1& f = inTray();
    ui.restoreTray(f.Tray1);
    ui.click(f.Check1);
    f.show();
    ui.click(*f.Command1[3]);
    EXPECT_TRUE(ended());
    EXPECT_FALSE(f.Tray1.visible());
    EXPECT_EQ(sys.userStore.get("Tarvic", "Form", "Tray", ""), "1");
}

TEST_F(TrayMachine, TrayArgumentAndStoredFlagStartInTheTray) {
    for (auto [args, flag] : {std::pair{"tray", "0"}, {"", "1"}, {"/TRAY reboot", "0"}}) {
        Machine m;
        m.windows2000WithBootDrive();
        m.sys.userStore.set("Tarvic", "Form", "Tray", flag);
        Form1& f = m.start(args);
        EXPECT_FALSE(f.visible()) << args << flag;
        EXPECT_TRUE(f.Tray1.visible()) << args << flag;
        EXPECT_EQ(f.Check1.value(), 1);
    }
}

TEST_F(TrayMachine, ShowInTaskbarSettingWithoutTheFlagLeavesTheIconBehindAShownWindow) {
    windows2000WithBootDrive();
    sys.files.putFile(kSettings, "[showtskbar]\r\nenable=1\r\n");
    Form1& f = start();
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.Check1.value(), 0);
    EXPECT_TRUE(f.Tray1.visible());
}

// ---- start with Windows ----------------------------------------------------------

TEST(SetStartup, RunCommandQuotesThePathAndRegisteredMatchesTheNameExactly) {
    EXPECT_EQ(runCommand("C:\\Program Files\\Tarvic\\", "Tarvic.exe", "tray"),
              "\"C:\\Program Files\\Tarvic\\Tarvic.exe\" tray");
    EXPECT_EQ(programName("Tarvic.exe"), "Tarvic");
    EXPECT_EQ(programName("Tarvic"), "Tarvic");
    const struct {
        const char* stored;
        bool registered;
    } cases[] = {{"\"C:\\Tools\\Tarvic.exe\" tray", true},
                 {"C:\\Tools\\Tarvic tray", true}, // written by an older version
                 {"C:\\Old\\Tarvic tray", true},    // moved since
                 {"C:\\Tools\\TARVIC tray", false},
                 {"something else", false},
                 {"err", false}};
    for (const auto& c : cases) EXPECT_EQ(isRegistered(c.stored, "Tarvic"), c.registered) << c.stored;
}

TEST_F(Tray, StartUpWritesTheQuotedValueChecksTheItemAndASecondClickRemovesIt) {
    windows2000WithBootDrive();
    sys.registry.createKey(HKCU, kRun);
    Form1& f = start();
    EXPECT_FALSE(f.strtup.checked());
    ui.click(f.strtup);
    EXPECT_TRUE(f.strtup.checked());
    auto v = sys.registry.value(HKCU, kRun, "Tarvic");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->first, platform::REG_SZ_);
    EXPECT_EQ(v->second.substr(0, v->second.find('\0')), "\"C:\\Program Files\\Tarvic\\Tarvic.exe\" tray");
    ui.click(f.strtup);
    EXPECT_FALSE(f.strtup.checked());
    EXPECT_FALSE(sys.registry.value(HKCU, kRun, "Tarvic"));
    EXPECT_TRUE(ui.messageBoxes.empty());
    EXPECT_EQ(sys.registry.openKeyCount(), 0u);
}

TEST_F(Tray, AnOlderUnquotedValueReadsAsRegisteredAndIsReplacedByTheQuotedForm) {
    windows2000WithBootDrive();
    sys.registry.putString(HKCU, kRun, "Tarvic", "C:\\Program Files\\Tarvic\\Tarvic tray");
    Form1& f = start();
    EXPECT_TRUE(f.strtup.checked());
    ui.click(f.strtup);
    ui.click(f.strtup);
    EXPECT_TRUE(f.strtup.checked());
    auto v = sys.registry.value(HKCU, kRun, "Tarvic");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->second.substr(0, v->second.find('\0')), "\"C:\\Program Files\\Tarvic\\Tarvic.exe\" tray");
}

// The check reads the value's text whatever its type, so a value an
// administrator wrote by hand is neither shown as off nor replaced by a click.
TEST_F(Tray, AHandWrittenValueOfAnotherTextTypeReadsAsRegistered) {
    windows2000WithBootDrive();
    const std::string expandable = "%ProgramFiles%\\Tarvic\\Tarvic.exe tray";
    sys.registry.putValue(HKCU, kRun, "Tarvic", platform::REG_EXPAND_SZ_, expandable + '\0');
    Form1& f = start();
    EXPECT_TRUE(f.strtup.checked());
    ui.click(f.strtup);
    EXPECT_FALSE(f.strtup.checked());
    EXPECT_FALSE(sys.registry.value(HKCU, kRun, "Tarvic")) << "one click removes what is registered";
    EXPECT_TRUE(ui.messageBoxes.empty());
}

TEST_F(Tray, AFailedRegistrationShowsWhatTheKeyHoldsAndSaysWhy) {
    const struct {
        bool registered, keyExists;
    } cases[] = {{false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        Machine m;
        m.windows2000WithBootDrive();
        if (c.registered) m.sys.registry.putString(HKCU, kRun, "Tarvic", "\"C:\\x\\Tarvic.exe\" tray");
        if (c.keyExists) {
            m.sys.registry.createKey(HKCU, kRun);
            m.sys.registry.denyWrites(HKCU, kRun);
        }
        Form1& f = m.start();
        m.ui.click(f.strtup);
        EXPECT_EQ(f.strtup.checked(), c.registered) << c.registered << c.keyExists;
        ASSERT_EQ(m.ui.messageBoxes.size(), 1u);
        EXPECT_NE(m.ui.messageBoxes[0].text.find("start with Windows"), std::string::npos);
    }
}

} // namespace
