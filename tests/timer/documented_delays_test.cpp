// The delays the README and the help page give as examples mean what they say.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tarvic/mainwindow/delay.h"

namespace {

// The document's text with every run of blanks and line ends made one blank.
std::string documentText(const std::string& name) {
    std::ifstream in(std::string(TARVIC_SOURCE_DIR "/") + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream all;
    all << in.rdbuf();
    std::string text;
    for (char c : all.str()) {
        const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        if (!blank) text += c;
        else if (!text.empty() && text.back() != ' ') text += ' ';
    }
    return text;
}

TEST(Delay, DocumentedExamplesMeanWhatTheySay) {
    struct Example {
        std::string text;
        bool atClockTime;
        double seconds;
        bool helpOnly = false;
    };
    const std::vector<Example> examples = {
        {"Now", false, 6},      {"60s", false, 60},        {"10m", false, 600},      {"1h", false, 3600},
        {"5h", false, 18000},   {"10h", false, 36000},     {"90s", false, 90},       {"2h", false, 7200},
        {"1h30m", false, 5400}, {"2h 15m", false, 8100},   {"23:30", true, 84600},   {"at 7:05", true, 25500},
        {"@23:30:15", true, 84615, true}, {"2h30", false, 120},
    };
    for (const char* name : {"README.md", "help/tvhelp.htm", "help/readme.txt"}) {
        const std::string doc = documentText(name);
        for (const Example& e : examples) {
            if (e.helpOnly && name == std::string("README.md")) continue;
            SCOPED_TRACE(std::string(name) + ": \"" + e.text + "\"");
            EXPECT_NE(doc.find(e.text), std::string::npos) << "no longer given as an example";
            const tarvic::Delay d = tarvic::readDelay(e.text);
            EXPECT_EQ(d.atClockTime, e.atClockTime);
            EXPECT_DOUBLE_EQ(d.seconds, e.seconds);
        }
    }
}

} // namespace
