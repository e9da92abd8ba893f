#pragma once
// The promise of "Set default": nothing changes but the order of entries, the
// blank and comment lines, and the one wait and one default written afresh.
// Shared by the table tests and the fuzz target.
#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_profile_files.h"
#include "tarvic/boot/bootini.h"

namespace roundtrip {

using platform::lowerAscii;

inline std::string trimBlanks(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Lines a rewrite may drop or write afresh: blanks, comments, the two
// section headers it writes itself, and the wait and default keys.
inline bool rewritable(const std::string& line)
{
    const std::string t = trimBlanks(line);
    if (t.empty() || t[0] == ';')
        return true;
    const std::string low = lowerAscii(line);
    const bool header = (!line.empty() && line[0] == '[') || (line.size() > 1 && line[1] == '[');
    if (header && low.find("operating systems") != std::string::npos)
        return true;
    if (t[0] == '[') {
        const std::string name = trimBlanks(t.substr(1, t.find(']') == std::string::npos
                                                            ? std::string::npos
                                                            : t.find(']') - 1));
        if (lowerAscii(name) == "boot loader")
            return true;
    }
    const auto eq = line.find('=');
    if (eq != std::string::npos) {
        const std::string key = lowerAscii(trimBlanks(line.substr(0, eq)));
        if (key == "timeout" || key == "default")
            return true;
    }
    return false;
}

inline std::map<std::string, int> keptLines(const std::string& text)
{
    std::map<std::string, int> counts;
    for (const std::string& line : tarvic::bootIniLines(text))
        if (!rewritable(line))
            ++counts[line];
    return counts;
}

inline bool plainValue(const std::string& v)
{
    return !v.empty() && v.size() < 200 && v == trimBlanks(v) && v.front() != '"' &&
           v.front() != '\'' && v.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

struct Profile {
    std::string timeout, defaultPath;
};

inline bool hasMark(const std::string& text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0; }
inline std::string withoutMark(const std::string& text) { return hasMark(text) ? text.substr(3) : text; }

// "timeout" and "default" of [boot loader] as the program reads them: by the
// profile calls, or past a UTF-8 mark.
inline Profile profileOf(const std::string& text)
{
    sim::SimFileSystem fs;
    fs.putFile("c:\\boot.ini", withoutMark(text));
    sim::SimProfileFiles profiles(fs);
    return {profiles.getString("boot loader", "timeout", "no ent", 256, "c:\\boot.ini"),
            profiles.getString("boot loader", "default", "no ent", 256, "c:\\boot.ini")};
}

// The wait and default lines a reader finds in boot loader sections: every
// non-entry line with that key under a header the profile calls name so.
inline std::vector<std::string> loaderKeyLines(const std::string& text, const std::string& key)
{
    std::vector<std::string> found;
    bool inLoader = false, inSystems = false;
    for (const std::string& line : tarvic::bootIniLines(withoutMark(text))) {
        const bool header = (!line.empty() && line[0] == '[') || (line.size() > 1 && line[1] == '[');
        if (header)
            inSystems = false;
        const std::string t = trimBlanks(line);
        if (!t.empty() && t[0] == '[') {
            const auto close = t.find(']');
            inLoader = lowerAscii(trimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1))) ==
                       "boot loader";
        }
        const auto eq = line.find('=');
        const bool entry = inSystems && eq != std::string::npos;
        if (header && lowerAscii(line).find("operating systems") != std::string::npos)
            inSystems = true;
        if (inLoader && !entry && eq != std::string::npos && lowerAscii(trimBlanks(line.substr(0, eq))) == key)
            found.push_back(line);
    }
    return found;
}

// Empty when "Set default" on the file text, with the entry whose line is
// chosenLine and the wait timeout (none: the wait the file has), keeps its
// promise, else what broke.
inline std::string rewriteFault(const std::string& text, const std::string& chosenLine,
                                const std::optional<std::string>& timeout)
{
    using Outcome = tarvic::DefaultRewrite::Outcome;
    const tarvic::DefaultRewrite r = tarvic::rewriteForDefault(text, chosenLine, timeout);
    if (tarvic::bootIniEncoding(text) == tarvic::BootIniEncoding::Utf16)
        return r.outcome == Outcome::Utf16 ? "" : "a UTF-16 file was not refused";
    const tarvic::BootIniRead read = tarvic::readBootIni(text, "no ent");
    const int chosen = tarvic::entryByLine(read.entries, chosenLine);
    if (chosen < 0)
        return r.outcome == Outcome::EntryGone ? "" : "wrote without the chosen entry";
    if (r.outcome != Outcome::Ready)
        return "no rewrite";
    const std::string& out = r.text;

    if (hasMark(out) != hasMark(text))
        return "the UTF-8 mark was not kept";
    std::size_t lf = 0;
    while ((lf = out.find('\n', lf)) != std::string::npos) {
        if (lf == 0 || out[lf - 1] != '\r')
            return "a line end without CR";
        ++lf;
    }
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0)
        return "no final line end";

