#include "machine.h"

namespace {

using platform::HKEY_LOCAL_MACHINE_;

const std::string kIdConfig = "System\\CurrentControlSet\\Control\\IDConfigDB";
const std::string kProfiles = kIdConfig + "\\Hardware Profiles";
const char* const kHivelist = "System\\CurrentControlSet\\Control\\hivelist";

std::vector<std::string> items(const forms::Control& c) {
    std::vector<std::string> out;
    for (const auto& i : c.items()) out.push_back(i.text);
    return out;
}

struct ProfileMachine : Machine {
    // Three profiles of ranks 2, 0 and -1, a wait of 0, and the running
    // system on disk 0, partition 1.
    void threeProfiles() {
        windows2000WithBootDrive();
        putProfile("0001", "Docked", 2);
        putProfile("0002", "Undocked", 0);
        putProfile("0003", "Never", 0xFFFFFFFFu);
        sys.registry.putDword(HKEY_LOCAL_MACHINE_, kIdConfig, "UserWaitInterval", 0);
        sys.registry.putString(HKEY_LOCAL_MACHINE_, kHivelist, "\\REGISTRY\\MACHINE\\SYSTEM",
                               "\\Device\\Harddisk0\\Partition1\\WINNT\\System32\\Config\\SYSTEM");
    }
    void putProfile(const std::string& subkey, const std::string& name, std::uint32_t rank) {
        sys.registry.putString(HKEY_LOCAL_MACHINE_, kProfiles + "\\" + subkey, "FriendlyName", name);
        sys.registry.putDword(HKEY_LOCAL_MACHINE_, kProfiles + "\\" + subkey, "PreferenceOrder", rank);
    }
    // A stored 32-bit number as its bytes say, or nothing when it is not one.
    std::optional<std::int32_t> dword(const std::string& key, const std::string& name) {
        const auto v = sys.registry.value(HKEY_LOCAL_MACHINE_, key, name);
        if (!v || v->first != platform::REG_DWORD_ || v->second.size() != 4) return std::nullopt;
        std::uint32_t n = 0;
        for (std::size_t i = 0; i < 4; ++i)
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(v->second[i])) << (8 * i);
        return static_cast<std::int32_t>(n);
    }
    std::vector<std::optional<std::int32_t>> ranks() {
        std::vector<std::optional<std::int32_t>> out;
        for (const char* k : {"0001", "0002", "0003"})
            out.push_back(dword(kProfiles + "\\" + k, "PreferenceOrder"));
        return out;
    }
    std::optional<std::int32_t> wait() { return dword(kIdConfig, "UserWaitInterval"); }
};

class Profiles : public ::testing::Test, protected ProfileMachine {};

using Ranks = std::vector<std::optional<std::int32_t>>;

TEST_F(Profiles, LoadListsThemInRegistryOrderWithTheDefaultSelected) {
    threeProfiles();
    Form1& f = start();
    EXPECT_EQ(items(f.profilecombo), (std::vector<std::string>{"Docked", "Undocked", "Never"}));
    EXPECT_EQ(items(f.profilelist), (std::vector<std::string>{kProfiles + "\\0001", kProfiles + "\\0002",
                                                               kProfiles + "\\0003"}));
    EXPECT_EQ(f.profilecombo.listIndex(), 1);
    EXPECT_EQ(f.profilelist.tag, "1");
    EXPECT_EQ(f.profilecombo.itemData(2), -1);
    EXPECT_EQ(f.profilelist.itemData(0), 2);
    EXPECT_EQ(f.profilecombo.tag, "01");
    EXPECT_EQ(f.Userwait.text(), "0") << "a stored wait below 1 shows as it is";
    EXPECT_TRUE(f.profilecombo.enabled());
    EXPECT_TRUE(f.Userwait.enabled());
    EXPECT_EQ(sys.registry.openKeyCount(), 0u);
}

