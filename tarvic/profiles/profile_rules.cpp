#include "tarvic/profiles/profile_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "helpers/number_text.h"
#include "platform/ascii.h"
#include "platform/number_text.h"

namespace tarvic {
namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// The digits that start at i, or nothing.
std::string digitsAt(const std::string& text, std::size_t i) {
    std::size_t end = i;
    while (end < text.size() && digit(text[end])) ++end;
    return i < end ? text.substr(i, end - i) : std::string();
}

// A whole number written in digits, or nothing when there are none or it does not fit.
std::optional<std::uint32_t> number(const std::string& digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : digits) {
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
        if (n > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(n);
}

// The number written right after the first word (found in any letter case).
std::optional<std::uint32_t> numberAfter(const std::string& text, const std::string& word) {
    const std::size_t at = platform::lowerAscii(text).find(word);
    if (at == std::string::npos) return std::nullopt;
    return number(digitsAt(text, at + word.size()));
}

std::optional<DiskPartition> both(std::optional<std::uint32_t> disk, std::optional<std::uint32_t> partition) {
    if (!disk || !partition) return std::nullopt;
    return DiskPartition{*disk, *partition};
}

// The place a location key names, or nothing.
std::optional<DiskPartition> keyLocation(const std::string& key) {
    const std::size_t comma = key.find(',');
    if (comma != std::string::npos) {
        const std::string disk = key.substr(0, comma), partition = key.substr(comma + 1);
        if (digitsAt(disk, 0) != disk || digitsAt(partition, 0) != partition) return std::nullopt;
        return both(number(disk), number(partition));
    }
    if (key.size() != 2 || !digit(key[0]) || !digit(key[1])) return std::nullopt;
    return DiskPartition{static_cast<std::uint32_t>(key[0] - '0'), static_cast<std::uint32_t>(key[1] - '0')};
}

} // namespace

HiveLocation hiveLocation(const std::string& hivePath) {
    HiveLocation where;
    where.numbers = both(numberAfter(hivePath, "harddisk"), numberAfter(hivePath, "partition"));
    if (where.numbers) return where;
    const std::string device = "\\device\\harddiskvolume";
    if (platform::lowerAscii(hivePath).rfind(device, 0) != 0) return where;
    const std::string n = digitsAt(hivePath, device.size());
    const std::size_t end = device.size() + n.size();
    // Only a volume's own name goes to the system, nothing of what follows it.
    if (number(n) && (end == hivePath.size() || hivePath[end] == '\\')) where.volume = "HarddiskVolume" + n;
    return where;
}

std::string locationKey(const DiskPartition& where) {
    const std::string disk = platform::decimalText(where.disk), partition = platform::decimalText(where.partition);
    return where.disk < 10 && where.partition < 10 ? disk + partition : disk + "," + partition;
}

std::optional<DiskPartition> bootEntryLocation(const std::string& arcPath) {
    // Only under multi(0)disk(0) is rdisk() the disk's number: scsi() names it by
    // its target in disk(), signature() by a mark on the disk, multi(1) another adapter.
    if (platform::lowerAscii(arcPath).rfind("multi(0)disk(0)rdisk(", 0) != 0) return std::nullopt;
    return both(numberAfter(arcPath, "rdisk("), numberAfter(arcPath, "partition("));
}

bool sameInstallation(const std::string& locationKey, const std::string& arcPath) {
    const auto running = keyLocation(locationKey);
    const auto entry = bootEntryLocation(arcPath);
    return running && entry && *running == *entry;
}

bool sameDiskKey(const std::string& locationKey, long diskKey) {
    return helpers::val(locationKey) == static_cast<double>(diskKey);
}

std::optional<std::vector<RankWrite>> rankSwapPlan(const std::vector<std::optional<std::int32_t>>& ranks,
                                                   std::size_t chosen) {
    if (chosen >= ranks.size() || !ranks[chosen]) return std::nullopt;
    const std::int32_t chosenRank = *ranks[chosen];
    std::vector<std::size_t> defaults;
    for (std::size_t i = 0; i < ranks.size(); ++i)
        if (i != chosen && ranks[i] == 0) defaults.push_back(i);

    std::vector<RankWrite> plan;
    std::vector<std::optional<std::int32_t>> after = ranks;
    if (chosenRank != 0) {
        if (!defaults.empty()) {
            plan.push_back({defaults.back(), 0, chosenRank});
            after[defaults.back()] = chosenRank;
            defaults.pop_back();
        }
        plan.push_back({chosen, chosenRank, 0});
        after[chosen] = 0;
    }
    // The profile the window showed as default is the last one of rank 0, so
    // the earlier ones are the strays another tool left.
    std::int32_t free = 0;
    for (std::size_t stray : defaults) {
        do {
            ++free;
        } while (std::find(after.begin(), after.end(), std::optional<std::int32_t>(free)) != after.end());
        plan.push_back({stray, 0, free});
        after[stray] = free;
    }
    return plan;
}

std::int32_t profileWait(const std::string& text) {
    const double v = helpers::val(text);
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    if (v >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (v <= kMin) return std::numeric_limits<std::int32_t>::min();
    double whole = std::floor(v);
    const double rest = v - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1;
    return static_cast<std::int32_t>(std::clamp(whole, kMin, kMax));
}

std::string friendlyNameValue(std::uint32_t n) {
    std::string digits = platform::decimalText(n);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return "FriendlyName" + digits;
}

std::string configNumber(const std::string& valueName) {
    return valueName.size() <= 4 ? valueName : valueName.substr(valueName.size() - 4);
}

} // namespace tarvic
