// Every action that writes, run once to record its steps and then once more
// from the same start for each step, with that step failing, and for each two
// steps, with both failing: what the machine stores must end as before or as
// after, never in between unless the message says so, a failure that leaves
// the boot settings, the profiles, the start with Windows or the auto reboot
// schedule other than the user asked must be told, and what the message says
// is left as it was must be so.
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "scenario/machine.h"
#include "tarvic/autoreboot/areboot.h"
#include "tarvic/tray/set_startup.h"

namespace {

using platform::HKEY_CURRENT_USER_;
using platform::HKEY_LOCAL_MACHINE_;
using sim::FaultPlan;

const std::string kIdConfig = "System\\CurrentControlSet\\Control\\IDConfigDB";
const std::string kProfiles = kIdConfig + "\\Hardware Profiles";
const char* const kProfileKeys[] = {"0001", "0002", "0003"};

// The default is the second entry, on another partition than the running system.
std::string bootIniWithSecondDefault() {
    return "[boot loader]\r\n"
           "timeout=30\r\n"
           "default=multi(0)disk(0)rdisk(0)partition(2)\\WINNT\r\n"
           "[operating systems]\r\n"
           "multi(0)disk(0)rdisk(0)partition(1)\\WINNT=\"Windows 2000\" /fastdetect\r\n"
           "multi(0)disk(0)rdisk(0)partition(2)\\WINNT=\"Windows NT 4.0\"\r\n"
           "multi(0)disk(0)rdisk(1)partition(1)\\WINNT=\"Second disk\"\r\n";
}

// A settings file in use: a remembered drive, a schedule, and a section of
// someone else's that no write of Tarvic may lose.
const char* const kSettingsText = "[showtskbar]\r\nenable=0\r\n"
                                  "[osboot]\r\ntester=d:\\\r\n"
                                  "[autoreboot]\r\nspan=1\r\nweek=3\r\nmonth=4\r\ntime=600\r\nenabled=1\r\nforce=0\r\n"
                                  "[notes]\r\nkept=by another tool\r\n";

struct World : Machine {
    // Windows 2000 on d:, three hardware profiles, the settings above, a
    // saved window position and a Run key.
    void standard(bool bootDriveKeepsSecurity = true) {
        if (bootDriveKeepsSecurity) {
            windows2000WithBootDrive(bootIniWithSecondDefault());
        } else {
            sys.system.versionInfo = {5, 0, 2195, 2};
            sys.files.addDriveWithoutSecurity('d');
            sys.files.putFile("d:\\boot.ini", bootIniWithSecondDefault(), kHiddenSystemReadOnly);
            sys.registry.putString(HKEY_LOCAL_MACHINE_, kSetupKey, "bootdir", "d:\\");
        }
        const std::pair<const char*, std::uint32_t> profiles[] = {{"Docked", 2}, {"Undocked", 0}, {"Never", 1}};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string key = kProfiles + "\\" + kProfileKeys[i];
            sys.registry.putString(HKEY_LOCAL_MACHINE_, key, "FriendlyName", profiles[i].first);
            sys.registry.putDword(HKEY_LOCAL_MACHINE_, key, "PreferenceOrder", profiles[i].second);
        }
        sys.registry.putDword(HKEY_LOCAL_MACHINE_, kIdConfig, "UserWaitInterval", 5);
        sys.registry.putString(HKEY_LOCAL_MACHINE_, "System\\CurrentControlSet\\Control\\hivelist",
                               "\\REGISTRY\\MACHINE\\SYSTEM",
                               "\\Device\\Harddisk0\\Partition1\\WINNT\\System32\\Config\\SYSTEM");
        sys.registry.createKey(HKEY_CURRENT_USER_, kRunKey);
        sys.files.putFile(kSettings, kSettingsText);
        sys.userStore.set("Tarvic", "Form", "Top", "-300");
        sys.userStore.set("Tarvic", "Form", "Left", "250");
        sys.userStore.set("Tarvic", "Form", "Tray", "0");
    }
    // Starts the recording, or the run with one step failing; an action calls
    // it itself when what comes before is the user's preparation.
    std::function<void()> arm;
};