TEST_F(Profiles, TheChooserIsEnabledOnlyForTheRunningInstallation) {
    threeProfiles();
    Form1& f = start();
    const std::pair<int, bool> picks[] = {{1, false}, {0, true}, {3, false}, {2, false}, {0, true}};
    for (const auto& [entry, enabled] : picks) {
        ui.pick(f.Combo1, entry);
        EXPECT_EQ(f.profilecombo.enabled(), enabled) << "entry " << entry;
        EXPECT_TRUE(f.Userwait.enabled());
    }
}

TEST_F(Profiles, SetDefaultSwapsTwoRanksAndWritesTheWait) {
    threeProfiles();
    Form1& f = start();
    ui.pick(f.profilecombo, 0);
    ui.type(f.Userwait, "7.5");
    ui.click(*f.Command1[0]);
    EXPECT_EQ(ranks(), (Ranks{0, 2, -1}));
    EXPECT_EQ(wait(), 8);
    EXPECT_TRUE(ui.messageBoxes.empty());
    // The window shows what the registry now holds.
    EXPECT_EQ(f.profilecombo.listCount(), 3);
    EXPECT_EQ(f.profilecombo.listIndex(), 0);
    EXPECT_EQ(f.Userwait.text(), "8");

    ui.pick(f.profilecombo, 2);
    ui.click(*f.Command1[0]);
    EXPECT_EQ(ranks(), (Ranks{-1, 2, 0})) << "-1 is written back as -1";
}

TEST_F(Profiles, NothingIsWrittenForAnotherInstallationOrWithoutAChoice) {
    threeProfiles();
    Form1& f = start();
    ui.pick(f.profilecombo, 0);
    ui.type(f.Userwait, "9");
    ui.pick(f.Combo1, 1); // partition(2): not the running system
    ui.click(*f.Command1[0]);
    EXPECT_EQ(ranks(), (Ranks{2, 0, -1}));
    EXPECT_EQ(wait(), 0);
    EXPECT_NE(bootIni(), fourEntries()) << "the boot entry is still written";
    // After the reload the chosen partition(2) entry is first and selected:
    // the chooser stays disabled although the reading enabled it.
    EXPECT_EQ(f.Combo1.listIndex(), 0);
    EXPECT_FALSE(f.profilecombo.enabled());

    Machine bare; // no profiles at all
    bare.windows2000WithBootDrive();
    bare.sys.registry.putDword(HKEY_LOCAL_MACHINE_, kIdConfig, "UserWaitInterval", 30);
    Form1& g = bare.start();
    EXPECT_EQ(g.profilecombo.listCount(), 0);
    EXPECT_EQ(g.Userwait.text(), "30");
    bare.ui.type(g.Userwait, "5");
    bare.ui.click(*g.Command1[0]);
    EXPECT_EQ(bare.sys.registry.value(HKEY_LOCAL_MACHINE_, kIdConfig, "UserWaitInterval")->second,
              std::string("\x1e\0\0\0", 4));
}

