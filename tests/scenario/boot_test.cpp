#include "machine.h"

#include <algorithm>

namespace {

using BootConfig = MachineTest;

std::vector<std::string> items(const forms::Control& c) {
    std::vector<std::string> out;
    for (const auto& i : c.items()) out.push_back(i.text);
    return out;
}

const std::vector<std::string> kFourNames = {"\"Windows 2000\" /fastdetect", "\"Windows NT 4.0\"",
                                             "\"Windows NT 4.0 [VGA]\" /basevideo", "\"Second disk\""};

TEST_F(BootConfig, RegistryBootDriveFillsTheListWithTheDefaultSelected) {
    windows2000WithBootDrive();
    Form1& f = start();
    EXPECT_EQ(items(f.Combo1), kFourNames);
    EXPECT_EQ(f.Combo1.listIndex(), 0);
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
    ui.pick(f.Combo1, 2);
    f.Text1.setText("12abc");
    ui.click(*f.Command1[0]);
    EXPECT_EQ(bootIni(), "[boot loader]\r\n"
                         "timeout=12\r\n"
                         "default=multi(0)disk(0)rdisk(0)partition(2)\\WINNT\r\n"
                         "[operating systems]\r\n"
                         "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Windows NT 4.0 [VGA]\" /basevideo\r\n"
                         "multi(0)disk(0)rdisk(0)partition(1)\\WINNT=\"Windows 2000\" /fastdetect\r\n"
                         "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Windows NT 4.0\"\r\n"
                         "multi(0)disk(0)rdisk(1)partition(1)\\WINNT=\"Second disk\"\r\n");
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
    sys.files.failOn(sim::SimFileSystem::Op::Open, 32, 100);
    Form1& f = start();
    EXPECT_EQ(f.Combo1.listCount(), 0);
    ASSERT_FALSE(ui.messageBoxes.empty());
    EXPECT_EQ(ui.messageBoxes[0].text, "Tarvic could not read d:\\boot.ini: error 32.");
    ui.click(*f.Command1[0]);
    EXPECT_EQ(bootIni(), fourEntries());
}

TEST_F(BootConfig, NothingSelectedOrNoEntriesLeavesTheFileUntouched) {
    const std::string noEntries = "[boot loader]\r\ntimeout=5\r\n[operating systems]\r\n";
    const std::string noDefault = "[boot loader]\r\ntimeout=5\r\n[operating systems]\r\nC:\\=\"Old\"\r\n";
    for (const std::string& text : {noEntries, noDefault}) {
        windows2000WithBootDrive(text);
        Form1& f = start();
        EXPECT_EQ(f.Combo1.listIndex(), -1);
        ui.click(*f.Command1[0]);
        EXPECT_EQ(bootIni(), text);
        form1.reset();
        sys.process.claimed.clear();
    }
}

TEST_F(BootConfig, NoBootDirOnWindows2000AsksForTheDriveAndRemembersIt) {
    sys.system.versionInfo = {5, 0, 2195, 2};
    sys.files.addDrive('e');
    sys.files.putFile("e:\\boot.ini", fourEntries(), kHiddenSystemReadOnly);
    bool asked = false;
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
    ui.whenShown("bootdrv", [&] { ui.click(*form1->bootDrive->find(ids::bootdrv_Command2)); });
    ui.click(f.btdrv);
    EXPECT_EQ(items(f.Combo1), kFourNames) << "cancel reads the same file again";
    ui.whenShown("bootdrv", [&] {
        auto& dialog = *form1->bootDrive;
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
        m.ui.pick(f.Combo1, 4);
        m.ui.click(*f.Command1[0]);
        EXPECT_EQ(f.Combo1.list(0), "\"Extra\"");
        EXPECT_EQ(f.Combo1.listIndex(), 0) << path;
    }
}

TEST_F(BootConfig, StaleTemporariesOfOursAreRemovedBeforeWritingAndNothingElse) {
    windows2000WithBootDrive();
    const std::vector<std::string> others = {"d:\\boot.ini.tarvic-new1", "d:\\boot.ini.tarvic-new101",
                                             "d:\\boot.ini.tarvic-newer", "d:\\boot.ini.bak",
                                             "d:\\boot.ini.tarvic-new2.txt"};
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
    sys.files.setAttributes("d:\\boot.ini", platform::FILE_ATTRIBUTE_NORMAL_, error);
    sys.files.deleteFile("d:\\boot.ini", error);
    ui.click(*f.Command1[1]); // "And reboot"
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].text,
              "Tarvic could not read d:\\boot.ini: error 2. The boot settings were not changed.");
    EXPECT_FALSE(ui.timerRunning(f.Timer2)) << "no reboot into a default nobody wrote";
    EXPECT_FALSE(f.Frame1.visible());
    ui.advance(10000);
    EXPECT_TRUE(sys.session.calls.empty());
}

} // namespace
