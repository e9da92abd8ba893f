#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/system_info.h"

namespace sim {

class SimClock;

// Settable answers; beeps and sleeps are recorded, and a sleep moves the
// attached clock on as a real one would.
class SimSystemInfo : public platform::SystemInfo {
public:
    bool userName(std::string& name, std::uint32_t bufferSize) override;
    bool windowsDirectory(std::string& dir, std::uint32_t bufferSize) override;
    bool version(platform::VersionInfo& info) override;
    void beep() override { ++beeps; }
    void sleep(std::uint32_t milliseconds) override;
    std::string errorText(std::uint32_t code) override { return "error " + std::to_string(code); }
    std::string ansiToUtf8(const std::string& ansi) override { return ansi; }
    bool volumeNumbers(const std::string& volume, std::uint32_t& disk, std::uint32_t& partition,
                       std::uint32_t& error) override;

    void attachClock(SimClock* clock) { clock_ = clock; }

    std::string user = "tester";
    std::string windowsDir = "C:\\WINNT";
    platform::VersionInfo versionInfo{4, 0, 1381, 2}; // Windows NT 4.0
    bool failUserName = false, failWindowsDirectory = false, failVersion = false;
    // Volumes by name in any letter case: their disk and partition, or the error they answer with.
    // One not listed cannot be opened (2).
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> volumes;
    std::map<std::string, std::uint32_t> volumeErrors;
    std::vector<std::string> volumesAsked;
    int beeps = 0;
    std::vector<std::uint32_t> sleeps;

private:
    SimClock* clock_ = nullptr;
};

} // namespace sim