TEST_F(Profiles, AFailedWriteLeavesEveryRankTellsOnceAndStartsNoReboot) {
    struct Case {
        std::string denied;
        Ranks after;
        std::optional<std::int32_t> wait;
        std::string message;
    };
    // The selected boot entry is written first, and stays written.
    const std::string entry = " \"Windows 2000\" /fastdetect is now the default boot entry in d:\\boot.ini.";
    const std::vector<Case> cases = {
        {kProfiles + "\\0002", {2, 0, -1}, 0,
         "Tarvic could not make \"Docked\" the default hardware profile: error 5. "
         "The hardware profiles were left as they were." + entry},
        // The old default has taken rank 2 when the second write fails: it is put back.
        {kProfiles + "\\0001", {2, 0, -1}, 0,
         "Tarvic could not make \"Docked\" the default hardware profile: error 5. "
         "The hardware profiles were left as they were." + entry},
        {kIdConfig, {0, 2, -1}, 0,
         "Tarvic made \"Docked\" the default hardware profile but could not set the profile wait: error 5." +
             entry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.denied);
        ProfileMachine m;
        m.threeProfiles();
        Form1& f = m.start();
        m.ui.pick(f.profilecombo, 0);
        m.ui.type(f.Userwait, "9");
        m.sys.registry.denyWrites(HKEY_LOCAL_MACHINE_, c.denied);
        m.ui.click(*f.Command1[1]); // "And reboot"
        EXPECT_EQ(m.ranks(), c.after);
        EXPECT_EQ(m.wait(), c.wait);
        ASSERT_EQ(m.ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m.ui.messageBoxes[0].text, c.message);
        EXPECT_FALSE(m.ui.timerRunning(f.Timer2)) << "no reboot into the old profile";
        EXPECT_FALSE(f.Frame1.visible());
        m.ui.advance(10000);
        EXPECT_TRUE(m.sys.session.calls.empty());
    }
}

TEST_F(Profiles, AFailedWriteCancelsAPendingExit) {
    threeProfiles();
    Form1& f = start();
    ui.type(f.Combo2, "10m");
    ui.click(*f.Command1[2]); // "And pow off"
    ui.advance(2000);
    ui.pick(f.profilecombo, 0);
    sys.registry.denyWrites(HKEY_LOCAL_MACHINE_, kProfiles + "\\0001");
    ui.click(*f.Command1[0]);
    EXPECT_FALSE(ui.timerRunning(f.Timer2));
    EXPECT_FALSE(f.Frame1.visible());
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_NE(ui.messageBoxes[0].text.find("\"Docked\""), std::string::npos);
    EXPECT_NE(ui.messageBoxes[0].text.find("The pending power-off was cancelled."), std::string::npos)
        << ui.messageBoxes[0].text;
    ui.advance(3'600'000);
    EXPECT_TRUE(sys.session.calls.empty());
}

TEST_F(Profiles, AnUnreadableRankIsListedButNeverTheDefaultNorSwapped) {
    const std::pair<std::uint32_t, std::string> unreadable[] = {
        {platform::REG_BINARY_, std::string(4, '\0')}, // the bytes of rank 0, but not a number
        {platform::REG_DWORD_, std::string(2, '\0')},
        {platform::REG_SZ_, std::string("0\0", 2)},
    };
    for (const auto& [type, bytes] : unreadable) {
        ProfileMachine m;
        m.threeProfiles();
        m.sys.registry.putValue(HKEY_LOCAL_MACHINE_, kProfiles + "\\0001", "PreferenceOrder", type, bytes);
        Form1& f = m.start();
        EXPECT_EQ(f.profilecombo.list(0), "Docked");
        EXPECT_EQ(f.profilecombo.listIndex(), 1) << "type " << type;

        m.ui.pick(f.profilecombo, 0);
        m.ui.click(*f.Command1[2]); // "And pow off"
        ASSERT_EQ(m.ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m.ui.messageBoxes[0].text,
                  "Tarvic could not make \"Docked\" the default hardware profile: its rank (PreferenceOrder) "
                  "cannot be read. The hardware profiles were left as they were. \"Windows 2000\" /fastdetect "
                  "is now the default boot entry in d:\\boot.ini.");
        EXPECT_FALSE(m.ui.timerRunning(f.Timer2));
        EXPECT_EQ(m.wait(), 0);

        m.ui.pick(f.profilecombo, 2);
        m.ui.click(*f.Command1[0]);
        EXPECT_EQ(m.ranks(), (Ranks{std::nullopt, -1, 0}));
        EXPECT_EQ(m.sys.registry.value(HKEY_LOCAL_MACHINE_, kProfiles + "\\0001", "PreferenceOrder"),
                  std::make_pair(type, bytes));
    }
    ProfileMachine m; // a missing rank, and a wait stored as text
    m.threeProfiles();
    m.sys.registry.putString(HKEY_LOCAL_MACHINE_, kProfiles + "\\0004", "FriendlyName", "Bare");
    m.sys.registry.putString(HKEY_LOCAL_MACHINE_, kIdConfig, "UserWaitInterval", "5");
    Form1& f = m.start();
    EXPECT_EQ(items(f.profilecombo), (std::vector<std::string>{"Docked", "Undocked", "Never", "Bare"}));
    EXPECT_EQ(f.profilecombo.listIndex(), 1);
    EXPECT_EQ(f.Userwait.text(), "1") << "an unreadable wait shows as a missing one";
}