// What the machine stores, by the groups that must each end all before or all after.
using Snapshot = std::map<std::string, std::map<std::string, std::string>>;

std::string dwordText(World& w, const std::string& key, const std::string& name) {
    const auto v = w.sys.registry.value(HKEY_LOCAL_MACHINE_, key, name);
    return v ? std::to_string(v->first) + ":" + testing::PrintToString(v->second) : "<none>";
}

Snapshot snapshot(World& w) {
    Snapshot s;
    auto& files = w.sys.files;
    for (const std::string& path : files.listFiles()) s["files"][platform::lowerAscii(path)] = "";
    s["boot.ini"]["text"] = files.contents("d:\\boot.ini").value_or("<none>");
    s["boot.ini"]["attributes"] = std::to_string(files.getAttributes("d:\\boot.ini"));
    std::string security;
    std::uint32_t error = 0;
    s["boot.ini"]["security"] = files.getSecurity("d:\\boot.ini", security, error) ? security : "<unreadable>";
    for (const char* k : kProfileKeys)
        s["ranks"][k] = dwordText(w, kProfiles + "\\" + k, "PreferenceOrder");
    s["wait"]["UserWaitInterval"] = dwordText(w, kIdConfig, "UserWaitInterval");
    const auto run = w.sys.registry.value(HKEY_CURRENT_USER_, kRunKey, "Tarvic");
    s["run"]["Tarvic"] = run ? run->second : "<none>";
    for (const auto& [key, value] : w.sys.userStore.values) s["store " + key][key] = value;
    const auto setting = [&](const std::string& group, const std::string& section, const std::string& key) {
        s[group][section + "/" + key] = w.sys.profiles.getString(section, key, "<none>", 256, kSettings);
    };
    setting("settings kept", "showtskbar", "enable");
    setting("settings kept", "notes", "kept");
    setting("settings osboot", "osboot", "tester");
    setting("settings app", "app", "open");
    for (const char* key : {"span", "week", "month", "time", "enabled", "force"})
        setting("settings autoreboot", "autoreboot", key);
    return s;
}

struct Action {
    const char* name;
    std::function<void(World&)> setup; // up to the moment the action starts
    std::function<void(World&)> act;
    // The groups whose failure must reach the user.
    std::set<std::string> told;
    // A timed restart or power-off starts only when its writes are all in place.
    bool timed = false;
    bool armsItself = false;
};

void startStandard(World& w) {
    w.standard();
    w.start();
}

// A new default entry on the running installation, a new boot wait, a new
// default profile and profile wait.
void chooseNewDefaults(World& w) {
    Form1& f = *w.form1;
    w.ui.pick(f.Combo1, 0);
    w.ui.pick(f.profilecombo, 0);
    w.ui.type(f.Text1, "12");
    w.ui.type(f.Userwait, "7");
}

void pressAfterChoosing(World& w, int button) {
    chooseNewDefaults(w);
    w.ui.click(*w.form1->Command1[static_cast<std::size_t>(button)]);
}

const std::set<std::string> kBootGroups = {"boot.ini", "ranks", "wait", "files"};

