#pragma once
#include "platform/registry.h"

namespace w32 {

// Opening, enumerating and queryValue go through the Reg*A calls, with names
// the ANSI code page cannot hold refused; writes, deletes and queryText go
// through the W calls, so a path keeps every character. Other data passes
// as raw bytes.
class Win32Registry : public platform::Registry {
public:
    long openKey(std::uint32_t root, const std::string& subkey, platform::RegKey& key) override;
    long queryValue(platform::RegKey key, const std::string& name, std::uint32_t& type,
                    std::string& data, std::uint32_t capacity) override;
    long queryText(platform::RegKey key, const std::string& name, std::string& text,
                   std::uint32_t capacity) override;
    long enumKey(platform::RegKey key, std::uint32_t index, std::string& name) override;
    long setValue(platform::RegKey key, const std::string& name, std::uint32_t type,
                  const std::string& data) override;
    long deleteValue(platform::RegKey key, const std::string& name) override;
    long closeKey(platform::RegKey key) override;
};

} // namespace w32