TEST_F(Profiles, TwoDefaultsLeftByAnotherToolBecomeOne) {
    const std::pair<int, Ranks> cases[] = {{2, {2, 1, 0}}, {1, {2, 0, 1}}, {0, {0, 2, 1}}};
    for (const auto& [chosen, after] : cases) {
        SCOPED_TRACE(chosen);
        ProfileMachine m;
        m.threeProfiles();
        m.putProfile("0001", "First", 0);
        m.putProfile("0002", "Second", 0);
        m.putProfile("0003", "Third", 1);
        Form1& f = m.start();
        EXPECT_EQ(f.profilecombo.listIndex(), 1) << "the last one read";
        m.ui.pick(f.profilecombo, chosen);
        m.ui.click(*f.Command1[0]);
        EXPECT_EQ(m.ranks(), after);
        EXPECT_EQ(f.profilecombo.listIndex(), chosen);
    }
}

// A Windows 98 machine whose boot.ini also lists a Windows 2000; the
// Windows 98 entry C:\ is the default.
void windows98(Machine& m, const char* currentConfig) {
    m.windows2000WithBootDrive("[boot loader]\r\ntimeout=5\r\ndefault=C:\\\r\n[operating systems]\r\n"
                               "multi(0)disk(0)rdisk(0)partition(1)\\WINNT=\"Windows 2000\"\r\n"
                               "C:\\=\"Windows 98\"\r\n");
    m.sys.system.versionInfo = {4, 10, 1998, 1};
    auto& r = m.sys.registry;
    r.putString(HKEY_LOCAL_MACHINE_, kProfiles + "\\0001", "FriendlyName", "Ignored");
    r.putDword(HKEY_LOCAL_MACHINE_, kProfiles + "\\0001", "PreferenceOrder", 0);
    for (const auto& [value, name] : {std::pair{"FriendlyName0001", "Alpha"}, std::pair{"FriendlyName0002", "Beta"},
                                      std::pair{"FriendlyName0004", "Past the gap"}})
        r.putString(HKEY_LOCAL_MACHINE_, kIdConfig, value, name);
    if (currentConfig != nullptr) r.putString(HKEY_LOCAL_MACHINE_, kIdConfig, "CurrentConfig", currentConfig);
    r.putDword(HKEY_LOCAL_MACHINE_, kIdConfig, "UserWaitInterval", 5);
}

