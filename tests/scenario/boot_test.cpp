/*
 * Runs the whole program on a simulated machine to check its boot configuration window. It covers
 * filling the entry list from the boot drive's boot.ini, choosing a default and writing the file
 * back, asking for and remembering the boot drive, and restarting. Each test sets up files,
 * registry and system version through the Machine fixture and loads the window with start(). It
 * then acts through ui (pick, type, click, advance) and inspects files, message boxes, timers and
 * session calls. Looping tests build a fresh Machine per case or reset form1 and
 * sys.process.claimed before starting again.
 */
#include "machine.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using BootConfig = MachineTest;

// Collects the texts of a control's items in order, so a whole list compares in one expectation.
std::vector<std::string> items(const forms::Control& c) {
    std::vector<std::string> out;
    for (const auto& i : c.items()) out.push_back(i.text);
    return out;
}

// Each list text is everything after the "=" of a boot entry, options included, in file order.
const std::vector<std::string> kFourNames = {"\"Windows 2000\" /fastdetect", "\"Windows NT 4.0\"",
                                             "\"Windows NT 4.0 [VGA]\" /basevideo", "\"Second disk\""};

TEST_F(BootConfig, RegistryBootDriveFillsTheListWithTheDefaultSelected) {
    windows2000WithBootDrive();
    Form1& f = start();
    EXPECT_EQ(items(f.Combo1), kFourNames);
    EXPECT_EQ(f.Combo1.listIndex(), 0);
    // The item data is rdisk×10+partition, here 1×10+1.
    EXPECT_EQ(f.Combo1.itemData(3), 11); // rdisk(1) partition(1)
    EXPECT_EQ(f.Text1.text(), "30");
    EXPECT_EQ(f.btdrv.caption(), "d:\\");
    EXPECT_EQ(f.btdrv.backColor, 0xFFFFFF) << "white on Windows 2000";
    EXPECT_EQ(ini.iniFile, "C:\\Program Files\\Tarvic\\Tarvic.INI") << "iniFile is put back";
}

TEST_F(BootConfig, SetDefaultOnTheThirdOfFourWritesItFirstAndKeepsAttributes) {
    windows2000WithBootDrive();
    Form1& f = start();
    const auto filesBefore = sys.files.listFiles();
    // Index 2 is the VGA entry. The typed wait "12abc" is read as 12, written as timeout=12 and
    // shown as "12".
    ui.pick(f.Combo1, 2);
    f.Text1.setText("12abc");
    ui.click(*f.Command1[0]);
    // The chosen entry moves to the top of [operating systems] and becomes the default line; the
    // other entries keep their order and CRLF endings.
    EXPECT_EQ(bootIni(), "[boot loader]\r\n"
                         "timeout=12\r\n"
                         "default=multi(0)disk(0)rdisk(0)partition(2)\\WINNT\r\n"
                         "[operating systems]\r\n"
                         "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Windows NT 4.0 [VGA]\" /basevideo\r\n"
                         "multi(0)disk(0)rdisk(0)partition(1)\\WINNT=\"Windows 2000\" /fastdetect\r\n"
                         "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Windows NT 4.0\"\r\n"
                         "multi(0)disk(0)rdisk(1)partition(1)\\WINNT=\"Second disk\"\r\n");
    // The file must keep hidden, system and read-only attributes and its old owner and access
    // list, even though it is replaced by a new file renamed into place.
    EXPECT_EQ(sys.files.getAttributes("d:\\boot.ini"), kHiddenSystemReadOnly);
    EXPECT_EQ(bootIniSecurity(), kAdminsOnly) << "the owner and access list, not the root's";
    EXPECT_EQ(sys.files.listFiles(), filesBefore) << "no temporary file left";
    EXPECT_EQ(f.Text1.text(), "12");
    // The list is read again from what the file now holds.
    EXPECT_EQ(f.Combo1.listCount(), 4);
    EXPECT_EQ(f.Combo1.list(0), kFourNames[2]);
    EXPECT_EQ(f.Combo1.listIndex(), 0);
    EXPECT_TRUE(ui.messageBoxes.empty());
}

