#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/sim/sim_faults.h"

namespace sim {

// Drives, folders and files in memory, with the error codes kernel32 gives.
// A read-only target blocks moveReplace with 5, as on Windows NT (Wine lets
// the move through; callers must not rely on either). A write or flush that
// fails in writeNewFile leaves the created file behind, partly written, as a
// failing WriteFile or FlushFileBuffers does.
class SimFileSystem : public platform::FileSystem {
public:
    enum class Op { Open, Write, Flush, Rename, Attributes, Delete, ReadSecurity, WriteSecurity };

    std::uint32_t getAttributes(const std::string& path) override;
    bool setAttributes(const std::string& path, std::uint32_t attributes,
                       std::uint32_t& error) override;
    bool readFile(const std::string& path, std::string& bytes, std::uint32_t& error) override;
    bool writeNewFile(const std::string& path, const std::string& bytes, const std::string& security,
                      std::uint32_t& error) override;
    bool moveReplace(const std::string& source, const std::string& target,
                     std::uint32_t& error) override;
    bool deleteFile(const std::string& path, std::uint32_t& error) override;
    bool getSecurity(const std::string& path, std::string& descriptor,
                     std::uint32_t& error) override;
    bool setSecurity(const std::string& path, const std::string& descriptor,
                     std::uint32_t& error) override;
    std::vector<std::string> driveRoots() override;

    // Rewrites an existing file or creates one in place (how the profile
    // calls write, taken as all or nothing); read-only files refuse with 5.
    bool overwrite(const std::string& path, const std::string& bytes, std::uint32_t& error);

    // Setup and inspection for tests. putFile and addDirectory create the
    // missing drive and folders on the way.
    void addDrive(char letter);
    // A drive whose files keep no owner and access list, as FAT.
    void addDriveWithoutSecurity(char letter);
    void addDirectory(const std::string& path);
    void putFile(const std::string& path, const std::string& bytes,
                 std::uint32_t attributes = platform::FILE_ATTRIBUTE_ARCHIVE_);
    std::optional<std::string> contents(const std::string& path) const;
    std::vector<std::string> listFiles() const;
    // What a new file gets from its folder: an opaque descriptor, "O:" and the
    // owner up to the first blank, then the access list.
    std::string inheritedSecurity = "O:creator D:inherited from the folder";
    // Owners the process may not name when it creates a file: such a file is
    // created with "O:creator" and the descriptor's access list.
    std::set<std::string> ownersNotGivenAtCreation;
    // Every descriptor the file at path has had since it was created, in turn
    // (a move carries it along): who could have opened it, and when.
    std::vector<std::string> securityHistory(const std::string& path) const;
    // The next count calls of kind op fail with error and change nothing.
    void failOn(Op op, std::uint32_t error, int count = 1);
    // Where every changing step (reads of a file included) is numbered, when set.
    FaultPlan* faults = nullptr;

private:
    struct File {
        std::string path; // as first written
        std::string bytes;
        std::uint32_t attributes = platform::FILE_ATTRIBUTE_ARCHIVE_;
        std::string security;
        std::vector<std::string> history; // every security it had, the present one last
        void secure(const std::string& descriptor) {
            security = descriptor;
            if (history.empty() || history.back() != descriptor) history.push_back(descriptor);
        }
    };
    // The security a new file at key gets: its folder's, or none on a drive without.
    std::string newFileSecurity(const std::string& key) const;
    // The security a file created at key under the descriptor asked for gets.
    std::string createdSecurity(const std::string& key, const std::string& asked) const;
    File newFile(const std::string& path, const std::string& bytes, std::uint32_t attributes,
                 const std::string& security) const;
    // A failure asked for with failOn, or by the fault plan for this step.
    bool injected(Op op, const std::string& path, std::uint32_t& error);
    // 0 when the folder holding path exists, else the error for it.
    std::uint32_t parentError(const std::string& key) const;
    bool isDirectory(const std::string& key) const;

    std::set<char> drives_;
    std::set<char> drivesWithoutSecurity_;
    std::set<std::string> directories_; // normalised keys
    std::map<std::string, File> files_; // by normalised key
    std::map<Op, std::pair<std::uint32_t, int>> failures_;
};

} // namespace sim
