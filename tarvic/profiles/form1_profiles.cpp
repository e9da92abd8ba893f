// Form1's side of the hardware profiles: reading them into profilecombo,
// profilelist and Userwait, tying the chooser to the selected boot entry, and
// writing a new default profile and wait.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "helpers/number_text.h"
#include "platform/number_text.h"
#include "tarvic/exit/ext_win.h"
#include "tarvic/mainwindow/form1.h"
#include "tarvic/profiles/profile_rules.h"

namespace {

using platform::HKEY_LOCAL_MACHINE_;

const std::string kIdConfigKey = "System\\CurrentControlSet\\Control\\IDConfigDB";
const std::string kProfilesKey = kIdConfigKey + "\\Hardware Profiles";
const char* const kHivelistKey = "System\\CurrentControlSet\\Control\\hivelist";
const char* const kSystemHive = "\\REGISTRY\\MACHINE\\SYSTEM";
// The profile wait 0xFFFFFFFF: the boot waits until a profile is picked.
const char* const kWaitForChoice = "\u221E";
const char* const kWaitTip = "プロファイル選択待機時間";
const char* const kWaitForChoiceTip = " (\u221E: until a profile is chosen)";
const std::string kProfileTip = "デフォルトプロファイル";
// Item data of a profile whose rank could not be read; never taken for a rank.
constexpr long kRankUnreadable = std::numeric_limits<std::int32_t>::min();

struct Profile {
    std::string key;
    std::string name;
    std::optional<std::int32_t> rank;
};

// The profile subkeys in the order the registry lists them.
std::vector<Profile> readProfiles(ModuleIni& ini) {
    std::vector<Profile> profiles;
    for (std::uint32_t i = 0;; ++i) {
        const std::string subkey = ini.regEnum(HKEY_LOCAL_MACHINE_, kProfilesKey, i);
        if (subkey == "err") break;
        Profile p;
        p.key = kProfilesKey + "\\" + subkey;
        p.name = ini.regRead(HKEY_LOCAL_MACHINE_, p.key, "FriendlyName");
        p.rank = ini.regReadDword(HKEY_LOCAL_MACHINE_, p.key, "PreferenceOrder");
        profiles.push_back(std::move(p));
    }
    return profiles;
}

// What Userwait shows for a stored wait: a wait the box cannot take (below 1,
// or the mark for waiting until a profile is picked) as what it is, never as 1.
std::string storedWaitText(const std::optional<std::int32_t>& wait) {
    if (!wait) return "1";
    if (*wait == -1) return kWaitForChoice;
    return platform::decimalText(static_cast<std::uint32_t>(*wait));
}

void showProfileWait(Form1& f) {
    f.storedWaitText = storedWaitText(f.app.ini.regReadDword(HKEY_LOCAL_MACHINE_, kIdConfigKey, "UserWaitInterval"));
    f.showingStoredWait = true;
    f.Userwait.setText(f.storedWaitText);
    f.showingStoredWait = false;
    f.Userwait.setTooltip(f.storedWaitText == kWaitForChoice ? kWaitTip + std::string(kWaitForChoiceTip) : kWaitTip);
}

// The numbered name values without the NT platform.
void getNumberedProfiles(Form1& f) {
    auto& ini = f.app.ini;
    for (std::uint32_t i = 0;; ++i) {
        const std::string value = tarvic::friendlyNameValue(i + 1);
        const std::string name = ini.regRead(HKEY_LOCAL_MACHINE_, kIdConfigKey, value);
        f.profilecombo.addItem(name, static_cast<long>(i));
        f.profilelist.addItem(value, static_cast<long>(i));
        if (name == "err") {
            f.profilecombo.removeItem(static_cast<int>(i));
            break;
        }
    }
    const double current = helpers::val(ini.regRead(HKEY_LOCAL_MACHINE_, kIdConfigKey, "CurrentConfig"));
    const long index = current >= 1 && current <= 1e9 ? static_cast<long>(current) - 1 : -1;
    f.profilelist.tag = platform::decimalText(index);
    if (index >= 0 && index < f.profilecombo.listCount()) f.profilecombo.setListIndex(static_cast<int>(index));
    // What Set default writes is what the box shows, so it shows what is stored.
    showProfileWait(f);
}

// Every rank write of the plan, or none: a failed one undoes those before it.
// Empty when all were written, else why not and what the registry holds now.
std::string applyRanks(Form1& f, const std::vector<Profile>& profiles, const std::vector<tarvic::RankWrite>& plan) {
    auto& ini = f.app.ini;
    for (std::size_t k = 0; k < plan.size(); ++k) {
        const long result =
            ini.regWriteDword(HKEY_LOCAL_MACHINE_, profiles[plan[k].profile].key, "PreferenceOrder", plan[k].to);
        if (result == platform::ERROR_SUCCESS_) continue;
        std::string why = f.app.p.system.errorText(static_cast<std::uint32_t>(result));
        long undo = platform::ERROR_SUCCESS_;
        for (std::size_t j = k; j-- > 0;) {
            const long r = ini.regWriteDword(HKEY_LOCAL_MACHINE_, profiles[plan[j].profile].key,
                                             "PreferenceOrder", plan[j].from);
            if (r != platform::ERROR_SUCCESS_ && undo == platform::ERROR_SUCCESS_) undo = r;
        }
        if (undo != platform::ERROR_SUCCESS_)
            return why + "; putting the old order back failed too (" +
                   f.app.p.system.errorText(static_cast<std::uint32_t>(undo)) +
                   "). Check the hardware profiles before restarting";
        return why + ". The hardware profiles were left as they were";
    }
    return {};
}

// Makes the profile under key the only default, from the ranks as they are now
// (another tool may have changed them). Empty when done, else why not.
std::string setDefaultProfile(Form1& f, const std::string& key) {
    const std::vector<Profile> profiles = readProfiles(f.app.ini);
    std::vector<std::optional<std::int32_t>> ranks;
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        ranks.push_back(profiles[i].rank);
        if (profiles[i].key == key) chosen = i;
    }
    if (!chosen) return "it is no longer in the registry. The hardware profiles were left as they were";
    const auto plan = tarvic::rankSwapPlan(ranks, *chosen);
    if (!plan) return "its rank (PreferenceOrder) cannot be read. The hardware profiles were left as they were";
    return applyRanks(f, profiles, *plan);
}