TEST_F(Profiles, WithoutTheNtPlatformTheNumberedValuesAreUsed) {
    windows98(*this, "0002");
    Form1& f = start();
    EXPECT_EQ(items(f.profilecombo), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(items(f.profilelist),
              (std::vector<std::string>{"FriendlyName0001", "FriendlyName0002", "FriendlyName0003"}));
    EXPECT_EQ(f.profilecombo.itemData(1), 1);
    EXPECT_EQ(f.profilecombo.listIndex(), 1);
    EXPECT_EQ(f.profilelist.tag, "1");
    EXPECT_EQ(f.Userwait.text(), "5");
    EXPECT_TRUE(f.profilecombo.enabled()) << "the C:\\ entry and an unset location key are both 0";

    ui.pick(f.profilecombo, 0);
    ui.type(f.Userwait, "6");
    ui.click(*f.Command1[0]);
    EXPECT_EQ(sys.registry.value(HKEY_LOCAL_MACHINE_, kIdConfig, "CurrentConfig"),
              std::make_pair(platform::REG_SZ_, std::string("0001\0", 5)));
    EXPECT_EQ(wait(), 6);
    EXPECT_EQ(f.profilecombo.listIndex(), 0);
    EXPECT_EQ(dword(kProfiles + "\\0001", "PreferenceOrder"), 0) << "the NT layout is left alone";
}

TEST_F(Profiles, WithoutTheNtPlatformACurrentConfigOutsideTheListSelectsNothing) {
    for (const char* current : {"0009", "0003", "", "abc", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(current == nullptr ? "missing" : current);
        ProfileMachine m;
        windows98(m, current);
        Form1& f = m.start();
        EXPECT_EQ(f.profilecombo.listIndex(), -1);
        m.ui.click(*f.Command1[0]);
        EXPECT_EQ(m.wait(), 5) << "nothing chosen, nothing written";
        EXPECT_EQ(m.sys.registry.value(HKEY_LOCAL_MACHINE_, kIdConfig, "CurrentConfig").has_value(),
                  current != nullptr);
    }
}

TEST_F(Profiles, TheWaitBoxNeverHoldsLessThanOne) {
    threeProfiles();
    Form1& f = start();
    const std::pair<const char*, const char*> cases[] = {{"5", "5"},    {"0", "1"}, {"", "1"},    {"abc", "1"},
                                                         {"-3", "1"},   {"0.5", "1"}, {"1", "1"}, {"2x", "2x"}};
    for (const auto& [typed, shown] : cases) {
        ui.type(f.Userwait, typed);
        EXPECT_EQ(f.Userwait.text(), shown) << typed;
    }
}

TEST_F(Profiles, ADriveChangeReadsThemAgainOnceEachAndChecksTheEntry) {
    threeProfiles();
    sys.files.addDrive('e');
    sys.files.putFile("e:\\boot.ini", "[boot loader]\r\ntimeout=3\r\n"
                                      "default=multi(0)disk(0)rdisk(0)partition(2)\\WINNT\r\n"
                                      "[operating systems]\r\n"
                                      "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Other\"\r\n");
    Form1& f = start();
    ui.whenShown("bootdrv", [&] {
        auto& dialog = *form1->bootDrive;
        ui.pick(*dialog.find(ids::bootdrv_Drive1), 2);
        ui.click(*dialog.find(ids::bootdrv_Command1));
    });
    ui.click(f.btdrv);
    EXPECT_EQ(items(f.profilecombo), (std::vector<std::string>{"Docked", "Undocked", "Never"}));
    EXPECT_EQ(f.profilecombo.listIndex(), 1);
    EXPECT_FALSE(f.profilecombo.enabled()) << "the new file's default is partition(2)";
}


// The boot entry is written before the profile: when only the profile fails,
// the message says what the next start will now use.
TEST_F(Profiles, AProfileFailureAfterTheBootEntryWasWrittenSaysTheEntryIsTheDefault) {
    threeProfiles();
    const std::string debug = "multi(0)disk(0)rdisk(0)partition(1)\\WINNT=\"Windows 2000 debug\" /debug\r\n";
    std::uint32_t error = 0;
    sys.files.setAttributes("d:\\boot.ini", platform::FILE_ATTRIBUTE_NORMAL_, error);
    sys.files.putFile("d:\\boot.ini", fourEntries() + debug, kHiddenSystemReadOnly);
    Form1& f = start();
    ui.type(f.Combo2, "10m");
    ui.click(*f.Command1[1]); // a restart is pending
    ui.pick(f.Combo1, 4);
    ui.pick(f.profilecombo, 0);
    sys.registry.denyWrites(HKEY_LOCAL_MACHINE_, kProfiles + "\\0001");
    ui.click(*f.Command1[1]);
    EXPECT_EQ(bootIni().find("default=multi(0)disk(0)rdisk(0)partition(1)\\WINNT\r\n[operating systems]\r\n" + debug),
              std::string("[boot loader]\r\ntimeout=30\r\n").size());
    EXPECT_EQ(ranks(), (Ranks{2, 0, -1}));
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].text,
              "Tarvic could not make \"Docked\" the default hardware profile: error 5. "
              "The hardware profiles were left as they were. "
              "\"Windows 2000 debug\" /debug is now the default boot entry in d:\\boot.ini. "
              "The pending restart was cancelled.");
    EXPECT_FALSE(ui.timerRunning(f.Timer2));
}

