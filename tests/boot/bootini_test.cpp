/*
 * Tests the boot.ini reader and rewriter. The reader splits the [operating systems] section into
 * entries and finds the index of a given default path. The rewriter moves the chosen entry to the
 * top and writes the wait and the default into [boot loader]. The file also covers the disk key,
 * encoding marks, the [boot loader] value lookup, default matching and the preselected drive. The
 * Read and Rewrite suites run case tables. The round-trip tests reuse the texts of both tables and
 * expect the roundtrip helpers to report no fault as an empty string.
 */
#include "tarvic/boot/bootdrv.h"
#include "tarvic/boot/bootini.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "boot/round_trip.h"

using tarvic::defaultEntry;
using tarvic::diskKey;
using tarvic::OsEntry;
using tarvic::readBootIni;
using tarvic::rewriteBootIni;

namespace {

// The two paths differ only in the partition number, so a case can tell its entries apart by path
// alone.
const char* const kNt = "multi(0)disk(0)rdisk(0)partition(1)\\WINNT";
const char* const kW2k = "multi(0)disk(0)rdisk(0)partition(2)\\WINNT";

// Every line gets "\r\n", the last one included, so {"a", "b"} becomes "a\r\nb\r\n".
std::string crlf(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

// Takes the paths in reading order, so a whole reading can be checked against one expected vector
// with a single comparison.
std::vector<std::string> paths(const tarvic::BootIniRead& r)
{
    std::vector<std::string> out;
    for (const auto& e : r.entries)
        out.push_back(e.path);
    return out;
}

// Test names from the case descriptions.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info)
{
    // Keeps ASCII letters and digits and turns each run of other characters into one '_', never a
    // leading one. For example "LF only, no final line end" becomes "LF_only_no_final_line_end".
    std::string name;
    for (const char* p = info.param.what; *p != '\0'; ++p)
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))
            name += *p;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    return name;
}

// numbered(14) gives "multi(0)disk(0)rdisk(0)partition(14)\W". Only the partition number changes
// between entries.
std::string numbered(int n) { return "multi(0)disk(0)rdisk(0)partition(" + std::to_string(n) + ")\\W"; }

// Builds a file whose default is the first entry and whose entries are named "System 1" to "System
// n".
std::string manyEntries(int n)
{
    std::vector<std::string> lines{"[boot loader]", "timeout=30", "default=" + numbered(1),
                                   "[operating systems]"};
    for (int i = 1; i <= n; ++i)
        lines.push_back(numbered(i) + "=\"System " + std::to_string(i) + "\"");
    return crlf(lines);
}

// defaultPath is the path the reader looks for. defaultIndex is the expected index of the match,
// or -1 when no entry matches.
struct ReadCase {
    const char* what;
    std::string text;
    std::string defaultPath;
    std::vector<std::string> paths;
    int defaultIndex;
};

class Read : public testing::TestWithParam<ReadCase> {};

TEST_P(Read, EntriesAndDefault)
{
    const ReadCase& c = GetParam();
    const auto r = readBootIni(c.text, c.defaultPath);
    EXPECT_EQ(paths(r), c.paths);
    EXPECT_EQ(r.defaultIndex, c.defaultIndex);
}