TEST_F(BootConfig, AFailedReplacementLeavesTheFileAndStartsNoReboot) {
    // Fails each step of the replacement in turn with error 5, each on its own Machine so one case
    // cannot leak into the next. The file stays as it was, the error is told once, and no restart
    // follows even after the clock advances.
    for (auto op : {sim::SimFileSystem::Op::Write, sim::SimFileSystem::Op::Rename,
                    sim::SimFileSystem::Op::Attributes}) {
        Machine m;
        m.windows2000WithBootDrive();
        Form1& f = m.start();
        m.ui.pick(f.Combo1, 1);
        const auto filesBefore = m.sys.files.listFiles();
        m.sys.files.failOn(op, 5);
        m.ui.click(*f.Command1[1]); // "And reboot"
        EXPECT_EQ(m.sys.files.contents("d:\\boot.ini"), fourEntries());
        EXPECT_EQ(m.sys.files.getAttributes("d:\\boot.ini"), kHiddenSystemReadOnly);
        EXPECT_EQ(m.sys.files.listFiles(), filesBefore) << "no temporary file left";
        ASSERT_EQ(m.ui.messageBoxes.size(), 1u);
        EXPECT_NE(m.ui.messageBoxes[0].text.find("d:\\boot.ini"), std::string::npos);
        EXPECT_NE(m.ui.messageBoxes[0].text.find("error 5"), std::string::npos);
        EXPECT_FALSE(m.ui.timerRunning(f.Timer2)) << "no reboot into the old default";
        EXPECT_FALSE(f.Frame1.visible());
        m.ui.advance(10000);
        EXPECT_TRUE(m.sys.session.calls.empty());
    }
}

TEST_F(BootConfig, SecurityThatCannotBeCarriedOverReplacesNothingAndIsTold) {
    // Failing to read the old security or to set it on the new file is handled like a failed
    // replacement: nothing is replaced, and the message names error 1307.
    for (auto op : {sim::SimFileSystem::Op::ReadSecurity, sim::SimFileSystem::Op::WriteSecurity}) {
        Machine m;
        m.windows2000WithBootDrive();
        // The owner then follows the creation, and setting it is what fails.
        m.sys.files.ownersNotGivenAtCreation.insert("Administrators");
        Form1& f = m.start();
        m.ui.pick(f.Combo1, 1);
        const auto filesBefore = m.sys.files.listFiles();
        m.sys.files.failOn(op, 1307);
        m.ui.click(*f.Command1[0]);
        EXPECT_EQ(m.bootIni(), fourEntries());
        EXPECT_EQ(m.bootIniSecurity(), kAdminsOnly);
        EXPECT_EQ(m.sys.files.listFiles(), filesBefore) << "no temporary file left";
        ASSERT_EQ(m.ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m.ui.messageBoxes[0].text,
                  "Tarvic could not give the new d:\\boot.ini the owner and access list of the old one: "
                  "error 1307. The file was left as it was.");
    }
}

TEST_F(BootConfig, AnUnreadableBootIniIsToldAndLeavesTheListEmpty) {
    windows2000WithBootDrive();
    // Error 32 on every open during start leaves the list empty, so a later press has nothing to
    // write and the file stays as set up.
    sys.files.failOn(sim::SimFileSystem::Op::Open, 32, 100);
    Form1& f = start();
    EXPECT_EQ(f.Combo1.listCount(), 0);
    ASSERT_FALSE(ui.messageBoxes.empty());
    EXPECT_EQ(ui.messageBoxes[0].text, "Tarvic could not read d:\\boot.ini: error 32.");
    ui.click(*f.Command1[0]);
    EXPECT_EQ(bootIni(), fourEntries());
}

