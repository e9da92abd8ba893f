#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvic {

// One boot entry of "[operating systems]": line = osLine, path = osPath,
// name = osName.
struct OsEntry {
    std::string line;
    std::string path;
    std::string name;
    long diskKey = 0;
};

struct BootIniRead {
    std::vector<OsEntry> entries;
    int defaultIndex = -1; // the first entry whose path is the default, or -1
};

// How the bytes of a boot.ini are to be read: as the code page's text, as
// such text after a UTF-8 mark, or as UTF-16, which this program cannot read.
enum class BootIniEncoding { Ansi, Utf8Mark, Utf16 };
BootIniEncoding bootIniEncoding(const std::string& text);

// The lines of a text: CR LF or LF ends a line (a CR elsewhere is data), and a
// last line without a line end still counts.
std::vector<std::string> bootIniLines(const std::string& text);

// Entries of a boot.ini text. defaultPath is "default" of "[boot loader]" as
// the profile API gives it ("no ent" when absent); it must match exactly.
// A line inside the systems section without "=" is not an entry.
// A UTF-8 mark before the first line is not part of it.
BootIniRead readBootIni(const std::string& text, const std::string& defaultPath);

// A key of "[boot loader]" by the rules of the profile calls (the first section
// of that name, the key without regard to case and blanks, the value trimmed,
// one pair of quotes removed and cut to 255 characters), but past a UTF-8
// mark, which those calls take for part of the first header; "no ent" when absent.
std::string bootLoaderValue(const std::string& text, const std::string& key);
// The same for any section of a profile file's text, read as the profile calls read it.
std::string profileValue(const std::string& text, const std::string& section, const std::string& key);

// The first entry whose path, turned into text by asText, is the default;
// -1 when none. The profile API gives the default as text, the file holds bytes.
int defaultEntry(const std::vector<OsEntry>& entries, const std::string& defaultPath,
                 const std::function<std::string(const std::string&)>& asText);

// The first entry whose line is line; -1 when none.
int entryByLine(const std::vector<OsEntry>& entries, const std::string& line);

// The rdisk and partition digits of an ARC path read as one number.
long diskKey(const std::string& path);

// The file with entries[chosen] as default and first entry and timeout as
// the wait (no wait at all when there is none); every other key, entry,
// section and stray line of oldText kept, and a UTF-8 mark kept in front.
// entries must be those of oldText. Nothing (the caller must not write) when
// chosen is out of range or the timeout holds a line feed.
std::optional<std::string> rewriteBootIni(const std::string& oldText,
                                          const std::vector<OsEntry>& entries, int chosen,
                                          const std::optional<std::string>& timeout);

// "Set default" on the file as it is now: the entry chosen by its line becomes
// the default, and every entry line of the file now is kept. Without a
// timeout the file keeps the wait it has now, or none.
struct DefaultRewrite {
    enum class Outcome { Ready, EntryGone, BadTimeout, Utf16 } outcome;
    std::string text; // the new file, when Ready
};
DefaultRewrite rewriteForDefault(const std::string& current, const std::string& chosenLine,
                                 const std::optional<std::string>& timeout);

} // namespace tarvic