std::vector<ReadCase> readCases()
{
    const std::string a = std::string(kNt) + "=\"NT\"";
    const std::string b = std::string(kW2k) + "=\"2000\" /fastdetect";
    // These rows require the following. The section header is matched in any case, but the default
    // path is matched case-sensitively. A header ends the section, even one indented by one space.
    // Lines before the header, blank lines and lines without '=' give no entries. With duplicate
    // paths, the first entry wins.
    return {
        {"plain file", crlf({"[boot loader]", "timeout=30", std::string("default=") + kW2k,
                             "[operating systems]", a, b}),
         kW2k, {kNt, kW2k}, 1},
        {"a bracket in the second column ends the section",
         crlf({"[operating systems]", a, " [other]", b}), kNt, {kNt}, 0},
        {"a header ends the section", crlf({"[operating systems]", a, "[debug]", b}), kNt, {kNt}, 0},
        {"nothing before the header, header in any case",
         crlf({a, "[Operating Systems]", b}), kW2k, {kW2k}, 0},
        {"blank lines are skipped", crlf({"[operating systems]", "", a, "", b, ""}), kNt,
         {kNt, kW2k}, 0},
        {"two entries with the default path: first only",
         crlf({"[operating systems]", a, std::string(kNt) + "=\"NT safe\" /basevideo"}), kNt,
         {kNt, kNt}, 0},
        {"default differing in case selects none",
         crlf({"[operating systems]", a}), "multi(0)disk(0)rdisk(0)partition(1)\\winnt", {kNt}, -1},
        {"missing default", crlf({"[operating systems]", a}), "no ent", {kNt}, -1},
        {"a line without = is no entry", crlf({"[operating systems]", "garbage", a}), kNt, {kNt}, 0},
        {"a comment naming operating systems opens nothing",
         crlf({"[boot loader]", "; operating systems follow", "timeout=30", "[operating systems]", a}),
         kNt, {kNt}, 0},
        {"LF only, no final line end",
         "[operating systems]\n" + a + "\n" + b, kW2k, {kNt, kW2k}, 1},
        {"no section at all", crlf({"timeout=30", a}), kNt, {}, -1},
        {"empty text", "", kNt, {}, -1},
    };
}

// caseName turns each row's description into the test's name.
INSTANTIATE_TEST_SUITE_P(BootIni, Read, testing::ValuesIn(readCases()), caseName<ReadCase>);

TEST(BootIniRead, SplitsPathAndNameAtTheFirstEquals)
{
    // The path stops at the first '='. The name keeps everything after it, later '=' and switches
    // included. The line has no line end.
    const auto r = readBootIni("[operating systems]\r\nc:\\=\"DOS=6\" /x\r\n", "c:\\");
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].line, "c:\\=\"DOS=6\" /x");
    EXPECT_EQ(r.entries[0].path, "c:\\");
    EXPECT_EQ(r.entries[0].name, "\"DOS=6\" /x");
    EXPECT_EQ(r.entries[0].diskKey, 0);
}

TEST(BootIniRead, LoneCarriageReturnIsData)
{
    // Only "\r\n" and "\n" end a line, so the lone '\r' after "b" stays inside the name. The
    // trailing '\r' after "d=e" is not part of the line.
    const auto r = readBootIni("[operating systems]\r\na=b\rc\r\nd=e\r", "a");
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].name, "b\rc");
    EXPECT_EQ(r.entries[1].line, "d=e");
}

TEST(BootIniRead, KeepsEveryEntryBeyondEleven)
{
    // With fourteen entries and the last one as default, the expected index is 13. No entry past
    // the eleventh is dropped.
    const auto r = readBootIni(manyEntries(14), numbered(14));
    ASSERT_EQ(r.entries.size(), 14u);
    EXPECT_EQ(r.defaultIndex, 13);
}

TEST(BootIniRead, SurvivesHostileInput)
{
    // Fills about 1 MiB with a fixed byte sequence computed as (i * 131 + i / 7) & 0xFF, so every
    // run uses the same input.
    std::string junk = "[operating systems]\r\n";
    for (std::size_t i = 0; junk.size() < (1u << 20); ++i)
        junk += static_cast<char>((i * 131u + i / 7u) & 0xFFu);
    // A 10000-byte path and a 10000-byte name of 0xE9 bytes must still read as one entry.
    const std::string longLine = "[operating systems]\r\n" + std::string(10000, 'r') + "=" +
                                 std::string(10000, '\xE9') + "\r\n";
    for (const std::string& text : {junk, longLine, std::string(1 << 20, '\n')})
        EXPECT_EQ(roundtrip::fault(text, 1), "");
    EXPECT_EQ(readBootIni(longLine, "no ent").entries.size(), 1u);
}