std::vector<Action> actions() {
    return {
        {"Set default", startStandard, [](World& w) { pressAfterChoosing(w, 0); }, kBootGroups},
        {"And reboot", startStandard, [](World& w) { pressAfterChoosing(w, 1); }, kBootGroups, true},
        {"And pow off on a boot drive without security",
         [](World& w) {
             w.standard(false);
             w.start();
         },
         [](World& w) { pressAfterChoosing(w, 2); }, kBootGroups, true},
        {"Boot drive chosen with the label",
         [](World& w) {
             startStandard(w);
             w.sys.files.putFile("e:\\boot.ini", bootIniWithSecondDefault(), kHiddenSystemReadOnly);
         },
         [](World& w) {
             w.ui.whenShown("bootdrv", [&w] {
                 w.ui.pick(w.form1->bootDrive->Drive1, 2);
                 w.ui.click(w.form1->bootDrive->Command1);
             });
             w.ui.click(w.form1->btdrv);
         },
         {}},
        {"Boot drive chosen at the first start",
         [](World& w) {
             w.standard();
             w.sys.registry.putString(HKEY_LOCAL_MACHINE_, kSetupKey, "bootdir", "q:\\");
             w.sys.files.putFile(kSettings, "[notes]\r\nkept=by another tool\r\n");
         },
         [](World& w) {
             w.ui.whenShown("bootdrv", [&w] {
                 w.ui.pick(w.form1->bootDrive->Drive1, 1);
                 w.ui.click(w.form1->bootDrive->Command1);
             });
             // The dialog comes up inside the load, before Main has the window.
             w.form1 = std::make_unique<Form1>(w.app);
             w.form1->load();
             w.form1->Form_Load();
         },
         {}},
        {"Auto reboot OK", startStandard,
         [](World& w) {
             w.ui.whenShown("AReboot", [&w] {
                 AReboot& d = *w.form1->aReboot;
                 w.ui.click(*d.Option1[2]);
                 w.ui.pick(d.Combom, 9);
                 d.HScroll1.setValue(1200);
                 if (d.Check2.value() == 0) w.ui.click(d.Check2);
                 // The reads that fill the dialog come before: what fails is the save.
                 w.arm();
                 w.ui.click(d.Command1);
             });
             w.ui.click(w.form1->ar);
         },
         {"settings autoreboot"}, false, true},
        {"Auto reboot OK over a hand-edited schedule",
         [](World& w) {
             w.standard();
             w.sys.files.putFile(kSettings, "[autoreboot]\r\nspan=01\r\ntime=+600\r\nenabled=1\r\n"
                                            "[notes]\r\nkept=by another tool\r\n");
             w.start();
         },
         [](World& w) {
             w.ui.whenShown("AReboot", [&w] {
                 AReboot& d = *w.form1->aReboot;
                 w.ui.click(*d.Option1[2]);
                 w.ui.pick(d.Combom, 9);
                 w.arm();
                 w.ui.click(d.Command1);
             });
             w.ui.click(w.form1->ar);
         },
         {"settings autoreboot"}, false, true},
        {"Start with Windows on", startStandard, [](World& w) { w.ui.click(w.form1->strtup); }, {"run"}},
        {"Start with Windows off",
         [](World& w) {
             w.standard();
             w.sys.registry.putString(HKEY_CURRENT_USER_, kRunKey, "Tarvic",
                                      "\"C:\\Program Files\\Tarvic\\Tarvic.exe\" tray");
             w.start();
         },
         [](World& w) { w.ui.click(w.form1->strtup); }, {"run"}},
        {"Set default over two profiles of rank 0",
         [](World& w) {
             w.standard();
             w.sys.registry.putDword(HKEY_LOCAL_MACHINE_, kProfiles + "\\0003", "PreferenceOrder", 0);
             w.start();
         },
         [](World& w) { pressAfterChoosing(w, 0); }, kBootGroups},
        {"End", startStandard, [](World& w) { w.ui.click(*w.form1->Command1[3]); }, {}},
        {"End on the first run",
         [](World& w) {
             w.standard();
             std::uint32_t error = 0;
             w.sys.files.deleteFile(kSettings, error);
             w.start();
         },
         [](World& w) { w.ui.click(*w.form1->Command1[3]); }, {}},
    };
}

std::uint32_t errorFor(FaultPlan::Kind kind) {
    switch (kind) {
    case FaultPlan::Kind::Open:
        return 32; // another program holds the file
    case FaultPlan::Kind::Write:
    case FaultPlan::Kind::Flush:
        return 112; // the disk is full
    default:
        return 5;
    }
}