TEST_F(BootConfig, NothingSelectedOrNoEntriesLeavesTheFileUntouched) {
    // With no entries, or with no default line, nothing is selected (index -1), and a press must
    // leave the text unchanged byte for byte.
    const std::string noEntries = "[boot loader]\r\ntimeout=5\r\n[operating systems]\r\n";
    const std::string noDefault = "[boot loader]\r\ntimeout=5\r\n[operating systems]\r\nC:\\=\"Old\"\r\n";
    for (const std::string& text : {noEntries, noDefault}) {
        windows2000WithBootDrive(text);
        Form1& f = start();
        EXPECT_EQ(f.Combo1.listIndex(), -1);
        ui.click(*f.Command1[0]);
        EXPECT_EQ(bootIni(), text);
        // Dropping the window and clearing sys.process.claimed lets start() run again on the same
        // fixture.
        form1.reset();
        sys.process.claimed.clear();
    }
}

TEST_F(BootConfig, NoBootDirOnWindows2000AsksForTheDriveAndRemembersIt) {
    // A Windows 2000 version with no remembered boot drive, so the load has to ask for one.
    sys.system.versionInfo = {5, 0, 2195, 2};
    sys.files.addDrive('e');
    sys.files.putFile("e:\\boot.ini", fourEntries(), kHiddenSystemReadOnly);
    bool asked = false;
    // The handler runs when the dialog appears. It first presses OK on the preselected c:, which
    // has no boot.ini, and that gives one "Boot.ini not found" box. It then accepts e:, index 1.
    ui.whenShown("bootdrv", [&] {
        asked = true;
        auto& dialog = *form1->bootDrive;
        EXPECT_EQ(dialog.caption(), "Select Boot Drive");
        EXPECT_EQ(dialog.find(ids::bootdrv_Label1)->caption(), "Select Boot Drive    (Find Boot.ini)");
        forms::Control& drives = *dialog.find(ids::bootdrv_Drive1);
        EXPECT_EQ(drives.text(), "c:");
        ui.click(*dialog.find(ids::bootdrv_Command1)); // c: has no boot.ini
        ui.pick(drives, 1);
        ui.click(*dialog.find(ids::bootdrv_Command1));
    });
    // The dialog comes up inside the load, before the window is shown.
    form1 = std::make_unique<Form1>(app);
    Form1& f = *form1;
    f.load();
    f.Form_Load();
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(asked);
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].text, "Boot.ini not found");
    EXPECT_EQ(ui.messageBoxes[0].title, "Tarvic");
    EXPECT_EQ(f.btdrv.caption(), "e:\\");
    EXPECT_EQ(f.Combo1.listCount(), 4);
    // The chosen root is stored under [osboot], keyed by the user name; pointing iniFile at
    // kSettings reads it back.
    ini.iniFile = kSettings;
    EXPECT_EQ(ini.iniRead("osboot", "tester"), "e:\\");
}

TEST_F(BootConfig, Nt4FallsBackToCAndGreysTheDriveLabel) {
    sys.files.putFile("c:\\boot.ini", fourEntries(), kHiddenSystemReadOnly);
    Form1& f = start();
    EXPECT_EQ(f.btdrv.caption(), "c:\\");
    EXPECT_EQ(f.Combo1.listCount(), 4);
    EXPECT_EQ(f.btdrv.backColor, -1) << "button face on NT 4.0";
}

TEST_F(BootConfig, EachUserKeepsTheirOwnRememberedDrive) {
    sys.system.versionInfo = {5, 0, 2195, 2};
    sys.files.putFile("d:\\boot.ini", fourEntries());
    sys.files.putFile("e:\\boot.ini", fourEntries());
    // Two users remember different drives, and each start must show the drive stored under the
    // current user name.
    sys.files.putFile(kSettings, "[osboot]\r\nalice=d:\\\r\nbob=e:\\\r\n");
    for (auto [user, root] : {std::pair{"alice", "d:\\"}, std::pair{"bob", "e:\\"}}) {
        sys.system.user = user;
        Form1& f = start();
        EXPECT_EQ(f.btdrv.caption(), root) << user;
        EXPECT_EQ(f.Combo1.listCount(), 4);
        form1.reset();
        sys.process.claimed.clear();
    }
}