// Worked keys: rdisk(1)partition(2) gives 12, and rdisk(0)partition(1) gives 1. partition(10)
// gives 1, from its first digit only. Upper-case words count. A non-digit where the rdisk
// character should be gives 0, even with a partition present.
TEST(DiskKey, RdiskThenPartitionCharacter)
{
    const struct {
        const char* path;
        long key;
    } cases[] = {
        {"multi(0)disk(0)rdisk(0)partition(1)\\WINNT", 1},
        {"multi(0)disk(0)rdisk(1)partition(2)\\WINNT", 12},
        {"MULTI(0)DISK(0)RDISK(1)PARTITION(3)\\WINNT", 13},
        {"multi(0)disk(0)rdisk(0)partition(10)\\WINNT", 1},
        {"C:\\", 0},
        {"C:\\=", 0},
        {"abcde7ghi5", 75}, // neither word: characters 6 and 10
        {"abcde7ghi", 7},
        {"scsi(0)disk(0)rdisk(x)partition(4)\\NT", 0}, // no leading digit
        {"multi(0)rdisk(2)", 2},                       // partition absent: character 10 is a letter
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(diskKey(c.path), c.key) << c.path;
}

// The third entry carries the "/sos" switch, which must move with it when it is chosen.
std::string fourEntries()
{
    return crlf({"[boot loader]", "timeout=30", "default=multi(0)disk(0)rdisk(0)partition(1)\\A",
                 "[operating systems]", "multi(0)disk(0)rdisk(0)partition(1)\\A=\"one\"",
                 "multi(0)disk(0)rdisk(0)partition(2)\\B=\"two\"",
                 "multi(0)disk(0)rdisk(0)partition(3)\\C=\"three\" /sos",
                 "multi(0)disk(0)rdisk(0)partition(4)\\D=\"four\""});
}

// chosen indexes the entries read from old. expected is the whole output text.
struct RewriteCase {
    const char* what;
    std::string old;
    int chosen;
    std::optional<std::string> timeout; // none: no wait is written
    std::string expected;
};

class Rewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrite, Produces)
{
    const RewriteCase& c = GetParam();
    // "no ent" matches no entry. Only the entries, and not the default index, are passed to
    // rewriteBootIni.
    const auto r = readBootIni(c.old, "no ent");
    const auto out = rewriteBootIni(c.old, r.entries, c.chosen, c.timeout);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, c.expected);
}

std::vector<RewriteCase> rewriteCases()
{
    // The rows require the following. The header is written in lower case, with timeout and then
    // default first, and the other keys keep their order; old timeout and default lines and blank
    // lines in [boot loader] go. Lines before any section stay on top. A missing [boot loader] is
    // created. Stray lines follow the entries, and other sections move to the end. Keys under an
    // indented header are left alone.
    return {
        {"third of four goes first", fourEntries(), 2, "5",
         crlf({"[boot loader]", "timeout=5", "default=multi(0)disk(0)rdisk(0)partition(3)\\C",
               "[operating systems]", "multi(0)disk(0)rdisk(0)partition(3)\\C=\"three\" /sos",
               "multi(0)disk(0)rdisk(0)partition(1)\\A=\"one\"",
               "multi(0)disk(0)rdisk(0)partition(2)\\B=\"two\"",
               "multi(0)disk(0)rdisk(0)partition(4)\\D=\"four\""})},
        {"other boot loader keys follow the new ones in order",
         crlf({"[Boot Loader]", "redirect=COM1", " TimeOut = 10", "", "; serial console",
               "Default=x", "redirectbaudrate=115200", "[operating systems]", "x=\"X\""}),
         0, "10",
         crlf({"[boot loader]", "timeout=10", "default=x", "redirect=COM1", "; serial console",
               "redirectbaudrate=115200", "[operating systems]", "x=\"X\""})},
        {"stray lines follow the entries, other sections come last, top stays on top",
         crlf({"written by setup", "[operating systems]", "a=\"A\"", "   ", "no equals here",
               "b=\"B\"", "[debug]", "", "port=com2", "[boot loader]", "timeout=3", "default=a"}),
         1, "3",
         crlf({"written by setup", "[boot loader]", "timeout=3", "default=b", "[operating systems]",
               "b=\"B\"", "a=\"A\"", "no equals here", "[debug]", "", "port=com2"})},
        {"LF only and no final line end", "[boot loader]\ntimeout=1\n[operating systems]\na=1\nb=2",
         1, "1", crlf({"[boot loader]", "timeout=1", "default=b", "[operating systems]", "b=2", "a=1"})},
        {"keys of an indented section inside boot loader are not its keys",
         crlf({"[boot loader]", "timeout=1", "  [serial]", "timeout=9", "[operating systems]", "a=1"}),
         0, "1",
         crlf({"[boot loader]", "timeout=1", "default=a", "  [serial]", "timeout=9",
               "[operating systems]", "a=1"})},
        {"empty timeout is written as given", crlf({"[operating systems]", "a=1"}), 0, "",
         crlf({"[boot loader]", "timeout=", "default=a", "[operating systems]", "a=1"})},
        {"a comment after either header stays on it",
         crlf({"[Boot Loader] ; serial console set up by hand", "timeout=3",
               " [operating systems]  ; do not remove the console entry", "a=1", "b=2"}),
         1, "3",
         crlf({"[boot loader] ; serial console set up by hand", "timeout=3", "default=b",
               "[operating systems]  ; do not remove the console entry", "b=2", "a=1"})},
        {"a comment naming the systems section does not follow the written loader header",
         crlf({"  [boot loader] ; operating systems below", "timeout=3", "[operating systems]", "a=1", "b=2"}), 1,
         "3", crlf({"[boot loader]", "timeout=3", "default=b", "[operating systems]", "b=2", "a=1"})},
        {"no wait writes no timeout line", crlf({"[boot loader]", "default=a", "[operating systems]", "a=1", "b=2"}),
         1, std::nullopt, crlf({"[boot loader]", "default=b", "[operating systems]", "b=2", "a=1"})},
        {"no wait leaves no timeout a reader could find",
         crlf({"[boot loader]", "a=1", "[operating systems]", "x=1", "[debug]", "  [Boot Loader]", "TimeOut=9",
               "[boot loader]", "timeout=4"}),
         0, std::nullopt,
         crlf({"[boot loader]", "default=x", "a=1", "[operating systems]", "x=1", "[debug]", "  [Boot Loader]"})},
    };
}