// What a message says about what is stored: the group, or one item of it
// (empty: all of it), is as before, as after, or may be neither.
enum class Claim { Before, After, Admitted };
struct Sentence {
    const char* words;
    const char* group;
    const char* item;
    Claim claim;
};
const char* const kTextKept = "The file keeps its old text, but its attributes could not be put back.";
const char* const kNewTextWithout = "but could not give it back its attributes";
const char* const kWaitNotSet = "but could not set the profile wait";
const char* const kNowDefault = "is now the default boot entry";
const char* const kScheduleUnread = "Auto reboot is off until Tarvic reads it again";
const Sentence kSentences[] = {
    {"The file was left as it was.", "boot.ini", "", Claim::Before},
    {"The boot settings were not changed.", "boot.ini", "", Claim::Before},
    {kTextKept, "boot.ini", "text", Claim::Before},
    {kTextKept, "boot.ini", "security", Claim::Before},
    {kTextKept, "boot.ini", "attributes", Claim::Admitted},
    {kNewTextWithout, "boot.ini", "text", Claim::After},
    {kNewTextWithout, "boot.ini", "attributes", Claim::Admitted},
    {kNowDefault, "boot.ini", "text", Claim::After},
    {"The hardware profiles were left as they were", "ranks", "", Claim::Before},
    {"Check the hardware profiles before restarting", "ranks", "", Claim::Admitted},
    {kWaitNotSet, "ranks", "", Claim::After},
    {kWaitNotSet, "wait", "", Claim::Before},
    {"The schedule was left as it was.", "settings autoreboot", "", Claim::Before},
    {"nor put the old one back", "settings autoreboot", "", Claim::Admitted},
    {"could not be set to start with Windows", "run", "", Claim::Before},
    {"could not be removed from the programs that start with Windows", "run", "", Claim::Before},
};

using Items = std::map<std::string, std::string>;

// The items of a group that a message admits may be neither before nor after.
Items without(const Items& items, const std::set<std::string>& admitted) {
    if (admitted.count("") != 0) return {};
    Items kept;
    for (const auto& [item, value] : items)
        if (admitted.count(item) == 0) kept[item] = value;
    return kept;
}

// A temporary of the boot.ini replacement: one whose removal failed stays
// until the next write removes it.
bool isTemporary(const std::string& path) { return path.find(".tarvic-new") != std::string::npos; }

struct Outcome {
    Snapshot now;
    std::vector<std::string> messages; // the boxes shown since the action started
    std::vector<FaultPlan::Step> steps;
    bool asPlanned = false;
    bool timerRunning = false;
    bool checked = false;
    std::size_t openKeys = 0;
    // The auto reboot schedule as the main window shows it, and as read from the settings now.
    std::string scheduleShown, scheduleStored;
    bool scheduleOn = false;
};

// The action from its start, with the given steps failing (none: recorded).
Outcome runAction(const Action& a, const std::vector<FaultPlan::Failure>& failures) {
    auto w = std::make_unique<World>();
    a.setup(*w);
    const std::size_t boxes = w->ui.messageBoxes.size();
    w->arm = [&w, &failures] {
        if (failures.empty())
            w->sys.faults.record();
        else
            w->sys.faults.fail(failures);
    };
    if (!a.armsItself) w->arm();
    a.act(*w);
    w->sys.faults.stop();
    Outcome r;
    r.now = snapshot(*w);
    for (std::size_t i = boxes; i < w->ui.messageBoxes.size(); ++i) r.messages.push_back(w->ui.messageBoxes[i].text);
    r.steps = w->sys.faults.steps();
    r.asPlanned = failures.empty() || (w->sys.faults.failed() && !w->sys.faults.diverged());
    r.timerRunning = w->form1 && w->ui.timerRunning(w->form1->Timer2);
    r.checked = w->form1 && w->form1->strtup.checked();
    r.openKeys = w->sys.registry.openKeyCount();
    if (w->form1) {
        r.scheduleShown = w->form1->labelAUTOREBOOT.caption();
        r.scheduleOn = tarvic::autoRebootOn(w->form1->AutoRebootSchedule);
        w->form1->LDautoreboot();
        r.scheduleStored = w->form1->labelAUTOREBOOT.caption();
    }
    return r;
}

bool sameGroup(const Snapshot& a, const Snapshot& b, const std::string& group) {
    const auto x = a.find(group);
    const auto y = b.find(group);
    return (x == a.end() && y == b.end()) || (x != a.end() && y != b.end() && x->second == y->second);
}