TEST_F(BootConfig, BootDriveClickReadsTheListAgainOnceEach) {
    windows2000WithBootDrive();
    sys.files.addDrive('e');
    sys.files.putFile("e:\\boot.ini", "[boot loader]\r\ntimeout=3\r\ndefault=C:\\\r\n"
                                      "[operating systems]\r\nmulti(0)disk(0)rdisk(0)partition(1)\\WINNT=\"A\"\r\n"
                                      "C:\\=\"Old\"\r\n");
    Form1& f = start();
    // Command2 cancels the dialog; even so, the list is read again from the current drive.
    ui.whenShown("bootdrv", [&] { ui.click(*form1->bootDrive->find(ids::bootdrv_Command2)); });
    ui.click(f.btdrv);
    EXPECT_EQ(items(f.Combo1), kFourNames) << "cancel reads the same file again";
    ui.whenShown("bootdrv", [&] {
        auto& dialog = *form1->bootDrive;
        // Index 2 picks e:. Its file has default C:\, so "Old" at index 1 is selected and the wait
        // shows 3.
        ui.pick(*dialog.find(ids::bootdrv_Drive1), 2);
        ui.click(*dialog.find(ids::bootdrv_Command1));
    });
    ui.click(f.btdrv);
    EXPECT_EQ(items(f.Combo1), (std::vector<std::string>{"\"A\"", "\"Old\""}));
    EXPECT_EQ(f.Combo1.listIndex(), 1);
    EXPECT_EQ(f.Text1.text(), "3");
}

const std::string kNt4 = "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Windows NT 4.0\"\r\n";
const std::string kVga = "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Windows NT 4.0 [VGA]\" /basevideo\r\n";
const std::string kW2k = "multi(0)disk(0)rdisk(0)partition(1)\\WINNT=\"Windows 2000\" /fastdetect\r\n";
const std::string kSecond = "multi(0)disk(0)rdisk(1)partition(1)\\WINNT=\"Second disk\"\r\n";
const std::string kConsole = "C:\\CMDCONS\\BOOTSECT.DAT=\"Recovery Console\" /cmdcons\r\n";

// Removes the first occurrence of line. The line must be present: erase at npos throws
// std::out_of_range.
std::string without(std::string text, const std::string& line) {
    text.erase(text.find(line), line.size());
    return text;
}

TEST_F(BootConfig, SetDefaultRewritesTheFileAsItIsAtTheMomentOfWriting) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.pick(f.Combo1, 3);
    // Meanwhile another tool adds the console and removes the VGA entry.
    sys.files.putFile("d:\\boot.ini", without(fourEntries(), kVga) + kConsole, kHiddenSystemReadOnly);
    ui.click(*f.Command1[0]);
    EXPECT_EQ(bootIni(), "[boot loader]\r\ntimeout=30\r\ndefault=multi(0)disk(0)rdisk(1)partition(1)\\WINNT\r\n"
                         "[operating systems]\r\n" + kSecond + kW2k + kNt4 + kConsole);
    EXPECT_TRUE(ui.messageBoxes.empty());
    EXPECT_EQ(f.Combo1.listCount(), 4);
}

TEST_F(BootConfig, AChosenEntryThatLeftTheFileIsToldNotWrittenAndTheListReadAgain) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.pick(f.Combo1, 2);
    // The chosen VGA entry is taken out before the press. Nothing is written, the message quotes
    // the entry and says it is no longer there, and the list is read again with three entries and
    // the file's default selected.
    const std::string now = without(fourEntries(), kVga);
    sys.files.putFile("d:\\boot.ini", now, kHiddenSystemReadOnly);
    ui.click(*f.Command1[0]);
    EXPECT_EQ(bootIni(), now);
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_NE(ui.messageBoxes[0].text.find("\"Windows NT 4.0 [VGA]\" /basevideo"), std::string::npos)
        << ui.messageBoxes[0].text;
    EXPECT_NE(ui.messageBoxes[0].text.find("no longer"), std::string::npos) << ui.messageBoxes[0].text;
    EXPECT_EQ(items(f.Combo1), (std::vector<std::string>{kFourNames[0], kFourNames[1], kFourNames[3]}));
    EXPECT_EQ(f.Combo1.listIndex(), 0);
}

