/*
 * Tests replaceFileAtomically against the simulated file system. The new text must take the old
 * file's place with the old attributes, owner and access list, and no temporary file may be left
 * behind. Wrapper file systems inject failures. FailNthChange numbers each changing call and fails
 * the chosen ones, and MoveLosesAttributes models a rename that drops the attributes. The failure
 * tests raise the failing number until a run no longer reaches it, so every change point of the
 * replace is struck without knowing how many there are.
 */
#include "tarvic/boot/replace_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/sim/sim_file_system.h"

using namespace platform;
using sim::SimFileSystem;
using tarvic::replaceFileAtomically;
using tarvic::ReplaceStep;

namespace {

const std::string kPath = "c:\\boot.ini";
const std::string kOld = "[boot loader]\r\ntimeout=30\r\n";
const std::string kNew = "[boot loader]\r\ntimeout=5\r\n";
// boot.ini as setup leaves it, in a root whose new files anyone may change.
const std::string kAdminsOnly = "O:Administrators D:(Administrators: full)(Users: read)";
const std::string kOpenRoot = "O:creator D:(Everyone: change)";
// Read-only, hidden and system together, as the old file is set up by default.
constexpr std::uint32_t kRhs = FILE_ATTRIBUTE_READONLY_ | FILE_ATTRIBUTE_HIDDEN_ | FILE_ATTRIBUTE_SYSTEM_;

// NORMAL and HIDDEN alone are included, so that attributes other than the usual three are carried
// too.
const std::uint32_t kAttributeSets[] = {FILE_ATTRIBUTE_ARCHIVE_, FILE_ATTRIBUTE_NORMAL_, kRhs,
                                        kRhs | FILE_ATTRIBUTE_ARCHIVE_, FILE_ATTRIBUTE_HIDDEN_};

// Fails the n-th call that changes something, whichever it is, or each of a set.
class FailNthChange : public FileSystem {
public:
    FailNthChange(FileSystem& inner, int n) : FailNthChange(inner, std::set<int>{n}) {}
    FailNthChange(FileSystem& inner, std::set<int> which) : inner_(inner), which_(std::move(which)) {}
    std::uint32_t getAttributes(const std::string& p) override { return inner_.getAttributes(p); }
    // Only calls that change something pass through fail(). Reads, getAttributes, getSecurity and
    // driveRoots go straight to the inner file system and are not counted.
    bool setAttributes(const std::string& p, std::uint32_t a, std::uint32_t& e) override
    {
        return fail(e) ? false : inner_.setAttributes(p, a, e);
    }
    bool readFile(const std::string& p, std::string& b, std::uint32_t& e) override
    {
        return inner_.readFile(p, b, e);
    }
    bool writeNewFile(const std::string& p, const std::string& b, const std::string& s, std::uint32_t& e) override
    {
        return fail(e) ? false : inner_.writeNewFile(p, b, s, e);
    }
    bool moveReplace(const std::string& s, const std::string& t, std::uint32_t& e) override
    {
        return fail(e) ? false : inner_.moveReplace(s, t, e);
    }
    bool deleteFile(const std::string& p, std::uint32_t& e) override
    {
        return fail(e) ? false : inner_.deleteFile(p, e);
    }
    bool getSecurity(const std::string& p, std::string& d, std::uint32_t& e) override
    {
        return inner_.getSecurity(p, d, e);
    }
    bool setSecurity(const std::string& p, const std::string& d, std::uint32_t& e) override
    {
        return fail(e) ? false : inner_.setSecurity(p, d, e);
    }
    std::vector<std::string> driveRoots() override { return inner_.driveRoots(); }
    // This becomes true once the count reaches the largest chosen number, that is, once the last
    // planned failure has been struck.
    bool failed() const { return count_ >= *which_.rbegin(); }
    int changes() const { return count_; }

private:
    // The count goes up before the check, so changes are numbered from 1. A struck call never
    // reaches the inner file system, so it changes nothing.
    bool fail(std::uint32_t& e)
    {
        if (which_.count(++count_) == 0)
            return false;
        e = 1117; // ERROR_IO_DEVICE
        return true;
    }
    FileSystem& inner_;
    std::set<int> which_;
    int count_ = 0;
};

// Counts the changes of a run in which none fails.
class CountChanges : public FailNthChange {
public:
    // The set {0} never matches, because the first change is numbered 1. Only changes() is of use
    // here.
    explicit CountChanges(FileSystem& inner) : FailNthChange(inner, 0) {}
};

// A volume whose rename leaves the attributes behind and which then refuses
// to set them: the one failure that comes after the new text is in place.
class MoveLosesAttributes : public FileSystem {
public:
    explicit MoveLosesAttributes(SimFileSystem& inner) : inner_(inner) {}
    std::uint32_t getAttributes(const std::string& p) override { return inner_.getAttributes(p); }
    bool setAttributes(const std::string& p, std::uint32_t a, std::uint32_t& e) override
    {
        // After the first successful move, every attribute change fails with 5.
        if (moved_) {
            e = 5;
            return false;
        }
        return inner_.setAttributes(p, a, e);
    }
    bool readFile(const std::string& p, std::string& b, std::uint32_t& e) override { return inner_.readFile(p, b, e); }
    bool writeNewFile(const std::string& p, const std::string& b, const std::string& s, std::uint32_t& e) override
    {
        return inner_.writeNewFile(p, b, s, e);
    }
    bool moveReplace(const std::string& s, const std::string& t, std::uint32_t& e) override
    {
        if (!inner_.moveReplace(s, t, e))
            return false;
        // Leaves only ARCHIVE on the moved file, dropping whatever attributes it had.
        inner_.setAttributes(t, FILE_ATTRIBUTE_ARCHIVE_, e);
        moved_ = true;
        return true;
    }
    bool deleteFile(const std::string& p, std::uint32_t& e) override { return inner_.deleteFile(p, e); }
    bool getSecurity(const std::string& p, std::string& d, std::uint32_t& e) override
    {
        return inner_.getSecurity(p, d, e);
    }
    bool setSecurity(const std::string& p, const std::string& d, std::uint32_t& e) override
    {
        return inner_.setSecurity(p, d, e);
    }
    std::vector<std::string> driveRoots() override { return inner_.driveRoots(); }

private:
    SimFileSystem& inner_;
    bool moved_ = false;
};

// The old boot.ini, guarded as setup leaves it.
void putOld(SimFileSystem& fs, std::uint32_t attributes)
{
    // New files in the root would inherit kOpenRoot. The old file gets kAdminsOnly explicitly, so
    // a copy that only inherited its security would show the wrong descriptor.
    fs.inheritedSecurity = kOpenRoot;
    fs.putFile(kPath, kOld, attributes);
    std::uint32_t error = 0;
    ASSERT_TRUE(fs.setSecurity(kPath, kAdminsOnly, error));
}

std::string securityOf(SimFileSystem& fs, const std::string& path)
{
    std::string descriptor;
    std::uint32_t error = 0;
    return fs.getSecurity(path, descriptor, error) ? descriptor : "<error " + std::to_string(error) + ">";
}

// Checks the text, descriptor and attributes, and that no other file remains.
void expectUntouched(SimFileSystem& fs, std::uint32_t attributes)
{
    EXPECT_EQ(fs.contents(kPath), kOld);
    EXPECT_EQ(securityOf(fs, kPath), kAdminsOnly);
    EXPECT_EQ(fs.getAttributes(kPath), attributes);
    EXPECT_EQ(fs.listFiles(), std::vector<std::string>{kPath});
}

TEST(ReplaceFile, NewTextKeepsTheOldAttributes)
{
    for (std::uint32_t attributes : kAttributeSets) {
        SimFileSystem fs;
        putOld(fs, attributes);
        const auto r = replaceFileAtomically(fs, kPath, kNew);
        EXPECT_TRUE(r.ok) << static_cast<int>(r.step);
        EXPECT_EQ(fs.contents(kPath), kNew);
        EXPECT_EQ(fs.getAttributes(kPath), attributes);
        EXPECT_EQ(securityOf(fs, kPath), kAdminsOnly) << "owner and access list carried over";
        EXPECT_EQ(fs.listFiles(), std::vector<std::string>{kPath});
    }
}

// Whoever opens the new text before it takes boot.ini's place keeps that
// handle: it must never have been open to more than the old file.
TEST(ReplaceFile, TheNewTextIsNeverUnderTheFoldersAccessList)
{
    // history lists the descriptors the final file has carried. It must never include kOpenRoot.
    const struct {
        bool ownerAtCreation;
        std::vector<std::string> history;
    } cases[] = {
        {true, {kAdminsOnly}},
        // The owner follows the creation; the access list is there from the start.
        {false, {"O:creator D:(Administrators: full)(Users: read)", kAdminsOnly}},
    };
    for (const auto& c : cases) {
        SimFileSystem fs;
        putOld(fs, kRhs);
        if (!c.ownerAtCreation)
            fs.ownersNotGivenAtCreation.insert("Administrators");
        const auto r = replaceFileAtomically(fs, kPath, kNew);
        EXPECT_TRUE(r.ok) << static_cast<int>(r.step);
        EXPECT_EQ(fs.contents(kPath), kNew);
        EXPECT_EQ(fs.securityHistory(kPath), c.history);
    }
}

TEST(ReplaceFile, NamedFailuresLeaveTheFileAsItWas)
{
    // Each simulated failure must surface with its own error code and the step it struck.
    const struct {
        SimFileSystem::Op op;
        std::uint32_t error;
        ReplaceStep step;
        bool ownerAfterwards = false;
    } cases[] = {
        {SimFileSystem::Op::Open, 5, ReplaceStep::Write},
        {SimFileSystem::Op::Write, 112, ReplaceStep::Write},
        {SimFileSystem::Op::Attributes, 5, ReplaceStep::SetAttributes},
        {SimFileSystem::Op::Rename, 32, ReplaceStep::Replace},
        {SimFileSystem::Op::ReadSecurity, 5, ReplaceStep::ReadSecurity},
        {SimFileSystem::Op::WriteSecurity, 1307, ReplaceStep::SetSecurity, true},
    };
    for (const auto& c : cases) {
        SimFileSystem fs;
        putOld(fs, kRhs);
        // With the owner not given at creation, the owner has to be written afterwards, which is
        // where this row's WriteSecurity failure is expected to land.
        if (c.ownerAfterwards)
            fs.ownersNotGivenAtCreation.insert("Administrators");
        fs.failOn(c.op, c.error);
        const auto r = replaceFileAtomically(fs, kPath, kNew);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.step, c.step);
        expectUntouched(fs, kRhs);
    }
}

