/*
 * Holds each FileSystem that makeWorld gives to one contract: attributes, case-blind paths,
 * create-only writes, replacing moves, deletes, security descriptors and drive roots. SetUp gives
 * every test a fresh World and its scratch folder, and each test works through fs(). read() turns
 * a failed read into a marker string, so a mismatch shows the cause. The shared error field is
 * checked only right after the failing call it belongs to. Where Windows NT and Wine differ, a
 * test either accepts both results or skips.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "contract/world.h"

using namespace platform;

namespace {

// Wine reports the archive bit on every file; it is not what these cases test.
std::uint32_t withoutArchive(std::uint32_t a) { return a & ~FILE_ATTRIBUTE_ARCHIVE_; }

class FilesContract : public testing::Test {
protected:
    void SetUp() override {
        world = makeWorld();
        dir = world->scratchDir();
    }
    FileSystem& fs() { return world->platform().files; }
    // Gives the file's bytes, or "<unreadable N>" with the error code, so an EXPECT_EQ against
    // expected bytes fails with the reason instead of an empty string.
    std::string read(const std::string& path) {
        std::string bytes;
        std::uint32_t code = 0;
        return fs().readFile(path, bytes, code) ? bytes : "<unreadable " + std::to_string(code) + ">";
    }
    std::unique_ptr<World> world;
    std::string dir;
    // Out-parameter shared by every fs() call; a later call may set it again, so each check reads
    // it straight after its own call.
    std::uint32_t error = 0;
};

// Each attribute set is read back with the archive bit masked off. NORMAL must then clear
// read-only, hidden and system. A folder reports DIRECTORY. A missing file gives
// INVALID_FILE_ATTRIBUTES_ on get and error 2 (file not found) on set.
TEST_F(FilesContract, AttributesRoundTrip) {
    const std::string file = dir + "\\boot.ini";
    ASSERT_TRUE(world->putFile(file, "x", FILE_ATTRIBUTE_ARCHIVE_));
    for (std::uint32_t a : {FILE_ATTRIBUTE_HIDDEN_ | FILE_ATTRIBUTE_SYSTEM_ | FILE_ATTRIBUTE_READONLY_,
                            FILE_ATTRIBUTE_READONLY_, FILE_ATTRIBUTE_HIDDEN_}) {
        ASSERT_TRUE(fs().setAttributes(file, a, error));
        EXPECT_EQ(withoutArchive(fs().getAttributes(file)), a);
    }
    ASSERT_TRUE(fs().setAttributes(file, FILE_ATTRIBUTE_NORMAL_, error));
    EXPECT_EQ(fs().getAttributes(file) & (FILE_ATTRIBUTE_READONLY_ | FILE_ATTRIBUTE_HIDDEN_ |
                                          FILE_ATTRIBUTE_SYSTEM_),
              0u);
    EXPECT_NE(fs().getAttributes(dir) & FILE_ATTRIBUTE_DIRECTORY_, 0u);
    EXPECT_EQ(fs().getAttributes(dir + "\\none.txt"), INVALID_FILE_ATTRIBUTES_);
    EXPECT_FALSE(fs().setAttributes(dir + "\\none.txt", 0, error));
    EXPECT_EQ(error, 2u);
}

TEST_F(FilesContract, PathsIgnoreCase) {
    ASSERT_TRUE(world->putFile(dir + "\\Boot.INI", "abc", FILE_ATTRIBUTE_ARCHIVE_));
    EXPECT_EQ(read(dir + "\\BOOT.ini"), "abc");
}

// The bytes hold CR LF pairs, an empty line and a high byte, so any change of line ends or bytes
// shows. A second create of the same name fails with 80 and keeps the first content. A create in a
// missing folder fails with 3.
TEST_F(FilesContract, WriteNewFileKeepsBytesAndRefusesExisting) {
    const std::string file = dir + "\\new.txt";
    const std::string bytes = "line 1\r\nline 2\r\n\r\n\xe9\x00tail";
    ASSERT_TRUE(fs().writeNewFile(file, bytes, "", error));
    EXPECT_EQ(read(file), bytes);
    EXPECT_FALSE(fs().writeNewFile(file, "other", "", error));
    EXPECT_EQ(error, 80u);
    EXPECT_EQ(read(file), bytes);
    EXPECT_FALSE(fs().writeNewFile(dir + "\\no such folder\\x.txt", "x", "", error));
    EXPECT_EQ(error, 3u);
}

// After the move the source name is gone, so the same move again fails with 2.
TEST_F(FilesContract, MoveReplaceReplacesTheTarget) {
    ASSERT_TRUE(world->putFile(dir + "\\new.tmp", "NEW", FILE_ATTRIBUTE_ARCHIVE_));
    ASSERT_TRUE(world->putFile(dir + "\\boot.ini", "OLD", FILE_ATTRIBUTE_HIDDEN_));
    ASSERT_TRUE(fs().moveReplace(dir + "\\new.tmp", dir + "\\boot.ini", error));
    EXPECT_EQ(read(dir + "\\boot.ini"), "NEW");
    // The moved file keeps its own attributes, not the replaced one's.
    EXPECT_EQ(withoutArchive(fs().getAttributes(dir + "\\boot.ini")) & FILE_ATTRIBUTE_HIDDEN_, 0u);
    EXPECT_EQ(fs().getAttributes(dir + "\\new.tmp"), INVALID_FILE_ATTRIBUTES_);
    EXPECT_FALSE(fs().moveReplace(dir + "\\new.tmp", dir + "\\boot.ini", error));
    EXPECT_EQ(error, 2u);
}

// Either result must be whole. On success the target has the new bytes and the source is gone. On
// refusal both files are as they were.
TEST_F(FilesContract, MoveOntoReadOnlyTargetIsAllOrNothing) {
    ASSERT_TRUE(world->putFile(dir + "\\new.tmp", "NEW", FILE_ATTRIBUTE_ARCHIVE_));
    ASSERT_TRUE(world->putFile(dir + "\\boot.ini", "OLD", FILE_ATTRIBUTE_READONLY_));
    // Windows NT refuses with 5; Wine lets it through. Either way no half state.
    if (fs().moveReplace(dir + "\\new.tmp", dir + "\\boot.ini", error)) {
        EXPECT_EQ(read(dir + "\\boot.ini"), "NEW");
        EXPECT_EQ(fs().getAttributes(dir + "\\new.tmp"), INVALID_FILE_ATTRIBUTES_);
    } else {
        EXPECT_EQ(error, 5u);
        EXPECT_EQ(read(dir + "\\boot.ini"), "OLD");
        EXPECT_EQ(read(dir + "\\new.tmp"), "NEW");
    }
}

TEST_F(FilesContract, DeleteFile) {
    ASSERT_TRUE(world->putFile(dir + "\\a.txt", "a", FILE_ATTRIBUTE_ARCHIVE_));
    ASSERT_TRUE(world->putFile(dir + "\\ro.txt", "r", FILE_ATTRIBUTE_READONLY_));
    EXPECT_TRUE(fs().deleteFile(dir + "\\a.txt", error));
    EXPECT_EQ(fs().getAttributes(dir + "\\a.txt"), INVALID_FILE_ATTRIBUTES_);
    EXPECT_FALSE(fs().deleteFile(dir + "\\a.txt", error));
    EXPECT_EQ(error, 2u);
    EXPECT_FALSE(fs().deleteFile(dir + "\\ro.txt", error));
    EXPECT_EQ(error, 5u);
    EXPECT_EQ(read(dir + "\\ro.txt"), "r");
}

// A world whose files keep no security gives an empty descriptor; nothing is copied then, and b
// must read back empty as well. An empty descriptor passed to setSecurity is refused with 1338.
TEST_F(FilesContract, SecurityOfOneFileCarriesToAnother) {
    const std::string a = dir + "\\boot.ini", b = dir + "\\new.tmp";
    ASSERT_TRUE(world->putFile(a, "OLD", FILE_ATTRIBUTE_ARCHIVE_));
    ASSERT_TRUE(world->putFile(b, "NEW", FILE_ATTRIBUTE_ARCHIVE_));
    std::string old, carried;
    ASSERT_TRUE(fs().getSecurity(a, old, error));
    if (!old.empty()) {
        ASSERT_TRUE(fs().setSecurity(b, old, error)) << error;
    }
    ASSERT_TRUE(fs().getSecurity(b, carried, error));
    EXPECT_EQ(carried, old);
    EXPECT_FALSE(fs().getSecurity(dir + "\\none.txt", carried, error));
    EXPECT_EQ(error, 2u);
    EXPECT_FALSE(fs().setSecurity(b, "", error)) << "an empty descriptor is refused";
    EXPECT_EQ(error, 1338u);
}

// The test asserts that the target's descriptor differs from other before the move. This way the
// final check can only pass if moveReplace carried the temporary file's descriptor over the
// target.
TEST_F(FilesContract, AppliedSecurityIsKeptAndMovesWithTheFile) {
    const std::string target = dir + "\\boot.ini", temp = dir + "\\new.tmp";
    ASSERT_TRUE(world->putFile(target, "OLD", FILE_ATTRIBUTE_ARCHIVE_));
    ASSERT_TRUE(world->putFile(temp, "NEW", FILE_ATTRIBUTE_ARCHIVE_));
    const std::string other = world->otherSecurity(temp);
    // Wine makes a file's security up from its Unix owner and mode bits.
    if (other.empty()) GTEST_SKIP() << "the files of this world keep no security of their own";
    std::string before, after;
    ASSERT_TRUE(fs().getSecurity(target, before, error));
    ASSERT_NE(before, other);
    ASSERT_TRUE(fs().setSecurity(temp, other, error)) << error;
    ASSERT_TRUE(fs().moveReplace(temp, target, error));
    ASSERT_TRUE(fs().getSecurity(target, after, error));
    EXPECT_EQ(after, other);
}

// No one may open the new file under its folder's access list before it has its own.
TEST_F(FilesContract, NewFileIsCreatedUnderTheGivenSecurity) {
    const std::string old = dir + "\\boot.ini";
    ASSERT_TRUE(world->putFile(old, "OLD", FILE_ATTRIBUTE_ARCHIVE_));
    std::string own;
    ASSERT_TRUE(fs().getSecurity(old, own, error));
    // A descriptor as getSecurity gives it is taken at creation wherever files keep one.
    ASSERT_TRUE(fs().writeNewFile(dir + "\\own.tmp", "NEW", own, error)) << error;
    EXPECT_EQ(read(dir + "\\own.tmp"), "NEW");
    const std::string other = world->otherSecurity(old);
    if (other.empty()) GTEST_SKIP() << "the files of this world keep no security of their own";
    ASSERT_TRUE(fs().writeNewFile(dir + "\\other.tmp", "NEW", other, error)) << error;
    std::string got;
    ASSERT_TRUE(fs().getSecurity(dir + "\\other.tmp", got, error));
    EXPECT_EQ(got, other);
    EXPECT_EQ(read(dir + "\\other.tmp"), "NEW");
}

TEST_F(FilesContract, DriveRootsAreLowerCaseRoots) {
    const auto roots = fs().driveRoots();
    ASSERT_FALSE(roots.empty());
    EXPECT_NE(std::find(roots.begin(), roots.end(), "c:\\"), roots.end());
    for (const auto& r : roots) EXPECT_TRUE(r.size() == 3 && r[0] >= 'a' && r[0] <= 'z' && r.substr(1) == ":\\") << r;
}

} // namespace