// The location key of the running installation, empty when nothing tells
// it; why in that case.
std::string runningLocation(Form1& f, std::string& why) {
    const std::string hive = f.app.ini.regRead(HKEY_LOCAL_MACHINE_, kHivelistKey, kSystemHive);
    const tarvic::HiveLocation where = tarvic::hiveLocation(hive);
    if (where.numbers) return tarvic::locationKey(*where.numbers);
    if (where.volume.empty()) {
        why = hive == "err" ? "the registry does not name the volume it runs from"
                            : f.app.p.system.ansiToUtf8(hive) + " names no disk and partition";
        return {};
    }
    std::uint32_t disk = 0, partition = 0, error = 0;
    if (!f.app.p.system.volumeNumbers(where.volume, disk, partition, error)) {
        why = "\\\\.\\" + where.volume + " did not give its disk and partition (" + f.app.p.system.errorText(error) + ")";
        return {};
    }
    return tarvic::locationKey({disk, partition});
}

} // namespace

void Form1::Combo1_Click() {
    const int selected = Combo1.listIndex();
    if (selected < 0) return;
    if (!isNT(app.p)) {
        profilecombo.setEnabled(tarvic::sameDiskKey(profilecombo.tag, Combo1.itemData(selected)));
        return;
    }
    const auto entry = static_cast<std::size_t>(selected);
    profilecombo.setEnabled(entry < osPath.size() && tarvic::sameInstallation(profilecombo.tag, osPath[entry]));
    // Get_Prof's tip says why the running place is unknown; a known one leaves the entry's place to tell.
    if (profilecombo.tag.empty()) return;
    const bool placed = entry < osPath.size() && tarvic::bootEntryLocation(osPath[entry]);
    const std::string tip = placed ? kProfileTip
                                   : kProfileTip + " — Tarvic cannot tell which disk the boot entry " +
                                         (entry < osPath.size() ? app.p.system.ansiToUtf8(osPath[entry]) : "") +
                                         " lies on.";
    profilecombo.setTooltip(tip);
    Label6.setTooltip(tip);
}

