#pragma once
#include "platform/profile_files.h"

namespace w32 {

// GetPrivateProfileStringW / WritePrivateProfileStringW: the file name goes
// over whole; names and values the ANSI code page cannot hold are refused
// before the call, which would write them with best fit.
class Win32ProfileFiles : public platform::ProfileFiles {
public:
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& def, std::size_t bufferSize,
                          const std::string& file) override;
    bool writeString(const std::string& section, const std::string& key,
                     const std::string& value, const std::string& file) override;
    bool removeKey(const std::string& section, const std::string& key, const std::string& file) override;
};

} // namespace w32