// The messages of a failed boot.ini write say nothing was changed, so the
// profile of the same press is not written either.
TEST_F(Profiles, ABootIniThatWasNotWrittenLeavesTheProfilesAsTheyWere) {
    for (const bool entryGone : {false, true}) {
        SCOPED_TRACE(entryGone ? "entry gone" : "rename refused");
        ProfileMachine m;
        m.threeProfiles();
        Form1& f = m.start();
        m.ui.pick(f.profilecombo, 0);
        m.ui.type(f.Userwait, "9");
        if (entryGone) {
            std::uint32_t error = 0;
            m.sys.files.setAttributes("d:\\boot.ini", platform::FILE_ATTRIBUTE_NORMAL_, error);
            m.sys.files.putFile("d:\\boot.ini", "[boot loader]\r\ntimeout=30\r\n[operating systems]\r\n");
        } else {
            m.ui.type(f.Text1, "12"); // boot.ini has to be written
            m.sys.files.failOn(sim::SimFileSystem::Op::Rename, 5);
        }
        m.ui.click(*f.Command1[0]);
        ASSERT_EQ(m.ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m.ranks(), (Ranks{2, 0, -1})) << m.ui.messageBoxes[0].text;
        EXPECT_EQ(m.wait(), 0);
    }
}


// The profile wait is written only when the user changed the box: "Set
// default" on a new profile leaves a wait the box cannot hold (0, or
// 0xFFFFFFFF for waiting until a profile is picked) as it is, and the box
// shows what is stored.
TEST_F(Profiles, AWaitTheUserDidNotChangeIsNotRewrittenAndShowsWhatItIs) {
    const struct {
        std::optional<std::uint32_t> stored;
        const char* shown;
    } cases[] = {{0xFFFFFFFFu, "\u221E"}, {0, "0"}, {0xFFFFFFFEu, "4294967294"}, {30, "30"}, {std::nullopt, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ProfileMachine m;
        m.threeProfiles();
        if (c.stored)
            m.sys.registry.putDword(HKEY_LOCAL_MACHINE_, kIdConfig, "UserWaitInterval", *c.stored);
        else
            m.ini.regDelete(HKEY_LOCAL_MACHINE_, kIdConfig, "UserWaitInterval");
        const auto before = m.sys.registry.value(HKEY_LOCAL_MACHINE_, kIdConfig, "UserWaitInterval");
        Form1& f = m.start();
        EXPECT_EQ(f.Userwait.text(), c.shown);
        m.ui.pick(f.profilecombo, 0);
        m.ui.click(*f.Command1[0]);
        EXPECT_EQ(m.ranks(), (Ranks{0, 2, -1})) << "the profile the user chose is written";
        EXPECT_EQ(m.sys.registry.value(HKEY_LOCAL_MACHINE_, kIdConfig, "UserWaitInterval"), before);
        EXPECT_EQ(f.Userwait.text(), c.shown);
        EXPECT_TRUE(m.ui.messageBoxes.empty());

        m.ui.type(f.Userwait, "12");
        m.ui.click(*f.Command1[0]);
        EXPECT_EQ(m.wait(), 12) << "a changed wait is written";
    }
}

} // namespace
