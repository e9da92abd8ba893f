/*
 * Holds the Registry of each World to one contract: enumeration order, queryValue against a fixed
 * capacity, names matched without case, open failures, denied writes, and text outside the code
 * page. Each test opens a key under regRoot() and base(), works through the RegKey handle, and
 * closes it at the end. Data is raw bytes, so REG_SZ values are written with their zero.
 * queryValue gives what the A call gives, while queryText keeps every character, and the tests pin
 * down where the two differ.
 */
#include <gtest/gtest.h>

#include <vector>

#include "contract/world.h"

using namespace platform;

namespace {

class RegistryContract : public testing::Test {
protected:
    void SetUp() override { world = makeWorld(); }
    Registry& reg() { return world->platform().registry; }
    std::string base() { return world->regBase(); }
    std::unique_ptr<World> world;
};

// Order ignores case: "a" comes before "Alpha" and "alpha2" before "beta", not in creation order
// or in byte order where upper case would lead. The loop stops at the first failure, and that same
// index must give ERROR_NO_MORE_ITEMS_.
TEST_F(RegistryContract, SubkeysEnumerateAlphabeticallyWithoutCase) {
    for (const char* name : {"beta", "Alpha", "Zed", "alpha2", "a"})
        ASSERT_TRUE(world->createKey(base() + "\\list\\" + name));
    RegKey key = 0;
    ASSERT_EQ(reg().openKey(world->regRoot(), base() + "\\list", key), ERROR_SUCCESS_);
    std::vector<std::string> names;
    std::string name;
    std::uint32_t i = 0;
    while (reg().enumKey(key, i, name) == ERROR_SUCCESS_) {
        names.push_back(name);
        ++i;
    }
    EXPECT_EQ(reg().enumKey(key, i, name), ERROR_NO_MORE_ITEMS_);
    reg().closeKey(key);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "Alpha", "alpha2", "beta", "Zed"}));
}

// capacity is the byte room offered. Data longer than it gives ERROR_MORE_DATA_, while data
// exactly 1024 bytes long fits in 1024. NUMBER and number find the same value, and number at 2
// bytes is too small.
TEST_F(RegistryContract, QueryGivesBytesTypeAndMoreData) {
    const std::string big(2000, 'b');
    ASSERT_TRUE(world->putValue(base(), "Big", REG_BINARY_, big));
    ASSERT_TRUE(world->putValue(base(), "Exact", REG_BINARY_, std::string(1024, 'e')));
    ASSERT_TRUE(world->putValue(base(), "Number", REG_DWORD_, std::string("\x1e\0\0\0", 4)));
    // A value written by hand may be of another text type.
    ASSERT_TRUE(world->putValue(base(), "expandable", REG_EXPAND_SZ_, std::string("%ProgramFiles%\\x\0", 17)));
    RegKey key = 0;
    ASSERT_EQ(reg().openKey(world->regRoot(), base(), key), ERROR_SUCCESS_);
    struct Case {
        const char* name;
        std::uint32_t capacity;
        long result;
        std::uint32_t type;
        std::string data;
    };
    const std::vector<Case> cases = {
        {"Big", 1024, ERROR_MORE_DATA_, REG_BINARY_, ""},
        {"Exact", 1024, ERROR_SUCCESS_, REG_BINARY_, std::string(1024, 'e')},
        {"NUMBER", 4, ERROR_SUCCESS_, REG_DWORD_, std::string("\x1e\0\0\0", 4)},
        {"number", 2, ERROR_MORE_DATA_, REG_DWORD_, ""},
        {"missing", 1024, ERROR_FILE_NOT_FOUND_, 0, ""},
    };
    // Type and data are compared only on success, since a too-small or missing read leaves nothing
    // to check.
    for (const auto& c : cases) {
        std::uint32_t type = 0;
        std::string data;
        EXPECT_EQ(reg().queryValue(key, c.name, type, data, c.capacity), c.result) << c.name;
        if (c.result == ERROR_SUCCESS_) {
            EXPECT_EQ(type, c.type) << c.name;
            EXPECT_EQ(data, c.data) << c.name;
        }
    }
    reg().closeKey(key);
}

// A second set under another case replaces the value rather than adding one. Delete finds it by
// any case, and a second delete gives ERROR_FILE_NOT_FOUND_.
TEST_F(RegistryContract, SetAndDeleteByNameWithoutCase) {
    RegKey key = 0;
    ASSERT_EQ(reg().openKey(world->regRoot(), base(), key), ERROR_SUCCESS_);
    EXPECT_EQ(reg().setValue(key, "Name", REG_SZ_, std::string("one\0", 4)), ERROR_SUCCESS_);
    EXPECT_EQ(reg().setValue(key, "NAME", REG_SZ_, std::string("two\0", 4)), ERROR_SUCCESS_);
    std::uint32_t type = 0;
    std::string data;
    EXPECT_EQ(reg().queryValue(key, "name", type, data, 1024), ERROR_SUCCESS_);
    EXPECT_EQ(data, std::string("two\0", 4));
    EXPECT_EQ(reg().deleteValue(key, "nAmE"), ERROR_SUCCESS_);
    EXPECT_EQ(reg().deleteValue(key, "name"), ERROR_FILE_NOT_FOUND_);
    EXPECT_EQ(reg().queryValue(key, "name", type, data, 1024), ERROR_FILE_NOT_FOUND_);
    reg().closeKey(key);
}