// The checks after a run with failures: each group as before or as after
// (leaving out what a message admits), the user told of what was not done,
// and every message true to what is stored.
void expectHeld(const Action& a, const Snapshot& before, const Snapshot& after, const Outcome& run,
                const std::vector<FaultPlan::Failure>& failures) {
    EXPECT_EQ(run.openKeys, 0u) << "every key is closed again";
    std::map<std::string, std::set<std::string>> admitted;
    bool scheduleUnread = false;
    for (const std::string& text : run.messages) {
        scheduleUnread = scheduleUnread || text.find(kScheduleUnread) != std::string::npos;
        for (const Sentence& s : kSentences) {
            if (text.find(s.words) == std::string::npos) continue;
            if (s.claim == Claim::Admitted) {
                admitted[s.group].insert(s.item);
                continue;
            }
            const Snapshot& claimed = s.claim == Claim::Before ? before : after;
            const auto group = [&](const Snapshot& x) {
                const auto it = x.find(s.group);
                const Items items = it == x.end() ? Items{} : it->second;
                if (*s.item == '\0') return items;
                const auto item = items.find(s.item);
                return item == items.end() ? Items{} : Items{*item};
            };
            EXPECT_EQ(group(run.now), group(claimed))
                << "the message says \"" << s.words << "\" of " << s.group << " " << s.item << ":\n" << text;
        }
    }

    // A schedule read in part would fire as one nobody stored.
    if (scheduleUnread)
        EXPECT_FALSE(run.scheduleOn) << "the message says \"" << kScheduleUnread << "\"";
    else
        EXPECT_EQ(run.scheduleShown, run.scheduleStored) << "the main window shows the schedule stored";

    bool temporaryFailed = false;
    for (const auto& f : failures) temporaryFailed = temporaryFailed || isTemporary(f.step.target);
    for (const auto& [group, all] : run.now) {
        Items items = without(all, admitted[group]);
        if (group == "files" && temporaryFailed)
            std::erase_if(items, [](const auto& item) { return isTemporary(item.first); });
        const auto was = before.find(group);
        const auto clean = after.find(group);
        const bool asBefore = was != before.end() && without(was->second, admitted[group]) == items;
        const bool asAfter = clean != after.end() && without(clean->second, admitted[group]) == items;
        EXPECT_TRUE(asBefore || asAfter) << group << " is neither as before nor as after:\n"
                                         << testing::PrintToString(all);
    }
    for (const auto& [group, items] : after)
        EXPECT_TRUE(run.now.count(group) != 0 || before.count(group) == 0) << group << " is gone";

    bool allDone = true;
    for (const std::string& group : a.told) {
        if (sameGroup(run.now, after, group)) continue;
        allDone = false;
        EXPECT_FALSE(run.messages.empty()) << group << " was not written and the user was not told";
    }
    if (a.timed && !allDone) {
        EXPECT_FALSE(run.timerRunning) << "no restart into what was not written";
    }
    if (a.told.count("run") != 0) {
        EXPECT_EQ(run.checked, isRegistered(run.now.at("run").at("Tarvic"), "Tarvic"))
            << "the check mark shows what the Run key holds";
    }
}

std::string describe(const FaultPlan::Step& step) {
    return "step " + std::to_string(step.id) + ": " + FaultPlan::name(step.kind) + " " + step.target;
}

FaultPlan::Failure failing(const FaultPlan::Step& step) { return {step, errorFor(step.kind)}; }

// The action once without failures: what it starts from, what it leaves, and its steps.
struct Clean {
    Snapshot before, after;
    std::vector<FaultPlan::Step> steps;
};

Clean cleanRun(const Action& a) {
    World w;
    a.setup(w);
    Clean c;
    c.before = snapshot(w);
    const Outcome run = runAction(a, {});
    c.after = run.now;
    c.steps = run.steps;
    EXPECT_TRUE(run.messages.empty()) << "the action works when nothing fails";
    EXPECT_NE(c.before, c.after) << "the action writes something";
    return c;
}

