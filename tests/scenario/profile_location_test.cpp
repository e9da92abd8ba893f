// Which boot entry the hardware profiles belong to, as each system names the
// volume it runs from: NT 4.0 by disk and partition, 2000 by a volume that
// has to be asked.
#include "machine.h"

namespace {

using platform::HKEY_LOCAL_MACHINE_;

const std::string kProfiles = "System\\CurrentControlSet\\Control\\IDConfigDB\\Hardware Profiles";
const char* const kHivelist = "System\\CurrentControlSet\\Control\\hivelist";

// Entries 0 to 3 on rdisk(0) partitions 1, 2, 10 and 11, then rdisk(1) partition(1).
std::string partitionsUpToEleven() {
    return "[boot loader]\r\n"
           "timeout=30\r\n"
           "default=multi(0)disk(0)rdisk(0)partition(1)\\WINNT\r\n"
           "[operating systems]\r\n"
           "multi(0)disk(0)rdisk(0)partition(1)\\WINNT=\"One\"\r\n"
           "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Two\"\r\n"
           "multi(0)disk(0)rdisk(0)partition(10)\\WINNT=\"Ten\"\r\n"
           "multi(0)disk(0)rdisk(0)partition(11)\\WINNT=\"Eleven\"\r\n"
           "multi(0)disk(0)rdisk(1)partition(1)\\WINNT=\"Second disk\"\r\n";
}

struct LocationMachine : Machine {
    // Windows 2000 with two profiles, its system hive on the volume given.
    Form1& startOn(const std::string& hivePath, const std::string& bootIni = partitionsUpToEleven()) {
        windows2000WithBootDrive(bootIni);
        for (const char* k : {"0001", "0002"}) {
            sys.registry.putString(HKEY_LOCAL_MACHINE_, kProfiles + "\\" + k, "FriendlyName", k);
            sys.registry.putDword(HKEY_LOCAL_MACHINE_, kProfiles + "\\" + k, "PreferenceOrder", k[3] == '1' ? 0 : 1);
        }
        sys.registry.putString(HKEY_LOCAL_MACHINE_, kHivelist, "\\REGISTRY\\MACHINE\\SYSTEM", hivePath);
        return start();
    }
    // For each boot entry in turn: whether the profile chooser is enabled.
    std::string enabledPerEntry(Form1& f) {
        std::string out;
        for (int i = 0; i < f.Combo1.listCount(); ++i) {
            ui.pick(f.Combo1, i);
            out += f.profilecombo.enabled() ? '1' : '0';
        }
        return out;
    }
};

class ProfileLocation : public ::testing::Test, protected LocationMachine {};

TEST_F(ProfileLocation, TheChooserFollowsTheRunningPartitionByItsWholeNumber) {
    struct Case {
        const char* hivePath;
        std::pair<std::uint32_t, std::uint32_t> volume; // what HarddiskVolume1 answers
        const char* enabled;                            // per entry: 1, 2, 10, 11, disk 1
        const char* key;
    };
    const Case cases[] = {
        {"\\Device\\HarddiskVolume1\\WINNT\\System32\\Config\\SYSTEM", {0, 1}, "10000", "01"},
        {"\\Device\\HarddiskVolume1\\WINNT\\System32\\Config\\SYSTEM", {0, 10}, "00100", "0,10"},
        {"\\Device\\HarddiskVolume1\\WINNT\\System32\\Config\\SYSTEM", {1, 1}, "00001", "11"},
        // NT 4.0 says it itself: nothing is asked.
        {"\\Device\\Harddisk0\\Partition11\\WINNT\\System32\\Config\\SYSTEM", {9, 9}, "00010", "0,11"},
        {"\\Device\\Harddisk0\\Partition2\\WINNT\\System32\\Config\\SYSTEM", {9, 9}, "01000", "02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hivePath + std::string(" ") + c.key);
        LocationMachine m;
        m.sys.system.volumes["HarddiskVolume1"] = c.volume;
        Form1& f = m.startOn(c.hivePath);
        EXPECT_EQ(f.profilecombo.tag, c.key);
        EXPECT_EQ(f.profilecombo.tooltip(), "デフォルトプロファイル");
        EXPECT_EQ(m.enabledPerEntry(f), c.enabled);
        const bool asked = std::string(c.hivePath).find("Volume1") != std::string::npos;
        EXPECT_EQ(m.sys.system.volumesAsked,
                  asked ? std::vector<std::string>{"HarddiskVolume1"} : std::vector<std::string>{});
    }
}

TEST_F(ProfileLocation, AVolumeThatDoesNotAnswerLeavesTheChooserDisabledAndSaysWhy) {
    sys.system.volumeErrors["HarddiskVolume2"] = 1;
    Form1& f = startOn("\\Device\\HarddiskVolume2\\WINNT\\System32\\Config\\SYSTEM");
    EXPECT_EQ(f.profilecombo.tag, "");
    EXPECT_EQ(enabledPerEntry(f), "00000");
    const std::string why = "デフォルトプロファイル — Tarvic cannot tell which boot entry is the running Windows: "
                            "\\\\.\\HarddiskVolume2 did not give its disk and partition (error 1).";
    EXPECT_EQ(f.profilecombo.tooltip(), why);
    EXPECT_EQ(f.Label6.tooltip(), why);

    // Set default then writes the boot entry, and not the profile.
    ui.pick(f.Combo1, 0);
    ui.pick(f.profilecombo, 1);
    ui.click(*f.Command1[0]);
    const auto rank = sys.registry.value(HKEY_LOCAL_MACHINE_, kProfiles + "\\0002", "PreferenceOrder");
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->second, std::string("\x01\x00\x00\x00", 4));
}

TEST_F(ProfileLocation, NoHivePathOrOneWithoutAPlaceSaysSo) {
    {
        LocationMachine m;
        m.windows2000WithBootDrive(partitionsUpToEleven());
        Form1& f = m.start();
        EXPECT_EQ(m.enabledPerEntry(f), "00000");
        EXPECT_EQ(f.profilecombo.tooltip(), "デフォルトプロファイル — Tarvic cannot tell which boot entry is the "
                                            "running Windows: the registry does not name the volume it runs from.");
    }
    LocationMachine m;
    Form1& f = m.startOn("\\Device\\HarddiskDmVolumes\\PhysicalDmVolumes\\BlockVolume1\\WINNT");
    EXPECT_EQ(m.enabledPerEntry(f), "00000");
    EXPECT_TRUE(m.sys.system.volumesAsked.empty());
    EXPECT_NE(f.profilecombo.tooltip().find("BlockVolume1\\WINNT names no disk and partition."), std::string::npos)
        << f.profilecombo.tooltip();
}

// scsi() names the disk by its target in disk() and signature() by the disk's
// own mark: their rdisk() is no disk number, so three entries on three disks
// would all read as the running one's, and Set default on another disk's entry
// would change the running installation's profiles.
TEST_F(ProfileLocation, AnEntryThatNamesItsDiskOtherwiseThanByRdiskIsNotTheRunningOne) {
    Form1& f = startOn("\\Device\\Harddisk0\\Partition1\\WINNT\\System32\\Config\\SYSTEM",
                       "[boot loader]\r\n"
                       "timeout=30\r\n"
                       "default=multi(0)disk(0)rdisk(0)partition(1)\\WINNT\r\n"
                       "[operating systems]\r\n"
                       "multi(0)disk(0)rdisk(0)partition(1)\\WINNT=\"Here\"\r\n"
                       "scsi(0)disk(1)rdisk(0)partition(1)\\WINNT=\"SCSI target 1\"\r\n"
                       "signature(8b467c12)disk(0)rdisk(0)partition(1)\\WINNT=\"By signature\"\r\n"
                       "multi(1)disk(0)rdisk(0)partition(1)\\WINNT=\"Second adapter\"\r\n");
    EXPECT_EQ(enabledPerEntry(f), "1000");
    ui.pick(f.Combo1, 1);
    EXPECT_NE(f.profilecombo.tooltip().find("scsi(0)disk(1)rdisk(0)partition(1)"), std::string::npos)
        << f.profilecombo.tooltip();
    ui.pick(f.profilecombo, 1);
    ui.click(*f.Command1[0]);
    const auto rank = sys.registry.value(HKEY_LOCAL_MACHINE_, kProfiles + "\\0002", "PreferenceOrder");
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->second, std::string("\x01\x00\x00\x00", 4)) << "the running installation's profiles are kept";
    // The new default heads the list now: "Here" is the second entry.
    ui.pick(f.Combo1, 1);
    EXPECT_TRUE(f.profilecombo.enabled());
    EXPECT_EQ(f.profilecombo.tooltip(), "デフォルトプロファイル");
}

} // namespace
