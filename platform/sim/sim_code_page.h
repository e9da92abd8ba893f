#pragma once
#include <string>
#include <string_view>

namespace sim {

// The system's ANSI code page as the A calls meet it: which characters it
// holds, and what Windows puts in for one it lacks when it converts with
// best fit (a look-alike, else "?"). Text stays UTF-8 in the simulation.
class SimCodePage {
public:
    // Holds every character: for the machines whose tests are not about it.
    static SimCodePage everything();
    // A Western code page (1252): ASCII, Latin-1 and the typographic signs of
    // 0x80 to 0x9F; Greek capital omega best-fits to "O", as Windows maps it.
    static SimCodePage western();

    bool holds(std::string_view utf8) const;
    // The text as an A call converts it, every character the page lacks
    // replaced.
    std::string lookAlike(std::string_view utf8) const;
    // Text as a file of this code page holds it, and back.
    std::string toBytes(std::string_view utf8) const;
    std::string fromBytes(std::string_view bytes) const;

private:
    bool all_ = true;
};

} // namespace sim