// Names each instantiated test from its row's description.
INSTANTIATE_TEST_SUITE_P(BootIni, Rewrite, testing::ValuesIn(rewriteCases()),
                         caseName<RewriteCase>);

TEST(BootIniRewrite, FourteenEntriesNoneLost)
{
    const std::string old = manyEntries(14);
    const auto r = readBootIni(old, "no ent");
    // Index 12 is the thirteenth entry. Reading the output back with that path must find it at
    // index 0, with the fourteenth entry still last.
    const auto out = rewriteBootIni(old, r.entries, 12, "30");
    ASSERT_TRUE(out.has_value());
    const auto again = readBootIni(*out, numbered(13));
    ASSERT_EQ(again.entries.size(), 14u);
    EXPECT_EQ(again.defaultIndex, 0);
    EXPECT_EQ(again.entries[13].path, numbered(14));
}

TEST(BootIniRewrite, RefusesWhatCannotBeWritten)
{
    const std::string old = fourEntries();
    const auto r = readBootIni(old, "no ent");
    // The chosen index -1, the index 4 of four entries, an empty entry list, and a wait containing
    // a line break must each give an empty result.
    EXPECT_FALSE(rewriteBootIni(old, r.entries, -1, "30"));
    EXPECT_FALSE(rewriteBootIni(old, r.entries, 4, "30"));
    EXPECT_FALSE(rewriteBootIni(old, {}, 0, "30"));
    EXPECT_FALSE(rewriteBootIni(old, r.entries, 0, "30\n[operating systems]"));
}

