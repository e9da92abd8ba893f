#pragma once
#include <cstddef>
#include <string>

namespace platform {

// Windows profile (INI) files, as GetPrivateProfileStringW and
// WritePrivateProfileStringW see them. The file is named by its full path,
// every character kept; sections, keys and values are text of the ANSI code
// page in the file, and one the code page cannot hold is refused, never
// stored as a look-alike: reads give def, writes fail.
class ProfileFiles {
public:
    virtual ~ProfileFiles() = default;
    // The value of section/key in file, or def when the key, the section or
    // the file is missing; cut to bufferSize - 1 bytes of ANSI text like the
    // real call.
    virtual std::string getString(const std::string& section, const std::string& key,
                                  const std::string& def, std::size_t bufferSize,
                                  const std::string& file) = 0;
    // Creates the file, the section or the key as needed. False on failure.
    virtual bool writeString(const std::string& section, const std::string& key,
                             const std::string& value, const std::string& file) = 0;
    // Takes the key out of its section; true when the file no longer holds it.
    virtual bool removeKey(const std::string& section, const std::string& key, const std::string& file) = 0;
};

} // namespace platform
