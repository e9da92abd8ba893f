#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLine, TheProgramsOwnPathIsTakenOffQuotedOrNot) {
    const std::string self = "C:\\Program Files\\Nightly Reboot Kit\\Tarvic.exe";
    struct Case {
        std::string line, arguments;
    };
    const std::vector<Case> cases = {
        {"C:\\Program Files\\Nightly Reboot Kit\\Tarvic.exe tray", "tray"},
        {"\"C:\\Program Files\\Nightly Reboot Kit\\Tarvic.exe\" tray", "tray"},
        {"c:\\PROGRAM FILES\\nightly reboot kit\\tarvic.EXE\ttray force", "tray force"},
        // Windows adds ".exe" itself, so a Run value may leave it out.
        {"C:\\Program Files\\Nightly Reboot Kit\\Tarvic tray", "tray"},
        {"C:\\Program Files\\Nightly Reboot Kit\\Tarvic.exe", ""},
        // Started from a folder above its own.
        {"Nightly Reboot Kit\\Tarvic.exe tray", "tray"},
        {"Tarvic reboot", "reboot"},
        // The short form has no blanks, so its first blank ends it.
        {"C:\\PROGRA~1\\NIGHTL~1\\Tarvic.exe tray", "tray"},
        // The path further on is an argument like any other.
        {"Tarvic.exe \"C:\\Program Files\\Nightly Reboot Kit\\Tarvic.exe\"", "\"C:\\Program Files\\Nightly Reboot Kit\\Tarvic.exe\""},
        // Only the whole path or a whole part after a backslash counts.
        {"C:\\Program Files\\Nightly Reboot Kit\\Tarvic.exex reboot", "Files\\Nightly Reboot Kit\\Tarvic.exex reboot"},
        {"Nightly Reboot Kit\\Tarvic tray", "tray"},
        {"D:\\Other Place\\Tarvic.exe reboot", "Place\\Tarvic.exe reboot"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(platform::argumentsAfterProgram(std::string_view(c.line), std::string_view(self))),
                  c.arguments)
            << c.line;
}

// Windows makes the module path whole: a launcher may give it relative to
// the current folder or with forward slashes, and the folders' words are
// still no arguments.
TEST(CommandLine, AProgramPathWrittenAnotherWayIsTakenOffToo) {
    const std::string self = "C:\\Program Files\\Nightly Reboot Kit\\Tarvic.exe";
    struct Case {
        std::string line, arguments;
    };
    const std::vector<Case> cases = {
        {".\\Nightly Reboot Kit\\Tarvic.exe tray", "tray"},
        {"..\\Program Files\\Nightly Reboot Kit\\Tarvic tray", "tray"},
        {"C:/Program Files/Nightly Reboot Kit/Tarvic.exe tray", "tray"},
        {"C:Nightly Reboot Kit\\Tarvic.exe tray", "tray"},
        {"C:\\Program Files\\.\\Nightly Reboot Kit\\Tarvic.exe tray", "tray"},
        // Before the whole path only a part without blanks may stand.
        {"D:\\Other Place\\Nightly Reboot Kit\\Tarvic.exe reboot", "Place\\Nightly Reboot Kit\\Tarvic.exe reboot"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(platform::argumentsAfterProgram(std::string_view(c.line), std::string_view(self))),
                  c.arguments)
            << c.line;
}

} // namespace