TEST_F(BootConfig, AUtf8MarkIsRecognisedAndKeptWithOneWaitAndOneDefault) {
    // The UTF-8 byte order mark is skipped when the file is read and written back in front of the
    // new text.
    const std::string mark = "\xEF\xBB\xBF";
    windows2000WithBootDrive(mark + fourEntries());
    Form1& f = start();
    EXPECT_EQ(f.Text1.text(), "30");
    EXPECT_EQ(f.Combo1.listIndex(), 0);
    ui.pick(f.Combo1, 1);
    ui.click(*f.Command1[0]);
    EXPECT_EQ(bootIni(), mark + "[boot loader]\r\ntimeout=30\r\ndefault=multi(0)disk(0)rdisk(0)partition(2)\\WINNT\r\n"
                                "[operating systems]\r\n" + kNt4 + kW2k + kVga + kSecond);
    EXPECT_EQ(f.Combo1.listIndex(), 0);
    EXPECT_TRUE(ui.messageBoxes.empty());
}

TEST_F(BootConfig, AUtf16BootIniIsToldWhenReadAndNeverWritten) {
    // UTF-16 little-endian text: the FF FE mark, then each ASCII byte followed by a zero byte. The
    // file is not parsed, the message names UTF-16, and a press leaves the file unchanged.
    std::string utf16 = "\xFF\xFE";
    for (char c : fourEntries()) {
        utf16 += c;
        utf16 += '\0';
    }
    windows2000WithBootDrive(utf16);
    Form1& f = start();
    EXPECT_EQ(f.Combo1.listCount(), 0);
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_NE(ui.messageBoxes[0].text.find("UTF-16"), std::string::npos) << ui.messageBoxes[0].text;
    ui.click(*f.Command1[0]);
    EXPECT_EQ(bootIni(), utf16);
}

TEST_F(BootConfig, TheDefaultJustWrittenIsSelectedWhereTheProfileCannotMatchIt) {
    const std::string longPath = "multi(0)disk(0)rdisk(0)partition(3)\\" + std::string(250, 'W');
    // A blank before "=" reads back trimmed, as the first entry's path.
    for (const std::string& path : {std::string("multi(0)disk(0)rdisk(0)partition(1)\\WINNT "), longPath}) {
        Machine m;
        m.windows2000WithBootDrive(fourEntries() + path + "=\"Extra\"\r\n");
        Form1& f = m.start();
        // Index 4 is the added entry. After the write it is first in the file and must be selected
        // at index 0, for both the trimmed path and the 250-character one.
        m.ui.pick(f.Combo1, 4);
        m.ui.click(*f.Command1[0]);
        EXPECT_EQ(f.Combo1.list(0), "\"Extra\"");
        EXPECT_EQ(f.Combo1.listIndex(), 0) << path;
    }
}

TEST_F(BootConfig, StaleTemporariesOfOursAreRemovedBeforeWritingAndNothingElse) {
    windows2000WithBootDrive();
    // Names close to the temporary's pattern that must survive: number 1, numbers above 100, other
    // suffixes, and a trailing extension.
    const std::vector<std::string> others = {"d:\\boot.ini.tarvic-new1", "d:\\boot.ini.tarvic-new101",
                                             "d:\\boot.ini.tarvic-newer", "d:\\boot.ini.bak",
                                             "d:\\boot.ini.tarvic-new2.txt"};
    // Stale temporaries that must be removed: the bare name and numbers 2 to 100, each hidden,
    // system and read-only.
    sys.files.putFile("d:\\boot.ini.tarvic-new", "stale", kHiddenSystemReadOnly);
    for (int n = 2; n <= 100; ++n)
        sys.files.putFile("d:\\boot.ini.tarvic-new" + std::to_string(n), "stale", kHiddenSystemReadOnly);
    for (const auto& other : others) sys.files.putFile(other, "not ours", kHiddenSystemReadOnly);
    Form1& f = start();
    ui.pick(f.Combo1, 1);
    ui.click(*f.Command1[0]);
    EXPECT_TRUE(ui.messageBoxes.empty()) << ui.messageBoxes[0].text;
    EXPECT_EQ(f.Combo1.list(0), kFourNames[1]);
    std::vector<std::string> left;
    for (const auto& file : sys.files.listFiles())
        if (file.rfind("d:", 0) == 0) left.push_back(file);
    std::vector<std::string> expected = others;
    expected.push_back("d:\\boot.ini");
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    for (const auto& other : others) EXPECT_EQ(sys.files.contents(other), "not ours");
}