void Form1::Userwait_Change() {
    // The stored wait is shown as it is; what the user types keeps to 1 or more.
    if (!showingStoredWait && helpers::val(Userwait.text()) < 1) Userwait.setText("1");
}

void Form1::Get_Prof() {
    if (!isNT(app.p)) {
        getNumberedProfiles(*this);
        return;
    }
    profilelist.tag.clear();
    const std::vector<Profile> profiles = readProfiles(app.ini);
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const Profile& p = profiles[i];
        const long data = p.rank ? *p.rank : kRankUnreadable;
        profilecombo.addItem(p.name, data);
        profilelist.addItem(p.key, data);
        if (p.rank == 0) {
            profilecombo.setListIndex(static_cast<int>(i));
            profilelist.tag = platform::decimalText(static_cast<int>(i));
        }
    }
    std::string why;
    profilecombo.tag = runningLocation(*this, why);
    // Why no boot entry can have these profiles; on the heading too, as a disabled list hears no pointer.
    const std::string tip =
        why.empty() ? kProfileTip
                    : kProfileTip + " — Tarvic cannot tell which boot entry is the running Windows: " + why + ".";
    profilecombo.setTooltip(tip);
    Label6.setTooltip(tip);
    profilecombo.setEnabled(true);
    Userwait.setEnabled(true);
    showProfileWait(*this);
}

Form1::SetprfResult Form1::setprf(int aa, const std::string& alsoWritten) {
    // No profiles, no choice, or another installation's entry: neither the
    // profile nor the wait is written.
    if (profilecombo.listCount() == 0 || !profilecombo.enabled() || aa < 0 || aa >= profilecombo.listCount() ||
        aa >= profilelist.listCount())
        return SetprfResult::NothingToWrite;
    const std::string profile = profilecombo.list(aa);
    std::string why;
    if (isNT(app.p)) {
        why = setDefaultProfile(*this, profilelist.list(aa));
    } else {
        const long r = app.ini.regWriteSz(HKEY_LOCAL_MACHINE_, kIdConfigKey, "CurrentConfig",
                                          tarvic::configNumber(profilelist.list(aa)));
        if (r != platform::ERROR_SUCCESS_)
            why = app.p.system.errorText(static_cast<std::uint32_t>(r)) +
                  ". The hardware profiles were left as they were";
    }
    if (!why.empty()) {
        writeFailed("Tarvic could not make \"" + profile + "\" the default hardware profile: " + why + "." +
                    alsoWritten);
        return SetprfResult::Failed;
    }
    // A wait the user left as shown is not written back: it may be one the box cannot hold.
    if (Userwait.text() == storedWaitText) return SetprfResult::Written;
    const long r = app.ini.regWriteDword(HKEY_LOCAL_MACHINE_, kIdConfigKey, "UserWaitInterval",
                                         tarvic::profileWait(Userwait.text()));
    if (r != platform::ERROR_SUCCESS_) {
        writeFailed("Tarvic made \"" + profile +
                    "\" the default hardware profile but could not set the profile wait: " +
                    app.p.system.errorText(static_cast<std::uint32_t>(r)) + "." + alsoWritten);
        return SetprfResult::Failed;
    }
    return SetprfResult::Written;
}
