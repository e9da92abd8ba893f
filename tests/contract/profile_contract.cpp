/*
 * Fixes how getString, writeString and removeKey treat INI text in each World: trimming, quotes,
 * case, buffer size, defaults, where writes land, and the code page. The read rules run as one
 * parameterised test over a single fixture file. Each ReadCase gives section, key, buffer size and
 * expected text, with "DEF" as the default, so a new rule costs one more line. The remaining tests
 * build their files through writeString and compare the exact bytes that readFile returns.
 */
#include <gtest/gtest.h>

#include "contract/world.h"

namespace {

// Each line exercises one reading rule: padded values, matched and unmatched quotes of both kinds,
// an empty value, and a padded key. The padded section header lets P and A show that lookup trims
// the section name and keeps keys to their own section.
const char* const kFixture =
    "[Sec]\r\n"
    "A=  hello  \r\n"
    "B=\"quoted\"\r\n"
    "C='single'\r\n"
    "D=\"mis\r\n"
    "E=mis\"\r\n"
    "F=\"a\" b\"\r\n"
    "G=\r\n"
    "  H  =  sp  \r\n"
    "J=' x '\r\n"
    "L=\"a'\r\n"
    "[ Spaced ]\r\n"
    "P=1\r\n";

// bufferSize is the room offered to getString, which keeps at most bufferSize - 1 characters: A at
// 3 gives "he".
struct ReadCase {
    const char* section;
    const char* key;
    std::size_t bufferSize;
    const char* expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

// Each case writes its own fresh file, so no case depends on another.
TEST_P(ProfileRead, GivesTheValueByTheProfileRules) {
    auto world = makeWorld();
    const std::string file = world->scratchDir() + "\\rules.ini";
    ASSERT_TRUE(world->putFile(file, kFixture, platform::FILE_ATTRIBUTE_ARCHIVE_));
    const ReadCase& c = GetParam();
    EXPECT_EQ(world->platform().profiles.getString(c.section, c.key, "DEF", c.bufferSize, file),
              c.expected);
}

// A value is trimmed, then loses one outer pair of matching quotes, then is cut. So B with buffer
// 4 goes from "quoted" with quotes to quoted to quo. Cutting first would have given a quote and
// two letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(ReadCase{"Sec", "A", 256, "hello"},         // blanks trimmed
                    ReadCase{"sec", "a", 256, "hello"},         // names without case
                    ReadCase{" SEC ", " a ", 256, "hello"},     // and without blanks
                    ReadCase{"Sec", "B", 256, "quoted"},        // double quotes removed
                    ReadCase{"Sec", "C", 256, "single"},        // single quotes too
                    ReadCase{"Sec", "D", 256, "\"mis"},         // an unmatched quote stays
                    ReadCase{"Sec", "E", 256, "mis\""},
                    ReadCase{"Sec", "F", 256, "a\" b"},         // only the outer pair goes
                    ReadCase{"Sec", "L", 256, "\"a'"},          // mismatched pair stays
                    ReadCase{"Sec", "J", 256, " x "},           // blanks inside quotes stay
                    ReadCase{"Sec", "G", 256, ""},              // empty value, not the default
                    ReadCase{"Sec", "H", 256, "sp"},            // padded key
                    ReadCase{"Spaced", "P", 256, "1"},          // padded section header
                    ReadCase{"Sec", "A", 3, "he"},              // cut to bufferSize - 1
                    ReadCase{"Sec", "B", 4, "quo"},             // cut after unquoting
                    ReadCase{"Sec", "Z", 256, "DEF"},           // missing key
                    ReadCase{"Nope", "A", 256, "DEF"},          // missing section
                    ReadCase{"Spaced", "A", 256, "DEF"}));      // key of another section

// A missing file is no error for a read; the default comes back just as for a missing key.
TEST(ProfileFile, MissingFileGivesTheDefault) {
    auto world = makeWorld();
    EXPECT_EQ(world->platform().profiles.getString("s", "k", "DEF", 256,
                                                   world->scratchDir() + "\\none.ini"),
              "DEF");
}

// The first write creates the file and a new section goes at the end. A new key goes at the end of
// its own section, even when that section is not last. A replaced key keeps its stored name and
// place and takes the new value.
TEST(ProfileFile, WritesCreateReplaceAndAppendInPlace) {
    auto world = makeWorld();
    auto& profiles = world->platform().profiles;
    const std::string file = world->scratchDir() + "\\written.ini";
    EXPECT_TRUE(profiles.writeString("One", "k1", "v1", file)); // creates the file
    EXPECT_TRUE(profiles.writeString("Two", "k2", "v2", file)); // new section at the end
    EXPECT_TRUE(profiles.writeString("one", "K3", "v3", file)); // end of its own section
    EXPECT_TRUE(profiles.writeString("ONE", "K1", "new", file)); // replaces, keeps the name
    std::string bytes;
    std::uint32_t error = 0;
    ASSERT_TRUE(world->platform().files.readFile(file, bytes, error));
    EXPECT_EQ(bytes, "[One]\r\nk1=new\r\nK3=v3\r\n[Two]\r\nk2=v2\r\n");
}