// A missing subkey and an unknown root fail with different codes. A trailing backslash on the path
// still opens the key.
TEST_F(RegistryContract, OpenFailures) {
    RegKey key = 0;
    EXPECT_EQ(reg().openKey(world->regRoot(), base() + "\\missing", key), ERROR_FILE_NOT_FOUND_);
    EXPECT_EQ(reg().openKey(0x80000009u, "Software", key), ERROR_INVALID_HANDLE_);
    ASSERT_EQ(reg().openKey(world->regRoot(), base() + "\\", key), ERROR_SUCCESS_);
    reg().closeKey(key);
}

// Where denyWrites works, the key still opens and reads. Set and delete both fail with
// ERROR_ACCESS_DENIED_, and the old bytes remain.
TEST_F(RegistryContract, DeniedKeyRefusesWritesAndKeepsItsValues) {
    ASSERT_TRUE(world->putValue(base() + "\\locked", "v", REG_SZ_, std::string("old\0", 4)));
    if (!world->denyWrites(base() + "\\locked")) GTEST_SKIP() << "cannot deny writes here";
    RegKey key = 0;
    ASSERT_EQ(reg().openKey(world->regRoot(), base() + "\\locked", key), ERROR_SUCCESS_);
    EXPECT_EQ(reg().setValue(key, "v", REG_SZ_, std::string("new\0", 4)), ERROR_ACCESS_DENIED_);
    EXPECT_EQ(reg().deleteValue(key, "v"), ERROR_ACCESS_DENIED_);
    std::uint32_t type = 0;
    std::string data;
    EXPECT_EQ(reg().queryValue(key, "v", type, data, 1024), ERROR_SUCCESS_);
    EXPECT_EQ(data, std::string("old\0", 4));
    reg().closeKey(key);
}

// Writes keep every character; the A read cannot, queryText can.
TEST_F(RegistryContract, TextOutsideTheCodePageIsKeptWhole) {
    // setValue and queryText keep the path whole, while queryValue's data lacks the two bytes of
    // that character. With the character in a value name, set, queryText and delete still work.
    // queryValue fails with ERROR_NO_UNICODE_TRANSLATION_, and openKey fails the same way for a
    // key name holding it.
    const std::string path = "C:\\Tools \xce\xa9mega\\Tarvic.exe";
    RegKey key = 0;
    ASSERT_EQ(reg().openKey(world->regRoot(), base(), key), ERROR_SUCCESS_);
    EXPECT_EQ(reg().setValue(key, "Tarvic", REG_SZ_, path + '\0'), ERROR_SUCCESS_);
    std::string text;
    EXPECT_EQ(reg().queryText(key, "TARVIC", text, 1024), ERROR_SUCCESS_);
    EXPECT_EQ(text, path);
    std::uint32_t type = 0;
    std::string data;
    EXPECT_EQ(reg().queryValue(key, "Tarvic", type, data, 1024), ERROR_SUCCESS_);
    EXPECT_EQ(data.find("\xce\xa9"), std::string::npos) << "the A call has no omega to give";

    EXPECT_EQ(reg().setValue(key, "Tarvic\xce\xa9", REG_SZ_, std::string("x\0", 2)), ERROR_SUCCESS_);
    EXPECT_EQ(reg().queryText(key, "Tarvic\xce\xa9", text, 1024), ERROR_SUCCESS_);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(reg().queryValue(key, "Tarvic\xce\xa9", type, data, 1024), ERROR_NO_UNICODE_TRANSLATION_);
    EXPECT_EQ(reg().deleteValue(key, "Tarvic\xce\xa9"), ERROR_SUCCESS_);
    EXPECT_EQ(reg().queryText(key, "Tarvic\xce\xa9", text, 1024), ERROR_FILE_NOT_FOUND_);
    reg().closeKey(key);
    EXPECT_EQ(reg().openKey(world->regRoot(), base() + "\\\xce\xa9", key), ERROR_NO_UNICODE_TRANSLATION_);
}

// The capacity counts the terminating zero: abc needs 4, and 3 gives ERROR_MORE_DATA_. The text
// comes back without the zero. A DWORD is refused with ERROR_UNSUPPORTED_TYPE_, while
// REG_EXPAND_SZ comes back as stored, with %ProgramFiles% not expanded.
TEST_F(RegistryContract, QueryTextTakesTextValuesOnlyAndCountsTheZero) {
    ASSERT_TRUE(world->putValue(base(), "abc", REG_SZ_, std::string("abc\0", 4)));
    ASSERT_TRUE(world->putValue(base(), "Number", REG_DWORD_, std::string("\x1e\0\0\0", 4)));
    // A value written by hand may be of another text type.
    ASSERT_TRUE(world->putValue(base(), "expandable", REG_EXPAND_SZ_, std::string("%ProgramFiles%\\x\0", 17)));
    RegKey key = 0;
    ASSERT_EQ(reg().openKey(world->regRoot(), base(), key), ERROR_SUCCESS_);
    std::string text = "before";
    EXPECT_EQ(reg().queryText(key, "abc", text, 3), ERROR_MORE_DATA_);
    EXPECT_EQ(reg().queryText(key, "abc", text, 4), ERROR_SUCCESS_);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(reg().queryText(key, "Number", text, 1024), ERROR_UNSUPPORTED_TYPE_);
    EXPECT_EQ(reg().queryText(key, "expandable", text, 1024), ERROR_SUCCESS_);
    EXPECT_EQ(text, "%ProgramFiles%\\x");
    EXPECT_EQ(reg().queryText(key, "missing", text, 1024), ERROR_FILE_NOT_FOUND_);
    reg().closeKey(key);
}

} // namespace