// Rewriting with the file's own default and wait keeps everything that counts.
TEST(BootIniRewrite, RoundTripKeepsTheFile)
{
    // Gathers every table text plus broken headers, UTF-8 marks and UTF-16 bytes. Each is tried
    // with three values of pick.
    std::vector<std::string> texts{fourEntries(), manyEntries(14)};
    for (const auto& c : readCases())
        texts.push_back(c.text);
    for (const auto& c : rewriteCases())
        texts.push_back(c.old);
    texts.push_back(crlf({"   [boot loader]", "timeout=2", "[operating systems]", "a=1"}));
    texts.push_back(crlf({"[boot loader", "default=b", "[operating systems", "a=1", "b=2"}));
    texts.push_back(crlf({"[x]", "k[y", "a=1", "[operating systems]", "a=1", "z[", "b=2"}));
    texts.push_back(crlf({"[operating systems]", "   [boot loader]", "timeout=9", "a=1"}));
    texts.push_back("\xEF\xBB\xBF" + fourEntries());
    texts.push_back("\xEF\xBB\xBF\r\n" + fourEntries());
    texts.push_back(crlf({"[boot loader]", "timeout=3", "[operating systems]", "a=1", "[debug]", "  [Boot Loader]",
                          "TimeOut=9", "default=z", "port=com1"}));
    texts.push_back(crlf({"[operating systems]", "a=1", "  [boot loader]", "x[", "timeout=7"}));
    // The embedded zero bytes need the length constructor; a C string would stop at the first
    // zero.
    texts.push_back(std::string("\xFF\xFE[\0b\0]\0", 8));
    for (const auto& t : texts)
        for (std::size_t pick = 0; pick < 3; ++pick)
            EXPECT_EQ(roundtrip::fault(t, pick), "") << t;
}

// Another program changed the file between the read and "Set default".
TEST(BootIniRewrite, WorksOnTheFileAsItIsNow)
{
    const std::string read = fourEntries();
    const std::string added = read + "C:\\CMDCONS\\BOOTSECT.DAT=\"Recovery Console\" /cmdcons\r\n";
    const std::string removed = crlf({"[boot loader]", "timeout=30", "default=multi(0)disk(0)rdisk(0)partition(1)\\A",
                                      "[operating systems]", "multi(0)disk(0)rdisk(0)partition(1)\\A=\"one\"",
                                      "multi(0)disk(0)rdisk(0)partition(4)\\D=\"four\""});
    // Each text stands for the file as it is now, against the text that was read. Four values of
    // pick are tried for each.
    for (const std::string& now : {read, added, removed, "\xEF\xBB\xBF" + added, std::string("[operating systems]\r\n")})
        for (std::size_t pick = 0; pick < 4; ++pick)
            EXPECT_EQ(roundtrip::faultAfterChange(read, now, pick), "") << pick << "\n" << now;

    // rewriteForDefault takes the chosen entry's whole line and the current text, so the entry
    // added since the read must survive.
    const auto r = tarvic::rewriteForDefault(added, "multi(0)disk(0)rdisk(0)partition(2)\\B=\"two\"", "5");
    ASSERT_EQ(r.outcome, tarvic::DefaultRewrite::Outcome::Ready);
    EXPECT_NE(r.text.find("Recovery Console"), std::string::npos);
    // The file had no wait when read, and the user typed none: a wait written since stays.
    const std::string waitAdded = "[boot loader]\r\ntimeout = \"7\"\r\n" + added.substr(added.find("default="));
    const auto kept = tarvic::rewriteForDefault(waitAdded, "multi(0)disk(0)rdisk(0)partition(2)\\B=\"two\"",
                                                std::nullopt);
    ASSERT_EQ(kept.outcome, tarvic::DefaultRewrite::Outcome::Ready);
    EXPECT_EQ(kept.text.rfind("[boot loader]\r\ntimeout=7\r\ndefault=multi(0)disk(0)rdisk(0)partition(2)\\B\r\n", 0), 0u)
        << kept.text;
    // The removed text no longer holds the chosen line, so the outcome must be EntryGone.
    EXPECT_EQ(tarvic::rewriteForDefault(removed, "multi(0)disk(0)rdisk(0)partition(2)\\B=\"two\"", "5").outcome,
              tarvic::DefaultRewrite::Outcome::EntryGone);
}

// Only the full three-byte UTF-8 mark, or either two-byte UTF-16 mark, changes the reading. A
// cut-off mark, a lone 0xFF and empty text all read as Ansi.
TEST(BootIniEncoding, MarksTellHowTheBytesAreRead)
{
    using E = tarvic::BootIniEncoding;
    const struct {
        std::string text;
        E encoding;
    } cases[] = {
        {"[boot loader]\r\n", E::Ansi},
        {"", E::Ansi},
        {"\xEF\xBB\xBF[boot loader]", E::Utf8Mark},
        {"\xEF\xBB", E::Ansi},
        {std::string("\xFF\xFE[\0", 4), E::Utf16},
        {std::string("\xFE\xFF\0[", 4), E::Utf16},
        {"\xFF", E::Ansi},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvic::bootIniEncoding(c.text), c.encoding) << c.text;
}