TEST(ReplaceFile, AnyFailingChangeLeavesTheFileAsItWas)
{
    for (bool ownerAfterwards : {false, true}) {
        for (std::uint32_t attributes : kAttributeSets) {
            // n rises until a run ends before reaching the n-th change. That run must succeed, and
            // the loop stops there.
            for (int n = 1;; ++n) {
                SimFileSystem fs;
                putOld(fs, attributes);
                if (ownerAfterwards)
                    fs.ownersNotGivenAtCreation.insert("Administrators");
                FailNthChange failing(fs, n);
                const auto r = replaceFileAtomically(failing, kPath, kNew);
                if (!failing.failed()) {
                    EXPECT_TRUE(r.ok);
                    break;
                }
                SCOPED_TRACE(testing::Message() << "attributes " << attributes << ", change " << n
                                                << (ownerAfterwards ? ", owner given afterwards" : ""));
                EXPECT_FALSE(r.ok);
                // This is the error FailNthChange reports.
                EXPECT_EQ(r.error, 1117u);
                expectUntouched(fs, attributes);
            }
        }
    }
}

// A second failure may strike what puts things back: the old text stays all
// the same, and the result says what else is not as it was.
TEST(ReplaceFile, AnyTwoFailingChangesLeaveTheOldTextAndSayWhatElseIsNotAsItWas)
{
    for (std::uint32_t attributes : kAttributeSets) {
        SimFileSystem clean;
        putOld(clean, attributes);
        // The counted run gives the number of changes in a clean run, which bounds where a first
        // failure can strike.
        CountChanges counted(clean);
        ASSERT_TRUE(replaceFileAtomically(counted, kPath, kNew).ok);
        // Up to the first failure a run is the clean one.
        for (int n = 1; n <= counted.changes(); ++n) {
            // m rises past n until a run no longer reaches it, so every failure during the putting
            // back is covered.
            for (int m = n + 1;; ++m) {
                SimFileSystem fs;
                putOld(fs, attributes);
                FailNthChange failing(fs, {n, m});
                const auto r = replaceFileAtomically(failing, kPath, kNew);
                if (!failing.failed())
                    break;
                SCOPED_TRACE(testing::Message() << "attributes " << attributes << ", changes " << n << " and " << m);
                EXPECT_FALSE(r.ok);
                EXPECT_EQ(r.error, 1117u);
                EXPECT_EQ(fs.contents(kPath), kOld);
                EXPECT_EQ(securityOf(fs, kPath), kAdminsOnly);
                // attributesCleared must be set exactly when the attributes differ from the old
                // ones.
                EXPECT_EQ(fs.getAttributes(kPath) != attributes, r.attributesCleared);
                // Leftovers are allowed only under names that start with kPath + ".tarvic-new".
                for (const std::string& f : fs.listFiles())
                    EXPECT_TRUE(f == kPath || f.rfind(kPath + ".tarvic-new", 0) == 0) << f;
            }
        }
    }
}