    const auto c = static_cast<std::size_t>(chosen);
    const std::string path = read.entries[c].path;
    const tarvic::BootIniRead again = tarvic::readBootIni(out, path);
    std::vector<std::string> expected{read.entries[c].line};
    for (std::size_t i = 0; i < read.entries.size(); ++i)
        if (i != c)
            expected.push_back(read.entries[i].line);
    std::vector<std::string> got;
    for (const auto& e : again.entries)
        got.push_back(e.line);
    if (got != expected)
        return "entries changed";
    if (again.defaultIndex != 0)
        return "chosen entry is not the default";
    if (keptLines(withoutMark(text)) != keptLines(withoutMark(out)))
        return "a line was lost or added";

    std::optional<std::string> wait = timeout;
    if (!wait && profileOf(text).timeout != "no ent")
        wait = profileOf(text).timeout;
    if (loaderKeyLines(out, "timeout") != (wait ? std::vector<std::string>{"timeout=" + *wait} : std::vector<std::string>{}))
        return wait ? "not exactly one timeout, the one asked for" : "a timeout where the file had none";
    if (loaderKeyLines(out, "default") != std::vector<std::string>{"default=" + path})
        return "not exactly one default, the one asked for";
    const Profile after = profileOf(out);
    if (wait ? plainValue(*wait) && after.timeout != *wait : after.timeout != "no ent")
        return "timeout reads " + after.timeout;
    if (plainValue(path) && after.defaultPath != path)
        return "default reads " + after.defaultPath;

    const tarvic::DefaultRewrite second = tarvic::rewriteForDefault(out, chosenLine, timeout);
    if (second.outcome != Outcome::Ready || second.text != out)
        return "a second rewrite changed the file";
    return "";
}

// The wait Text1 holds after reading: none when the file has none.
inline std::optional<std::string> shownWait(const Profile& p)
{
    if (p.timeout == "no ent")
        return std::nullopt;
    return p.timeout;
}

// The rewrite with the file's own default and wait keeps everything that
// counts. pick chooses the entry when no entry is the default.
inline std::string fault(const std::string& text, std::size_t pick)
{
    const Profile before = profileOf(text);
    const tarvic::BootIniRead read = tarvic::readBootIni(text, before.defaultPath);
    if (read.entries.empty())
        return rewriteFault(text, "", shownWait(before));
    const std::size_t chosen =
        read.defaultIndex >= 0 ? static_cast<std::size_t>(read.defaultIndex) : pick % read.entries.size();
    return rewriteFault(text, read.entries[chosen].line, shownWait(before));
}

// The file changed between the read and the write: the entry is chosen from
// what was read, the rewrite is of what is there now.
inline std::string faultAfterChange(const std::string& readText, const std::string& nowText, std::size_t pick)
{
    const Profile before = profileOf(readText);
    const tarvic::BootIniRead read = tarvic::readBootIni(readText, before.defaultPath);
    const std::string line = read.entries.empty() ? "" : read.entries[pick % read.entries.size()].line;
    return rewriteFault(nowText, line, shownWait(before));
}

} // namespace roundtrip
