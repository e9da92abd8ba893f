#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvic {

// A disk and a partition by their whole numbers.
struct DiskPartition {
    std::uint32_t disk = 0;
    std::uint32_t partition = 0;
    friend bool operator==(const DiskPartition&, const DiskPartition&) = default;
};

// What the running system's hive path says of its place: the numbers after
// "Harddisk" and "Partition" (NT 4.0), else the volume to ask for them, such
// as "HarddiskVolume1" (2000), else nothing. The words match in any case.
struct HiveLocation {
    std::optional<DiskPartition> numbers;
    std::string volume;
};
HiveLocation hiveLocation(const std::string& hivePath);

// The location key kept in profilecombo's tag: the two digits where both
// numbers have one ("01"), else both numbers with a comma between ("0,10").
std::string locationKey(const DiskPartition& where);

// The whole rdisk and partition numbers of a boot entry's ARC path under
// multi(0)disk(0); nothing for any other path, whose rdisk is no disk number.
std::optional<DiskPartition> bootEntryLocation(const std::string& arcPath);

// Whether the boot entry at arcPath is the running installation of the
// location key; never when either place is unknown.
bool sameInstallation(const std::string& locationKey, const std::string& arcPath);

// Without the NT platform no location key is read: the key and the diskKey
// compared as numbers, so that an empty key matches the entries without disk
// and partition digits (C:\).
bool sameDiskKey(const std::string& locationKey, long diskKey);

// One "PreferenceOrder" to write: profile (an index into the ranks given)
// goes from rank `from` to rank `to`.
struct RankWrite {
    std::size_t profile;
    std::int32_t from;
    std::int32_t to;
    friend bool operator==(const RankWrite&, const RankWrite&) = default;
};

// The writes that make profile `chosen` the only one of rank 0: the last other
// profile of rank 0 takes the chosen one's rank, the chosen one takes 0, and
// any further profile of rank 0 takes the lowest positive rank nobody holds.
// Ranks that could not be read (nullopt) are never written. Nothing (no plan)
// when chosen is out of range or its own rank could not be read; an empty plan
// when it already is the only default.
std::optional<std::vector<RankWrite>> rankSwapPlan(const std::vector<std::optional<std::int32_t>>& ranks,
                                                   std::size_t chosen);

// The profile wait to write for the text of Userwait: its number rounded to a
// whole number, half-way to even, kept inside 32 bits.
std::int32_t profileWait(const std::string& text);

// The numbered name value of profile n (from 1) without the NT platform:
// FriendlyName0001, ... FriendlyName10000.
std::string friendlyNameValue(std::uint32_t n);

// "CurrentConfig" for a numbered name value: its last four characters.
std::string configNumber(const std::string& valueName);

} // namespace tarvic