TEST(ReplaceFile, StaleTemporariesGoAndOneThatStaysIsPassedOver)
{
    SimFileSystem fs;
    fs.putFile(kPath, kOld, kRhs);
    fs.putFile(kPath + ".tarvic-new", "stale, kept by a failing delete", kRhs);
    fs.putFile(kPath + ".tarvic-new2", "stale", kRhs);
    fs.putFile(kPath + ".tarvic-new101", "not a name of ours", kRhs);
    // The failing delete keeps ".tarvic-new". The replace must still succeed, remove
    // ".tarvic-new2" and leave ".tarvic-new101" as it was.
    fs.failOn(SimFileSystem::Op::Delete, 5);
    const auto r = replaceFileAtomically(fs, kPath, kNew);
    EXPECT_TRUE(r.ok) << static_cast<int>(r.step);
    EXPECT_EQ(fs.contents(kPath), kNew);
    EXPECT_EQ(fs.getAttributes(kPath), kRhs);
    EXPECT_EQ(fs.contents(kPath + ".tarvic-new"), "stale, kept by a failing delete");
    EXPECT_EQ(fs.contents(kPath + ".tarvic-new2"), std::nullopt);
    EXPECT_EQ(fs.getAttributes(kPath + ".tarvic-new101"), kRhs);
    // Three files remain: boot.ini, the kept stale file and ".tarvic-new101".
    EXPECT_EQ(fs.listFiles().size(), 3u);
}

