#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr std::uint32_t FILE_ATTRIBUTE_READONLY_ = 0x01;
constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN_ = 0x02;
constexpr std::uint32_t FILE_ATTRIBUTE_SYSTEM_ = 0x04;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY_ = 0x10;
constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE_ = 0x20;
constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL_ = 0x80;
constexpr std::uint32_t INVALID_FILE_ATTRIBUTES_ = 0xFFFFFFFFu;

// Files by path, the way kernel32 sees them. Paths are UTF-8 text, with
// backslashes; comparison ignores letter case. Contents are raw bytes. Failing calls give the
// Win32 error code in error.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // GetFileAttributes; INVALID_FILE_ATTRIBUTES_ when there is no such file.
    virtual std::uint32_t getAttributes(const std::string& path) = 0;
    virtual bool setAttributes(const std::string& path, std::uint32_t attributes,
                               std::uint32_t& error) = 0;
    // Reads the whole file as bytes.
    virtual bool readFile(const std::string& path, std::string& bytes, std::uint32_t& error) = 0;
    // Creates a file that must not exist yet, writes the bytes and flushes
    // them to the disk before closing. When the write or the flush fails the
    // created file may stay behind, partly written: the caller removes it.
    // The file is created under security, a descriptor from getSecurity (empty:
    // its folder's), so that it is never open to more than that; an owner the
    // process may not give at creation leaves the process as owner, with the
    // descriptor's access list all the same.
    virtual bool writeNewFile(const std::string& path, const std::string& bytes, const std::string& security,
                              std::uint32_t& error) = 0;
    // Replaces target by source in one step (MoveFileEx with
    // MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
    virtual bool moveReplace(const std::string& source, const std::string& target,
                             std::uint32_t& error) = 0;
    virtual bool deleteFile(const std::string& path, std::uint32_t& error) = 0;
    // The owner and access list of a file as one opaque descriptor
    // (GetFileSecurity); empty when its volume keeps no security, as FAT.
    virtual bool getSecurity(const std::string& path, std::string& descriptor,
                             std::uint32_t& error) = 0;
    // Gives a file the owner and access list of a descriptor from getSecurity
    // (SetFileSecurity); an empty one is refused.
    virtual bool setSecurity(const std::string& path, const std::string& descriptor,
                             std::uint32_t& error) = 0;
    // Roots of the logical drives, lower case, such as "c:\".
    virtual std::vector<std::string> driveRoots() = 0;
};

} // namespace platform