TEST_F(BootConfig, ABootIniRemovedSinceTheListWasReadIsToldAndStartsNoReboot) {
    windows2000WithBootDrive();
    Form1& f = start();
    ui.pick(f.Combo1, 1);
    // Another program takes the file away while the list still shows it.
    std::uint32_t error = 0;
    // Attributes are cleared before the delete because the file is read-only; error receives each
    // call's result and is not checked.
    sys.files.setAttributes("d:\\boot.ini", platform::FILE_ATTRIBUTE_NORMAL_, error);
    sys.files.deleteFile("d:\\boot.ini", error);
    ui.click(*f.Command1[1]); // "And reboot"
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    // Error 2 comes from the read before writing. The message adds that nothing was changed, and
    // the restart timer is not started.
    EXPECT_EQ(ui.messageBoxes[0].text,
              "Tarvic could not read d:\\boot.ini: error 2. The boot settings were not changed.");
    EXPECT_FALSE(ui.timerRunning(f.Timer2)) << "no reboot into a default nobody wrote";
    EXPECT_FALSE(f.Frame1.visible());
    ui.advance(10000);
    EXPECT_TRUE(sys.session.calls.empty());
}

// Keeps only the calls that begin with exitWindowsEx, so other session calls do not affect the
// comparisons.
std::vector<std::string> exitCalls(const sim::SimSessionExit& s) {
    std::vector<std::string> out;
    for (const auto& c : s.calls)
        if (c.rfind("exitWindowsEx", 0) == 0) out.push_back(c);
    return out;
}

// The step at which act, on a fresh machine, first reads boot.ini (after the
// new file took its place, when afterReplace).
std::optional<sim::FaultPlan::Step> bootIniRead(const std::function<void(Machine&)>& act, bool afterReplace) {
    // Sets up a clean machine exactly like the test's, so its recorded steps line up with those of
    // the later run that fails one of them.
    Machine clean;
    clean.windows2000WithBootDrive();
    clean.start();
    clean.sys.faults.record();
    act(clean);
    clean.sys.faults.stop();
    // With afterReplace false every open counts; otherwise counting starts at the first Rename,
    // which puts the new file in place.
    bool replaced = !afterReplace;
    for (const auto& step : clean.sys.faults.steps()) {
        replaced = replaced || step.kind == sim::FaultPlan::Kind::Rename;
        if (replaced && step.kind == sim::FaultPlan::Kind::Open && step.target == "d:\\boot.ini") return step;
    }
    return std::nullopt;
}

// This text appears only when the NT 4.0 entry became the default and moved first.
const std::string kNt4Default = "default=multi(0)disk(0)rdisk(0)partition(2)\\WINNT\r\n[operating systems]\r\n" + kNt4;