TEST(ReplaceFile, AttributesThatCannotFollowTheMoveAreToldWithTheNewTextInPlace)
{
    SimFileSystem fs;
    fs.putFile(kPath, kOld, kRhs);
    MoveLosesAttributes volume(fs);
    // The attribute check must report error 5 at CheckAttributes while the new text is already in
    // place, with no temporary file left.
    const auto r = replaceFileAtomically(volume, kPath, kNew);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, ReplaceStep::CheckAttributes);
    EXPECT_EQ(r.error, 5u);
    EXPECT_EQ(fs.contents(kPath), kNew);
    EXPECT_EQ(fs.listFiles(), std::vector<std::string>{kPath});
}

TEST(ReplaceFile, AVolumeWithoutSecurityHasNoneToCarry)
{
    SimFileSystem fs;
    // On a drive without security the descriptor reads as "", and the replace must still succeed.
    fs.addDriveWithoutSecurity('c');
    fs.putFile(kPath, kOld, kRhs);
    const auto r = replaceFileAtomically(fs, kPath, kNew);
    EXPECT_TRUE(r.ok) << static_cast<int>(r.step);
    EXPECT_EQ(fs.contents(kPath), kNew);
    EXPECT_EQ(securityOf(fs, kPath), "");
}

TEST(ReplaceFile, MissingTargetIsNotCreated)
{
    SimFileSystem fs;
    // The drive exists but the file does not, so the replace must stop at Find with error 2 and
    // create nothing.
    fs.addDrive('c');
    const auto r = replaceFileAtomically(fs, kPath, kNew);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, ReplaceStep::Find);
    EXPECT_EQ(r.error, 2u);
    EXPECT_TRUE(fs.listFiles().empty());
}

} // namespace