TEST(FaultInjection, EveryStepOfEveryWriteFailsInTurnAndNothingIsHalfDone) {
    int faults = 0;
    int writes = 0;
    for (const Action& a : actions()) {
        SCOPED_TRACE(a.name);
        const Clean clean = cleanRun(a);
        ++writes;
        for (const FaultPlan::Step& step : clean.steps) {
            SCOPED_TRACE(describe(step));
            const std::vector<FaultPlan::Failure> failures = {failing(step)};
            const Outcome run = runAction(a, failures);
            ASSERT_TRUE(run.asPlanned) << "the run repeats the recorded one up to the step";
            ++faults;
            expectHeld(a, clean.before, clean.after, run, failures);
        }
        std::printf("%s: %zu steps\n", a.name, clean.steps.size());
    }
    std::printf("fault injection: %d faults injected over %d writes, %s\n", faults, writes,
                testing::Test::HasFailure() ? "some did not hold" : "all held");
}

// The auto reboot dialog reads the old schedule before writing the new one,
// so that a failed write can put it back. The profile calls read a file they
// cannot open as a missing key, so a failed read of an old value that is there
// must never lead the undo to remove that key while the message says the
// schedule was left as it was. These pairs are counted apart.
bool isFailedOldScheduleRead(const Action& a, const std::vector<FaultPlan::Step>& steps, const FaultPlan::Step& first) {
    if (std::string(a.name).rfind("Auto reboot OK", 0) != 0 || first.kind != FaultPlan::Kind::Open) return false;
    for (const FaultPlan::Step& s : steps) {
        if (s.kind == FaultPlan::Kind::Write) return first.id < s.id;
    }
    return false;
}

// Every pair of one action: the first failure from its clean run, the second
// from the run the first one took; which pairs, chosen by the first failure.
int forEveryPair(const Action& a, const Clean& clean,
                 const std::function<bool(const std::vector<FaultPlan::Step>&, const FaultPlan::Step&)>& take) {
    int pairs = 0;
    for (const FaultPlan::Step& first : clean.steps) {
        if (!take(clean.steps, first)) continue;
        SCOPED_TRACE("first " + describe(first));
        const Outcome afterFirst = runAction(a, {failing(first)});
        for (const FaultPlan::Step& second : afterFirst.steps) {
            if (second.id <= first.id) continue;
            SCOPED_TRACE("then " + describe(second));
            const std::vector<FaultPlan::Failure> failures = {failing(first), failing(second)};
            const Outcome run = runAction(a, failures);
            EXPECT_TRUE(run.asPlanned) << "the run repeats the one with the first failure up to the second";
            if (!run.asPlanned) continue;
            ++pairs;
            expectHeld(a, clean.before, clean.after, run, failures);
        }
    }
    return pairs;
}

// The second failure strikes the road the first one took: what puts things
// back, or what the action does next.
TEST(FaultInjection, EveryTwoStepsOfEveryWriteFailTogetherAndTheMessageIsTrue) {
    int pairs = 0;
    int writes = 0;
    for (const Action& a : actions()) {
        SCOPED_TRACE(a.name);
        const Clean clean = cleanRun(a);
        ++writes;
        const int here = forEveryPair(a, clean, [&a](const auto& steps, const FaultPlan::Step& first) {
            return !isFailedOldScheduleRead(a, steps, first);
        });
        pairs += here;
        std::printf("%s: %d pairs\n", a.name, here);
    }
    std::printf("fault injection: %d pairs of faults injected over %d writes, %s\n", pairs, writes,
                testing::Test::HasFailure() ? "some did not hold" : "all held");
}

// The pairs left out above: a failed read of the old schedule, then any later step.
TEST(FaultInjection, AutoRebootUndoAfterAFailedReadOfTheOldScheduleKeepsIt) {
    for (const Action& a : actions()) {
        if (std::string(a.name).rfind("Auto reboot OK", 0) != 0) continue;
        SCOPED_TRACE(a.name);
        const Clean clean = cleanRun(a);
        const int pairs = forEveryPair(a, clean, [&a](const auto& steps, const FaultPlan::Step& first) {
            return isFailedOldScheduleRead(a, steps, first);
        });
        std::printf("%s: %d pairs after a failed read of the old schedule\n", a.name, pairs);
    }
}

} // namespace
