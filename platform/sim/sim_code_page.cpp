#include "platform/sim/sim_code_page.h"

#include <algorithm>
#include <iterator>

namespace sim {

namespace {

// What code page 1252 holds at 0x80 to 0x9F; 0 where it holds nothing.
constexpr char32_t kWestern80To9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct BestFit {
    char32_t from;
    char to;
};
constexpr BestFit kBestFit[] = {{0x03A9, 'O'}};

constexpr char32_t kNoCharacter = 0xFFFFFFFFu;

// One character of UTF-8 from text at i; i moves past it. A byte that starts
// no UTF-8 character is a character of its own, which no code page holds.
char32_t next(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const std::size_t more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 9;
    if (more == 9 || i + more >= text.size()) {
        ++i;
        return kNoCharacter;
    }
    char32_t c = more == 0 ? lead : lead & (0x3Fu >> more);
    for (std::size_t k = 1; k <= more; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kNoCharacter;
        }
        c = c << 6 | (byte(i + k) & 0x3Fu);
    }
    i += more + 1;
    return c;
}

// The byte of the Western code page for c, or -1.
int westernByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    if (c == 0) return -1;
    const auto at = std::find(std::begin(kWestern80To9F), std::end(kWestern80To9F), c);
    return at == std::end(kWestern80To9F) ? -1 : 0x80 + static_cast<int>(at - std::begin(kWestern80To9F));
}

bool westernHolds(char32_t c) { return westernByte(c) >= 0; }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

SimCodePage SimCodePage::everything() { return SimCodePage{}; }

SimCodePage SimCodePage::western() {
    SimCodePage page;
    page.all_ = false;
    return page;
}

bool SimCodePage::holds(std::string_view utf8) const {
    if (all_) return true;
    for (std::size_t i = 0; i < utf8.size();)
        if (!westernHolds(next(utf8, i))) return false;
    return true;
}

std::string SimCodePage::lookAlike(std::string_view utf8) const {
    if (all_) return std::string(utf8);
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t c = next(utf8, i);
        if (westernHolds(c)) {
            out.append(utf8.substr(start, i - start));
            continue;
        }
        const auto fit = std::find_if(std::begin(kBestFit), std::end(kBestFit), [c](const BestFit& b) { return b.from == c; });
        out += fit != std::end(kBestFit) ? fit->to : '?';
    }
    return out;
}

std::string SimCodePage::toBytes(std::string_view utf8) const {
    if (all_) return std::string(utf8);
    const std::string fitted = lookAlike(utf8);
    std::string out;
    for (std::size_t i = 0; i < fitted.size();) out += static_cast<char>(westernByte(next(fitted, i)));
    return out;
}

std::string SimCodePage::fromBytes(std::string_view bytes) const {
    if (all_) return std::string(bytes);
    std::string out;
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        const char32_t c = byte >= 0x80 && byte <= 0x9F ? kWestern80To9F[byte - 0x80] : byte;
        appendUtf8(out, c != 0 || byte == 0 ? c : U'?');
    }
    return out;
}

} // namespace sim
