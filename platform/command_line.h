#pragma once
// Where a command line's program name ends, for the Win32 process and the
// simulated one alike.
#include <string_view>

namespace platform {

namespace command_line {

template <typename Char>
bool isBlank(Char c) {
    return c == Char(' ') || c == Char('\t');
}

template <typename Char>
Char lowerAscii(Char c) {
    return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

template <typename Char>
bool isSeparator(Char c) {
    return c == Char('\\') || c == Char('/');
}

// Where the name ends in line when line names it from at on, npos when it
// does not: a slash stands for a backslash, and a doubled separator or a "."
// folder, which Windows drops, is passed over.
template <typename Char>
std::size_t endOfName(std::basic_string_view<Char> line, std::size_t at, std::basic_string_view<Char> name) {
    std::size_t i = at;
    for (const Char n : name) {
        if (i >= line.size()) return line.npos;
        const Char c = isSeparator(line[i]) ? Char('\\') : lowerAscii(line[i]);
        if (c != lowerAscii(n)) return line.npos;
        ++i;
        if (c != Char('\\')) continue;
        while (i < line.size() && (isSeparator(line[i]) ||
                                   (line[i] == Char('.') && i + 1 < line.size() && isSeparator(line[i + 1]))))
            i += isSeparator(line[i]) ? 1u : 2u;
    }
    return i;
}

template <typename Char>
std::basic_string_view<Char> skipBlanks(std::basic_string_view<Char> text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    return text.substr(at);
}

} // namespace command_line

// What follows the program name in a command line, without leading blanks.
// The name ends at the closing quote when it starts with one, else at the
// first blank, as the C runtime splits it.
template <typename Char>
std::basic_string_view<Char> argumentsAfterProgram(std::basic_string_view<Char> line) {
    std::size_t at = 0;
    if (!line.empty() && line[0] == Char('"')) {
        const auto close = line.find(Char('"'), 1);
        at = close == line.npos ? line.size() : close + 1;
    }
    while (at < line.size() && !command_line::isBlank(line[at])) ++at;
    return command_line::skipBlanks(line.substr(at));
}

// The same, but an unquoted line that starts with the running program's own
// path (modulePath), or with a part of it after a backslash, loses that
// whole path, blanks and all: Windows started the program a line like
// C:\Program Files\Nightly Reboot Kit\Tarvic.exe tray names, and the words of
// its folders are no arguments. The path may lack its extension, as Windows
// adds ".exe" itself; letters A to Z match in either case. A part may follow
// a start without blanks that ends in a separator or a drive's colon, as in
// ..\Nightly Reboot Kit\Tarvic.exe, which Windows makes whole.
template <typename Char>
std::basic_string_view<Char> argumentsAfterProgram(std::basic_string_view<Char> line,
                                                   std::basic_string_view<Char> modulePath) {
    using command_line::isBlank;
    if (!line.empty() && line[0] != Char('"')) {
        const auto dot = modulePath.rfind(Char('.'));
        const auto slash = modulePath.rfind(Char('\\'));
        const bool hasExtension = dot != modulePath.npos && (slash == modulePath.npos || dot > slash);
        std::size_t longest = 0;
        for (std::size_t from = 0; from < modulePath.size();) {
            const auto tail = modulePath.substr(from);
            for (const auto name : {tail, hasExtension ? tail.substr(0, dot - from) : tail}) {
                for (std::size_t at = 0; at < line.size() && !isBlank(line[at]) && line[at] != Char('"'); ++at) {
                    if (at != 0 && !command_line::isSeparator(line[at - 1]) && line[at - 1] != Char(':'))
                        continue;
                    const std::size_t end = command_line::endOfName(line, at, name);
                    if (end != line.npos && end > longest && (end == line.size() || isBlank(line[end])))
                        longest = end;
                }
            }
            const auto next = modulePath.find(Char('\\'), from);
            if (next == modulePath.npos) break;
            from = next + 1;
        }
        if (longest != 0) return command_line::skipBlanks(line.substr(longest));
    }
    return argumentsAfterProgram(line);
}

} // namespace platform
