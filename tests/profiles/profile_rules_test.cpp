/*
 * Tests the pure rules behind hardware profiles: reading disk and partition numbers or a volume
 * name out of a registry hive path, turning the numbers into a location key, matching that key
 * against boot entry paths or a plain disk key, planning the rank writes that make a chosen
 * profile first, and parsing waits and configuration numbers. Each test is a table of inputs and
 * expected results. The NT 4.0 test chains hiveLocation into locationKey into sameInstallation and
 * sweeps every one-digit combination.
 */
#include "tarvic/profiles/profile_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace tarvic {
// gtest finds PrintTo by argument-dependent lookup, so it has to sit in namespace tarvic; a failed
// plan comparison then prints each write as {profile: from->to}.
void PrintTo(const RankWrite& w, std::ostream* os) { *os << "{" << w.profile << ": " << w.from << "->" << w.to << "}"; }
} // namespace tarvic

namespace {

using tarvic::RankWrite;

TEST(ProfileRules, WhereTheHivePathSaysTheRunningSystemLies) {
    using tarvic::DiskPartition;
    struct Case {
        std::string path;
        std::optional<DiskPartition> numbers;
        std::string volume; // to ask, when the path has no numbers
    };
    // A path yields numbers or a volume name, never both. Object names match in any letter case,
    // but the volume comes back spelled "HarddiskVolume" plus its digits. A volume without digits,
    // with trailing text or with too many digits, and any path not starting at \Device, yields
    // neither.
    const std::vector<Case> cases = {
        // NT 4.0 names the disk and the partition.
        {"\\Device\\Harddisk0\\Partition1\\WINNT\\System32\\Config\\SYSTEM", DiskPartition{0, 1}, ""},
        {"\\Device\\Harddisk1\\Partition3\\WINNT\\System32\\Config\\SYSTEM", DiskPartition{1, 3}, ""},
        {"\\Device\\HARDDISK2\\partition4\\WINNT", DiskPartition{2, 4}, ""}, // object names ignore case
        {"\\Device\\Harddisk0\\Partition10\\WINNT", DiskPartition{0, 10}, ""},
        {"\\Device\\Harddisk12\\Partition10\\WINNT", DiskPartition{12, 10}, ""},
        // 2000 names a volume, which has to be asked.
        {"\\Device\\HarddiskVolume1\\WINNT\\system32\\config\\SYSTEM", std::nullopt, "HarddiskVolume1"},
        {"\\DEVICE\\HARDDISKVOLUME12\\WINNT", std::nullopt, "HarddiskVolume12"},
        {"\\Device\\HarddiskVolume3", std::nullopt, "HarddiskVolume3"},
        // Neither: nothing to compare, nothing to ask.
        {"\\Device\\HarddiskVolume\\WINNT", std::nullopt, ""},
        {"\\Device\\HarddiskVolume1x\\WINNT", std::nullopt, ""},
        {"\\Device\\HarddiskVolume99999999999\\WINNT", std::nullopt, ""},
        {"\\Device\\HarddiskDmVolumes\\PhysicalDmVolumes\\BlockVolume1\\WINNT", std::nullopt, ""},
        {"C:\\Device\\HarddiskVolume1\\WINNT", std::nullopt, ""},
        {"\\Device\\Harddisk0\\Volume1\\X", std::nullopt, ""},
        {"\\Device\\Floppy0\\Partition1\\X", std::nullopt, ""},
        {"\\Device\\Harddisk99999999999\\Partition1", std::nullopt, ""},
        {"err", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const tarvic::HiveLocation where = tarvic::hiveLocation(c.path);
        // Presence is compared first, so a missing or unexpected result fails here before any
        // field is read.
        EXPECT_EQ(where.numbers.has_value(), c.numbers.has_value()) << c.path;
        if (where.numbers && c.numbers) {
            EXPECT_EQ(where.numbers->disk, c.numbers->disk) << c.path;
            EXPECT_EQ(where.numbers->partition, c.numbers->partition) << c.path;
        }
        EXPECT_EQ(where.volume, c.volume) << c.path;
    }
}

TEST(ProfileRules, TheLocationKeyIsTwoDigitsOrBothNumbers) {
    // When both numbers are below 10 the key is two digits, e.g. disk 0 partition 1 gives "01".
    // Otherwise a comma separates the numbers, so disk 0 partition 10 gives "0,10" rather than
    // "010".
    const std::vector<std::pair<tarvic::DiskPartition, std::string>> cases = {
        {{0, 1}, "01"}, {{9, 9}, "99"}, {{0, 10}, "0,10"}, {{10, 0}, "10,0"}, {{12, 10}, "12,10"},
    };
    for (const auto& [where, key] : cases) EXPECT_EQ(tarvic::locationKey(where), key);
}

TEST(ProfileRules, ABootEntryIsTheRunningInstallationByWholeNumbers) {
    struct Case {
        std::string locationKey, arcPath;
        bool same;
    };
    // Only multi(0)disk(0) paths count. Their rdisk and partition are compared with the key as
    // whole numbers, in any letter case; e.g. "12,1" matches rdisk(12)partition(1) but not
    // rdisk(1)partition(21), although both run together as 121. An empty, non-numeric or half key,
    // or a non-number in the path, matches nothing.
    const std::vector<Case> cases = {
        {"01", "multi(0)disk(0)rdisk(0)partition(1)\\WINNT", true},
        {"13", "MULTI(0)DISK(0)RDISK(1)PARTITION(3)\\WINNT", true},
        // Elsewhere rdisk() is no disk number: SCSI target 1, a disk by its mark, another adapter.
        {"01", "scsi(0)disk(1)rdisk(0)partition(1)\\WINNT", false},
        {"01", "scsi(0)disk(0)rdisk(0)partition(1)\\WINNT", false},
        {"01", "signature(8b467c12)disk(0)rdisk(0)partition(1)\\WINNT", false},
        {"01", "multi(1)disk(0)rdisk(0)partition(1)\\WINNT", false},
        {"02", "multi(0)disk(0)rdisk(0)partition(1)\\WINNT", false},
        {"11", "multi(0)disk(0)rdisk(0)partition(1)\\WINNT", false},
        // Partitions and disks of 10 and above are told apart.
        {"01", "multi(0)disk(0)rdisk(0)partition(10)\\WINNT", false},
        {"0,10", "multi(0)disk(0)rdisk(0)partition(10)\\WINNT", true},
        {"0,10", "multi(0)disk(0)rdisk(0)partition(1)\\WINNT", false},
        {"0,11", "multi(0)disk(0)rdisk(1)partition(1)\\WINNT", false},
        {"12,1", "multi(0)disk(0)rdisk(12)partition(1)\\WINNT", true},
        {"12,1", "multi(0)disk(0)rdisk(1)partition(21)\\WINNT", false},
        // An unknown place on either side matches nothing.
        {"", "multi(0)disk(0)rdisk(0)partition(0)\\WINNT", false},
        {"", "C:\\", false},
        {"00", "C:\\", false},
        {"VH", "multi(0)disk(0)rdisk(0)partition(0)\\WINNT", false},
        {"01", "multi(0)disk(0)rdisk(x)partition(1)\\WINNT", false},
        {"0,", "multi(0)disk(0)rdisk(0)partition(0)\\WINNT", false},
        {",0", "multi(0)disk(0)rdisk(0)partition(0)\\WINNT", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tarvic::sameInstallation(c.locationKey, c.arcPath), c.same) << c.locationKey << " " << c.arcPath;
}

// For one-digit numbers, what NT 4.0 paths gave before: the two characters
// of each side, compared as one number.
TEST(ProfileRules, NtFourPathsOfOneDigitMatchAsTheyAlwaysDid) {
    // Runs every disk, partition, rdisk and partition below 10: 100 hive paths against 100 boot
    // paths, 10,000 comparisons in all.
    for (int disk = 0; disk < 10; ++disk)
        for (int partition = 0; partition < 10; ++partition) {
            const std::string hive = "\\Device\\Harddisk" + std::to_string(disk) + "\\Partition" +
                                     std::to_string(partition) + "\\WINNT\\System32\\Config\\SYSTEM";
            const auto where = tarvic::hiveLocation(hive).numbers;
            ASSERT_TRUE(where) << hive;
            const std::string key = tarvic::locationKey(*where);
            EXPECT_EQ(key, std::to_string(disk) + std::to_string(partition));
            for (int rdisk = 0; rdisk < 10; ++rdisk)
                for (int part = 0; part < 10; ++part) {
                    const std::string arc = "multi(0)disk(0)rdisk(" + std::to_string(rdisk) + ")partition(" +
                                            std::to_string(part) + ")\\WINNT";
                    // For one-digit values, disk*10+partition equals rdisk*10+part only when both
                    // pairs are equal; e.g. key "13" matches rdisk(1)partition(3) alone.
                    EXPECT_EQ(tarvic::sameInstallation(key, arc), disk * 10 + partition == rdisk * 10 + part)
                        << hive << " " << arc;
                }
        }
}

TEST(ProfileRules, WithoutTheNtPlatformTheDiskKeyMatchesTheKeyAsANumber) {
    // The key is read as a number and compared with the disk key. Empty or non-numeric text reads
    // as 0, which is why "" and "VH" match 0, and "1" matches 1 just as "01" does.
    struct Case {
        std::string locationKey;
        long diskKey;
        bool same;
    } cases[] = {
        {"01", 1, true},  {"01", 10, false}, {"10", 10, true}, {"13", 13, true}, {"02", 1, false},
        {"11", 1, false}, {"", 0, true},     {"VH", 0, true},  {"VH", 1, false}, {"1", 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tarvic::sameDiskKey(c.locationKey, c.diskKey), c.same) << c.locationKey << " " << c.diskKey;
}

TEST(ProfileRules, RankSwapPlan) {
    // An empty optional stands for a rank that could not be read.
    const std::optional<std::int32_t> unreadable;
    using Ranks = std::vector<std::optional<std::int32_t>>;
    using Plan = std::vector<RankWrite>;
    struct Case {
        const char* what;
        Ranks ranks;
        std::size_t chosen;
        std::optional<Plan> plan;
    };
    // ranks[i] is profile i's rank, and rank 0 marks the default; chosen indexes ranks, and each
    // RankWrite is {profile, from, to}. E.g. with {2,0,-1} and profile 0 chosen, profile 1 holds
    // rank 0, so it first takes rank 2, then profile 0 goes from 2 to 0. Other rank-0 profiles
    // move to distinct free ranks. An unreadable rank is neither the old default nor written.
    const std::vector<Case> cases = {
        {"the old default takes the chosen one's rank", {2, 0, -1}, 0, Plan{{1, 0, 2}, {0, 2, 0}}},
        {"a rank of -1 goes to the old default", {0, 1, -1}, 2, Plan{{0, 0, -1}, {2, -1, 0}}},
        {"the default chosen again writes nothing", {2, 0, -1}, 1, Plan{}},
        {"no default yet: only the chosen one", {1, 2}, 1, Plan{{1, 2, 0}}},
        {"two of rank 0, a third chosen: the last swaps, the first moves to a free rank", {0, 0, 2}, 2,
         Plan{{1, 0, 2}, {2, 2, 0}, {0, 0, 1}}},
        {"two of rank 0, the shown one chosen: the other moves", {0, 0, 1}, 1, Plan{{0, 0, 2}}},
        {"two of rank 0, the hidden one chosen", {0, 0, 1}, 0, Plan{{1, 0, 2}}},
        {"three of rank 0: distinct free ranks", {0, 0, 0, 2}, 2, Plan{{0, 0, 1}, {1, 0, 3}}},
        {"an unreadable rank is never the old default", {unreadable, 3, 0}, 1, Plan{{2, 0, 3}, {1, 3, 0}}},
        {"an unreadable rank is never written", {0, unreadable, 0}, 2, Plan{{0, 0, 1}}},
        {"a chosen profile of unreadable rank: no plan", {0, unreadable}, 1, std::nullopt},
        {"out of range: no plan", {0, 1}, 2, std::nullopt},
        {"no profiles: no plan", {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The optional plans compare as whole vectors, so the order of the writes is part of each
        // expectation.
        EXPECT_EQ(tarvic::rankSwapPlan(c.ranks, c.chosen), c.plan);
    }
}

TEST(ProfileRules, WaitNamesAndConfigNumbers) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Waits round to nearest with ties to even (2.5 to 2, 3.5 to 4), take the leading number of "7
    // s", clamp to the int32 range and read empty text as 0.
    const std::vector<std::pair<std::string, std::int32_t>> waits = {
        {"30", 30}, {"1", 1}, {"2.5", 2}, {"3.5", 4}, {"1.4", 1}, {"1.6", 2},
        {"7 s", 7}, {"1e20", kMax}, {"-1e20", kMin}, {"", 0},
    };
    for (const auto& [text, wait] : waits) EXPECT_EQ(tarvic::profileWait(text), wait) << text;

    // Value names pad the number to four digits and grow longer past 9999.
    EXPECT_EQ(tarvic::friendlyNameValue(1), "FriendlyName0001");
    EXPECT_EQ(tarvic::friendlyNameValue(42), "FriendlyName0042");
    EXPECT_EQ(tarvic::friendlyNameValue(10000), "FriendlyName10000");
    EXPECT_EQ(tarvic::configNumber("FriendlyName0002"), "0002");
    // The expectations show configNumber keeping the last four characters, or all of a shorter
    // text, so 10000 gives "0000".
    EXPECT_EQ(tarvic::configNumber("FriendlyName10000"), "0000");
    EXPECT_EQ(tarvic::configNumber("12"), "12");
}

} // namespace