// The profile calls' reading of [boot loader], past a UTF-8 mark; without one
// it agrees with the profile engine of the simulated Windows.
TEST(BootLoaderValue, ReadsLikeTheProfileCallsPastTheMark)
{
    // A 300-character value is expected back cut to 255 characters.
    const std::string longValue(300, 'x');
    const struct {
        // The rows require the following. Key and header match in any case, with spaces trimmed.
        // Quotes around a value are stripped, but the spaces inside them stay. Only the first
        // [boot loader] section is read. An empty value reads as "", while a missing key or
        // section reads as "no ent".
        std::string text, key, value;
    } cases[] = {
        {fourEntries(), "timeout", "30"},
        {fourEntries(), "DEFAULT", "multi(0)disk(0)rdisk(0)partition(1)\\A"},
        {"\xEF\xBB\xBF" + fourEntries(), "timeout", "30"},
        {crlf({" [ Boot Loader ] ", "  TimeOut  =  \" 7 \" "}), "timeout", " 7 "},
        {crlf({"[boot loader]", "a=1", "[boot loader]", "timeout=2"}), "timeout", "no ent"},
        {crlf({"[x]", "timeout=1", "[boot loader]", "timeout=", "timeout=3"}), "timeout", ""},
        {crlf({"[boot loader]", "default=" + longValue}), "default", std::string(255, 'x')},
        {crlf({"timeout=4", "[operating systems]"}), "timeout", "no ent"},
        {"", "timeout", "no ent"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tarvic::bootLoaderValue(c.text, c.key), c.value) << c.text;
        const roundtrip::Profile p = roundtrip::profileOf(c.text);
        // Each value must also agree with the simulated profile reading of the same text.
        EXPECT_EQ(tarvic::bootLoaderValue(c.text, c.key), c.key == "timeout" ? p.timeout : p.defaultPath) << c.text;
    }
}

} // namespace

TEST(DefaultEntry, MatchesThePathAsTextFirstOnly)
{
    // The first entry's path holds the code-page byte 0xE9. The last two entries share a path, so
    // the first of them must win.
    const std::vector<OsEntry> entries = {{"a=1", "multi(0)\\W\xe9N", "1", 0},
                                          {"b=2", "multi(0)\\WIN", "2", 0},
                                          {"c=3", "multi(0)\\WIN", "3", 0}};
    // Bytes of the code page against the default as UTF-8 text.
    const auto latin1 = [](const std::string& bytes) {
        // Bytes below 0x80 pass through, and any other byte becomes two UTF-8 bytes. For example,
        // 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9, which matches the default's "\xc3\xa9".
        std::string out;
        for (const char c : bytes) {
            const auto ch = static_cast<unsigned char>(c);
            if (ch < 0x80) out += static_cast<char>(ch);
            else { out += static_cast<char>(0xC0 | (ch >> 6)); out += static_cast<char>(0x80 | (ch & 0x3F)); }
        }
        return out;
    };
    EXPECT_EQ(defaultEntry(entries, "multi(0)\\W\xc3\xa9N", latin1), 0);
    EXPECT_EQ(defaultEntry(entries, "multi(0)\\WIN", latin1), 1);
    // The match is case-sensitive, so the lower-case path selects no entry.
    EXPECT_EQ(defaultEntry(entries, "multi(0)\\win", latin1), -1);
}

TEST(BootDrive, DialogPreselectsCElseTheFirstDrive)
{
    const struct {
        std::vector<std::string> roots;
        int want;
    } cases[] = {
        {{"a:\\", "c:\\", "d:\\"}, 1},
        {{"a:\\", "C:\\"}, 1},
        {{"d:\\", "e:\\"}, 0},
        {{}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preselectedDrive(c.roots), c.want) << c.roots.size();
}
