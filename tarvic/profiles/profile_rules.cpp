#include "tarvic/profiles/profile_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "helpers/number_text.h"
#include "platform/ascii.h"
#include "platform/number_text.h"

namespace tarvic {
namespace {

// Where a lower-case word starts in text, in any letter case.
std::size_t findNoCase(const std::string& text, const std::string& word) {
    return platform::lowerAscii(text).find(word);
}

// The character after word, or the fallback'th character (from 1) when the
// word is not there; empty past the end.
std::string characterAfter(const std::string& path, const std::string& word, std::size_t fallback) {
    const std::size_t at = findNoCase(path, word);
    const std::size_t index = at == std::string::npos ? fallback - 1 : at + word.size();
    return index < path.size() ? path.substr(index, 1) : std::string();
}

} // namespace

std::string locationKey(const std::string& hivePath) {
    return characterAfter(hivePath, "harddisk", 8) + characterAfter(hivePath, "partition", 9);
}

bool sameInstallation(const std::string& locationKey, long diskKey) {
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