// removeKey answers true even when the section or key is absent. Only One's k1 goes; Two's key of
// the same name stays.
TEST(ProfileFile, RemoveTakesOutOneKeyAndLeavesTheRest) {
    auto world = makeWorld();
    auto& profiles = world->platform().profiles;
    const std::string file = world->scratchDir() + "\\removed.ini";
    profiles.writeString("One", "k1", "v1", file);
    profiles.writeString("One", "k2", "v2", file);
    profiles.writeString("Two", "k1", "v3", file);
    EXPECT_TRUE(profiles.removeKey("ONE", "K1", file));
    EXPECT_TRUE(profiles.removeKey("One", "absent", file));
    EXPECT_TRUE(profiles.removeKey("Absent", "k1", file));
    std::string bytes;
    std::uint32_t error = 0;
    ASSERT_TRUE(world->platform().files.readFile(file, bytes, error));
    EXPECT_EQ(bytes, "[One]\r\nk2=v2\r\n[Two]\r\nk1=v3\r\n");
}

// Edge blanks and outer quotes are stored as given but stripped on reading, so such values do not
// read back as written. An empty value reads as empty, not as the default.
TEST(ProfileFile, WrittenValuesReadBackTrimmed) {
    auto world = makeWorld();
    auto& profiles = world->platform().profiles;
    const std::string file = world->scratchDir() + "\\values.ini";
    profiles.writeString("S", "padded", "  both  ", file);
    profiles.writeString("S", "quoted", "\"q\"", file);
    profiles.writeString("S", "empty", "", file);
    EXPECT_EQ(profiles.getString("S", "padded", "DEF", 256, file), "both");
    EXPECT_EQ(profiles.getString("S", "quoted", "DEF", 256, file), "q");
    EXPECT_EQ(profiles.getString("S", "empty", "DEF", 256, file), "");
}

// writeString does not create folders, so the write fails.
TEST(ProfileFile, WriteIntoMissingFolderFails) {
    auto world = makeWorld();
    EXPECT_FALSE(world->platform().profiles.writeString(
        "S", "k", "v", world->scratchDir() + "\\no such folder\\x.ini"));
}

// A folder name the code page cannot hold is never taken for its look-alike.
TEST(ProfileFile, TheFileIsTheOneNamedEvenOutsideTheCodePage) {
    auto world = makeWorld();
    auto& profiles = world->platform().profiles;
    const std::string omega = world->scratchDir() + "\\Tools Ωmega", lookAlike = world->scratchDir() + "\\Tools Omega";
    ASSERT_TRUE(world->makeDirectory(omega));
    ASSERT_TRUE(world->makeDirectory(lookAlike));
    EXPECT_TRUE(profiles.writeString("app", "open", "1", omega + "\\Tarvic.INI"));
    EXPECT_EQ(profiles.getString("app", "open", "DEF", 256, omega + "\\Tarvic.INI"), "1");
    EXPECT_EQ(profiles.getString("app", "open", "DEF", 256, lookAlike + "\\Tarvic.INI"), "DEF");
    std::string bytes;
    std::uint32_t error = 0;
    EXPECT_TRUE(world->platform().files.readFile(omega + "\\Tarvic.INI", bytes, error));
    EXPECT_EQ(bytes, "[app]\r\nopen=1\r\n");
    EXPECT_FALSE(world->platform().files.readFile(lookAlike + "\\Tarvic.INI", bytes, error));
}

// The file's text is ANSI: what the code page cannot hold is refused, not written as "O".
TEST(ProfileFile, TextOutsideTheCodePageIsRefused) {
    auto world = makeWorld();
    auto& profiles = world->platform().profiles;
    const std::string file = world->scratchDir() + "\\text.ini";
    EXPECT_TRUE(profiles.writeString("S", "k", "caf\xc3\xa9", file));
    EXPECT_EQ(profiles.getString("S", "k", "DEF", 256, file), "caf\xc3\xa9");
    EXPECT_FALSE(profiles.writeString("S", "k", "Ωmega", file));
    EXPECT_FALSE(profiles.writeString("S", "Ω", "1", file));
    EXPECT_FALSE(profiles.writeString("Ω", "k", "1", file));
    EXPECT_FALSE(profiles.removeKey("S", "Ω", file));
    EXPECT_EQ(profiles.getString("S", "k", "DEF", 256, file), "caf\xc3\xa9");
    EXPECT_EQ(profiles.getString("S", "Ω", "DEF", 256, file), "DEF");
    std::string bytes;
    std::uint32_t error = 0;
    ASSERT_TRUE(world->platform().files.readFile(file, bytes, error));
    EXPECT_EQ(bytes, "[S]\r\nk=caf\xe9\r\n") << "stored in the code page";
}

} // namespace