// Another program holds boot.ini (error 32) while a button reads it before
// writing and again after: one message, the list and the selection as they
// were, no restart; once the file is free the same press writes and restarts.
TEST_F(BootConfig, ABootIniHeldDuringAnActionIsToldOnceKeepsTheListAndRestartsOnlyIntoWhatWasWritten) {
    const struct {
        int button;
        const char* exitCall; // nullptr: no exit follows
    } cases[] = {{0, nullptr}, {1, "exitWindowsEx(2,0)"}, {2, "exitWindowsEx(9,0)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Machine m;
        m.windows2000WithBootDrive();
        Form1& f = m.start();
        forms::Control& button = *f.Command1[static_cast<std::size_t>(c.button)];
        m.ui.pick(f.Combo1, 1);
        m.sys.files.failOn(sim::SimFileSystem::Op::Open, 32, 2); // the read before the write, the one after
        m.ui.click(button);
        EXPECT_EQ(m.bootIni(), fourEntries());
        ASSERT_EQ(m.ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m.ui.messageBoxes[0].text,
                  "Tarvic could not read d:\\boot.ini: error 32. The boot settings were not changed.");
        EXPECT_EQ(items(f.Combo1), kFourNames);
        EXPECT_EQ(f.Combo1.listIndex(), 1);
        EXPECT_FALSE(m.ui.timerRunning(f.Timer2));
        m.ui.advance(10000);
        EXPECT_TRUE(exitCalls(m.sys.session).empty());

        // With the file free again, the same press writes, adds no message and restarts as its
        // button asks.
        m.ui.click(button);
        EXPECT_NE(m.bootIni().find(kNt4Default), std::string::npos) << m.bootIni();
        EXPECT_EQ(m.ui.messageBoxes.size(), 1u);
        EXPECT_EQ(f.Combo1.list(f.Combo1.listIndex()), kFourNames[1]);
        m.ui.advance(10000);
        EXPECT_EQ(exitCalls(m.sys.session),
                  c.exitCall ? std::vector<std::string>{c.exitCall} : std::vector<std::string>{});
    }
}

// The write went through and only the reading afterwards failed: that is
// told, the list stays as shown, and the restart goes ahead.
TEST_F(BootConfig, AFailedReadAfterTheWriteIsToldOnceAndKeepsTheList) {
    const auto rebootOnTheSecond = [](Machine& m) {
        m.ui.pick(m.form1->Combo1, 1);
        m.ui.click(*m.form1->Command1[1]);
    };
    // The step of the read after the replacement, found by a clean run of the same actions.
    const auto reread = bootIniRead(rebootOnTheSecond, true);
    ASSERT_TRUE(reread);
    windows2000WithBootDrive();
    Form1& f = start();
    // Only that one read fails. The write before it went through, so the restart timer runs.
    sys.faults.fail(*reread, 32);
    rebootOnTheSecond(*this);
    sys.faults.stop();
    // Confirms the recorded step was reached; otherwise the expectations below would prove
    // nothing.
    ASSERT_TRUE(sys.faults.failed());
    EXPECT_NE(bootIni().find(kNt4Default), std::string::npos) << bootIni();
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].text, "Tarvic could not read d:\\boot.ini: error 32.");
    EXPECT_EQ(items(f.Combo1), kFourNames);
    EXPECT_EQ(f.Combo1.listIndex(), 1);
    EXPECT_TRUE(ui.timerRunning(f.Timer2)) << "the chosen entry was written";
}

TEST_F(BootConfig, ABootIniHeldWhenTheSameDriveIsChosenAgainKeepsTheListAndTheWait) {
    const auto chooseTheDriveAgain = [](Machine& m) {
        m.ui.whenShown("bootdrv", [&m] { m.ui.click(*m.form1->bootDrive->find(ids::bootdrv_Command2)); });
        m.ui.click(m.form1->btdrv);
    };
    // afterReplace is false because choosing the drive again replaces no file, so the first read
    // of boot.ini is the one to fail.
    const auto read = bootIniRead(chooseTheDriveAgain, false);
    ASSERT_TRUE(read);

    windows2000WithBootDrive();
    Form1& f = start();
    ui.pick(f.Combo1, 2);
    f.Text1.setText("12");
    sys.faults.fail(*read, 32);
    chooseTheDriveAgain(*this);
    sys.faults.stop();
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].text, "Tarvic could not read d:\\boot.ini: error 32.");
    EXPECT_EQ(items(f.Combo1), kFourNames);
    EXPECT_EQ(f.Combo1.listIndex(), 2);
    EXPECT_EQ(f.Text1.text(), "12");
}

