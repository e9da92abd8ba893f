#include "platform/sim/sim_process.h"

#include <algorithm>

#include "platform/command_line.h"

namespace sim {

bool SimProcess::claimSingleInstance(const std::string& name) {
    const bool again = std::find(claimed.begin(), claimed.end(), name) != claimed.end();
    claimed.push_back(name);
    return !otherInstance && !again;
}

std::string SimProcess::commandLine() {
    const std::string self =
        directory + (!directory.empty() && directory.back() == '\\' ? "" : "\\") + fileName;
    std::string line = launchedAs.empty() ? "\"" + self + "\"" : launchedAs;
    if (!arguments.empty()) line += " " + arguments;
    return std::string(platform::argumentsAfterProgram(std::string_view(line), std::string_view(self)));
}

void SimProcess::exitNow(int code) {
    if (ended) return; // the real process is gone after the first
    exitCode = code;
    ended = true;
}

bool SimProcess::setCurrentDirectory(const std::string& path) {
    currentDirectories.push_back(path);
    return setDirectoryResult;
}

} // namespace sim
