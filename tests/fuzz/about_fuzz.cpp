// Any text as velmo's arguments: parts are cut only past 255 bytes and only
// at a character's start, no byte is lost otherwise, and the command line
// Tarvic builds comes back as the name, version and description it holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
#include "tarvic/launch/about_line.h"
#include "velmo/about_parts.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
    std::abort();
}

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Well-formed UTF-8 by its byte patterns (lead byte, then its continuations).
bool wellFormed(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if (!continuation(s[i + k]))
                return false;
        i += n;
    }
    return true;
}

// Whether a part is its segment, or the segment cut after 255 bytes at a character's start.
bool fairCut(const std::string& segment, const std::string& part)
{
    if (segment.compare(0, part.size(), part) != 0 || part.size() > velmo::kPartLimit)
        return false;
    if (part.size() == segment.size())
        return true;
    if (segment.size() <= velmo::kPartLimit)
        return false;
    // Text that is no UTF-8 has no character boundaries to keep (Windows never hands such a name on).
    if (!wellFormed(segment))
        return true;
    // Otherwise at most the first bytes of the one character that crosses the limit go.
    return !continuation(segment[part.size()]) && velmo::kPartLimit - part.size() <= 3;
}

void checkSplit(const std::string& text)
{
    const velmo::AboutParts parts = velmo::splitAbout(text);
    std::vector<std::string> segments;
    for (std::size_t from = 0;;) {
        const std::size_t slash = text.find('/', from);
        segments.push_back(text.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    const std::optional<std::string>* got[] = {&parts.title, &parts.version, &parts.description};
    const std::size_t present = text.empty() ? 0 : (segments.size() < 3 ? segments.size() : 3);
    std::string joined;
    for (std::size_t i = 0; i < 3; ++i) {
        if (got[i]->has_value() != (i < present))
            fail("wrong parts present", text);
        if (i >= present)
            continue;
        if (!fairCut(segments[i], **got[i]))
            fail("part cut unfairly", text);
        joined += (i ? "/" : "") + **got[i];
    }
    if (present == segments.size() && joined.size() == text.size() && joined != text)
        fail("bytes lost", text);
}

// The line Tarvic starts velmo with, taken apart as velmo sees it.
void checkRoundTrip(const std::string& text)
{
    const std::size_t cut1 = text.find('\n');
    const std::size_t cut2 = cut1 == std::string::npos ? std::string::npos : text.find('\n', cut1 + 1);
    if (cut2 == std::string::npos)
        return;
    const std::string appDir = text.substr(0, cut1);
    const std::string fileName = text.substr(cut1 + 1, cut2 - cut1 - 1);
    if (appDir.find('"') != std::string::npos)
        return; // no Windows path holds a quote
    const auto number = [&text, cut2](std::size_t i) {
        return cut2 + 1 + i < text.size() ? static_cast<signed char>(text[cut2 + 1 + i]) * 1000 : 1;
    };
    const platform::ProgramVersion v{number(0), number(1), number(2)};
    const std::string line = tarvic::aboutCommandLine(appDir, fileName, v);
    const std::string arguments(platform::argumentsAfterProgram(std::string_view(line)));
    const velmo::AboutParts parts = velmo::splitAbout(arguments);
    std::string stem = fileName.substr(fileName.find_last_of("\\/:") == std::string::npos
                                           ? 0
                                           : fileName.find_last_of("\\/:") + 1);
    stem = stem.substr(0, stem.rfind('.'));
    const std::string version =
        std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
    if (!stem.empty() && (stem[0] == ' ' || stem[0] == '\t'))
        return; // blanks after the program are no part of the arguments
    if (!parts.title || !fairCut(stem, *parts.title))
        fail("name lost on the way to velmo", line);
    if (parts.version != version)
        fail("version lost on the way to velmo", line);
    if (parts.description != std::string(tarvic::kAboutDescription + 1))
        fail("description lost on the way to velmo", line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkSplit(text);
    checkRoundTrip(text);
    return 0;
}