// With no entry chosen a press writes nothing at all, not even the profile,
// and says why; an empty list (the file could not be read) is the same.
TEST_F(BootConfig, APressWithoutAChosenEntryWritesNothingAndSaysSo) {
    const std::string noDefault = "[boot loader]\r\ntimeout=5\r\n[operating systems]\r\n" + kNt4 + kW2k;
    for (const bool unreadable : {false, true}) {
        for (int button = 0; button < 3; ++button) {
            SCOPED_TRACE(testing::Message() << (unreadable ? "unreadable " : "no default ") << button);
            Machine m;
            m.windows2000WithBootDrive(noDefault);
            // Profile 0001 with PreferenceOrder 1 is picked below, to show that not even the
            // profile choice is written.
            const std::string profile = "System\\CurrentControlSet\\Control\\IDConfigDB\\Hardware Profiles\\0001";
            m.sys.registry.putString(platform::HKEY_LOCAL_MACHINE_, profile, "FriendlyName", "Docked");
            m.sys.registry.putDword(platform::HKEY_LOCAL_MACHINE_, profile, "PreferenceOrder", 1);
            if (unreadable) m.sys.files.failOn(sim::SimFileSystem::Op::Open, 32, 100);
            Form1& f = m.start();
            // Clears the open failure once start is done, so the press itself meets a readable
            // file and the empty list is what stops it.
            m.sys.files.failOn(sim::SimFileSystem::Op::Open, 0, 0);
            const std::size_t boxes = m.ui.messageBoxes.size();
            EXPECT_EQ(f.Combo1.listIndex(), -1);
            m.ui.pick(f.profilecombo, 0);
            m.ui.click(*f.Command1[static_cast<std::size_t>(button)]);
            EXPECT_EQ(m.bootIni(), noDefault);
            // The DWORD is still 1, stored as four little-endian bytes.
            EXPECT_EQ(m.sys.registry.value(platform::HKEY_LOCAL_MACHINE_, profile, "PreferenceOrder")->second,
                      std::string("\1\0\0\0", 4));
            ASSERT_EQ(m.ui.messageBoxes.size(), boxes + 1);
            EXPECT_EQ(m.ui.messageBoxes.back().text,
                      unreadable ? "Tarvic has no boot entry of d:\\boot.ini to make the default. Nothing was changed."
                                 : "Choose the boot entry to make the default first. Nothing was changed.");
            EXPECT_FALSE(m.ui.timerRunning(f.Timer2));
            m.ui.advance(10000);
            EXPECT_TRUE(exitCalls(m.sys.session).empty());
        }
    }
}

// A file without a wait shows "no ent"; left so, Set default writes no wait
// (a new timeout=0 would hide the boot menu). A typed wait is written as its number.
TEST_F(BootConfig, AWaitTheFileDidNotHaveIsWrittenOnlyWhenTyped) {
    // A file with no timeout line at all.
    const std::string noWait = "[boot loader]\r\ndefault=C:\\\r\n[operating systems]\r\nC:\\=\"Old\"\r\n";
    // Digits typed in the box are written as that number, and non-digits become 0 and show as 0.
    // An untouched, empty or blank box writes no timeout line and keeps showing "no ent".
    const struct {
        const char* typed; // nullptr: left as shown
        const char* shown;
        const char* written;
    } cases[] = {{nullptr, "no ent", "[boot loader]\r\ndefault=C:\\\r\n"},
                 {"7", "7", "[boot loader]\r\ntimeout=7\r\ndefault=C:\\\r\n"},
                 {"abc", "0", "[boot loader]\r\ntimeout=0\r\ndefault=C:\\\r\n"},
                 // Typed and deleted again: an empty box chooses no wait either.
                 {"", "no ent", "[boot loader]\r\ndefault=C:\\\r\n"},
                 {" ", "no ent", "[boot loader]\r\ndefault=C:\\\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "untouched");
        Machine m;
        m.windows2000WithBootDrive(noWait);
        Form1& f = m.start();
        EXPECT_EQ(f.Text1.text(), "no ent");
        if (c.typed) m.ui.type(f.Text1, c.typed);
        m.ui.click(*f.Command1[0]);
        EXPECT_EQ(m.bootIni(), std::string(c.written) + "[operating systems]\r\nC:\\=\"Old\"\r\n");
        EXPECT_EQ(f.Text1.text(), c.shown);
        EXPECT_TRUE(m.ui.messageBoxes.empty());
    }
}

} // namespace
