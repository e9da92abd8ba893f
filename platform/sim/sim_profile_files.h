#pragma once
#include <string_view>

#include "platform/profile_files.h"
#include "platform/sim/sim_code_page.h"
#include "platform/sim/sim_file_system.h"

namespace sim {

// The profile calls' rules over files kept in a SimFileSystem: names match
// without regard to case and blanks, only the first section of a name
// counts, values come back trimmed and without one pair of matching quotes.
// The file's path is taken whole; names and values the code page cannot hold
// are refused.
class SimProfileFiles : public platform::ProfileFiles {
public:
    explicit SimProfileFiles(SimFileSystem& files) : files_(files) {}
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& def, std::size_t bufferSize,
                          const std::string& file) override;
    bool writeString(const std::string& section, const std::string& key,
                     const std::string& value, const std::string& file) override;
    bool removeKey(const std::string& section, const std::string& key, const std::string& file) override;

    // The code page of the files' text; without one the files hold UTF-8
    // and every character.
    const SimCodePage* codePage = nullptr;

private:
    bool held(const std::string& text) const;
    std::string toBytes(std::string_view text) const;
    std::string fromBytes(std::string_view bytes) const;
    SimFileSystem& files_;
};

} // namespace sim
