#include "platform/sim/sim_file_system.h"

#include "platform/ascii.h"

namespace sim {

using namespace platform;

namespace {

constexpr std::uint32_t kFileNotFound = 2;
constexpr std::uint32_t kPathNotFound = 3;
constexpr std::uint32_t kAccessDenied = 5;
constexpr std::uint32_t kFileExists = 80;
constexpr std::uint32_t kInvalidSecurityDescriptor = 1338;

std::string normalise(const std::string& path) {
    std::string key = lowerAscii(path);
    for (char& c : key)
        if (c == '/') c = '\\';
    while (key.size() > 3 && key.back() == '\\') key.pop_back();
    if (key.size() == 2 && key[1] == ':') key += '\\';
    return key;
}

bool isRoot(const std::string& key) { return key.size() == 3 && key[1] == ':' && key[2] == '\\'; }

std::string parentOf(const std::string& key) {
    const auto slash = key.rfind('\\');
    if (slash == std::string::npos) return {};
    if (slash == 2 && key[1] == ':') return key.substr(0, 3);
    return key.substr(0, slash);
}

} // namespace

bool SimFileSystem::injected(Op op, const std::string& path, std::uint32_t& error) {
    using Kind = FaultPlan::Kind;
    static const Kind kinds[] = {Kind::Open,   Kind::Write,        Kind::Flush,        Kind::Rename,
                                 Kind::Attributes, Kind::Delete, Kind::ReadSecurity, Kind::WriteSecurity};
    if (faults != nullptr && faults->fails(kinds[static_cast<int>(op)], path, error)) return true;
    auto it = failures_.find(op);
    if (it == failures_.end() || it->second.second <= 0) return false;
    error = it->second.first;
    if (--it->second.second == 0) failures_.erase(it);
    return true;
}

bool SimFileSystem::isDirectory(const std::string& key) const {
    if (isRoot(key)) return drives_.count(key[0]) != 0;
    return directories_.count(key) != 0;
}

std::uint32_t SimFileSystem::parentError(const std::string& key) const {
    const std::string parent = parentOf(key);
    if (parent.empty() || isRoot(key)) return kPathNotFound;
    return isDirectory(parent) ? 0 : kPathNotFound;
}

std::uint32_t SimFileSystem::getAttributes(const std::string& path) {
    const std::string key = normalise(path);
    if (auto it = files_.find(key); it != files_.end()) return it->second.attributes;
    if (isDirectory(key)) return FILE_ATTRIBUTE_DIRECTORY_;
    return INVALID_FILE_ATTRIBUTES_;
}

bool SimFileSystem::setAttributes(const std::string& path, std::uint32_t attributes,
                                  std::uint32_t& error) {
    if (injected(Op::Attributes, path, error)) return false;
    const std::string key = normalise(path);
    auto it = files_.find(key);
    if (it == files_.end()) {
        if (isDirectory(key)) return true;
        error = parentError(key) != 0 ? kPathNotFound : kFileNotFound;
        return false;
    }
    constexpr std::uint32_t settable = FILE_ATTRIBUTE_READONLY_ | FILE_ATTRIBUTE_HIDDEN_ |
                                       FILE_ATTRIBUTE_SYSTEM_ | FILE_ATTRIBUTE_ARCHIVE_;
    const std::uint32_t kept = attributes & settable;
    it->second.attributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL_;
    return true;
}

bool SimFileSystem::readFile(const std::string& path, std::string& bytes, std::uint32_t& error) {
    if (injected(Op::Open, path, error)) return false;
    const std::string key = normalise(path);
    auto it = files_.find(key);
    if (it == files_.end()) {
        error = isDirectory(key) ? kAccessDenied : (parentError(key) != 0 ? kPathNotFound : kFileNotFound);
        return false;
    }
    bytes = it->second.bytes;
    return true;
}

bool SimFileSystem::writeNewFile(const std::string& path, const std::string& bytes, const std::string& security,
                                 std::uint32_t& error) {
    if (injected(Op::Open, path, error)) return false;
    const std::string key = normalise(path);
    if (files_.count(key) != 0 || isDirectory(key)) {
        error = kFileExists;
        return false;
    }
    if (const std::uint32_t e = parentError(key); e != 0) {
        error = e;
        return false;
    }
    File& created = files_[key] = newFile(path, {}, FILE_ATTRIBUTE_ARCHIVE_, createdSecurity(key, security));
    // The disk filled halfway: what was written stays, and so does the file.
    if (injected(Op::Write, path, error)) {
        created.bytes = bytes.substr(0, bytes.size() / 2);
        return false;
    }
    created.bytes = bytes;
    return !injected(Op::Flush, path, error);
}

bool SimFileSystem::overwrite(const std::string& path, const std::string& bytes,
                              std::uint32_t& error) {
    if (injected(Op::Open, path, error)) return false;
    const std::string key = normalise(path);
    auto it = files_.find(key);
    if (it == files_.end()) {
        if (const std::uint32_t e = isDirectory(key) ? kAccessDenied : parentError(key); e != 0) {
            error = e;
            return false;
        }
        if (injected(Op::Write, path, error)) return false;
        files_[key] = newFile(path, bytes, FILE_ATTRIBUTE_ARCHIVE_, newFileSecurity(key));
        return true;
    }
    if ((it->second.attributes & FILE_ATTRIBUTE_READONLY_) != 0) {
        error = kAccessDenied;
        return false;
    }
    if (injected(Op::Write, path, error)) return false;
    it->second.bytes = bytes;
    return true;
}

bool SimFileSystem::moveReplace(const std::string& source, const std::string& target,
                                std::uint32_t& error) {
    if (injected(Op::Rename, target, error)) return false;
    const std::string from = normalise(source);
    const std::string to = normalise(target);
    auto src = files_.find(from);
    if (src == files_.end()) {
        error = parentError(from) != 0 ? kPathNotFound : kFileNotFound;
        return false;
    }
    if (from == to) return true;
    if (const std::uint32_t e = parentError(to); e != 0) {
        error = e;
        return false;
    }
    if (isDirectory(to)) {
        error = kAccessDenied;
        return false;
    }
    if (auto dst = files_.find(to);
        dst != files_.end() && (dst->second.attributes & FILE_ATTRIBUTE_READONLY_) != 0) {
        error = kAccessDenied;
        return false;
    }
    File moved = std::move(src->second);
    files_.erase(src);
    moved.path = target;
    files_[to] = std::move(moved);
    return true;
}

bool SimFileSystem::deleteFile(const std::string& path, std::uint32_t& error) {
    if (injected(Op::Delete, path, error)) return false;
    const std::string key = normalise(path);
    auto it = files_.find(key);
    if (it == files_.end()) {
        error = isDirectory(key) ? kAccessDenied : (parentError(key) != 0 ? kPathNotFound : kFileNotFound);
        return false;
    }
    if ((it->second.attributes & FILE_ATTRIBUTE_READONLY_) != 0) {
        error = kAccessDenied;
        return false;
    }
    files_.erase(it);
    return true;
}

bool SimFileSystem::getSecurity(const std::string& path, std::string& descriptor,
                                std::uint32_t& error) {
    if (injected(Op::ReadSecurity, path, error)) return false;
    const std::string key = normalise(path);
    auto it = files_.find(key);
    if (it == files_.end()) {
        error = parentError(key) != 0 ? kPathNotFound : kFileNotFound;
        return false;
    }
    descriptor = it->second.security;
    return true;
}

bool SimFileSystem::setSecurity(const std::string& path, const std::string& descriptor,
                                std::uint32_t& error) {
    if (injected(Op::WriteSecurity, path, error)) return false;
    const std::string key = normalise(path);
    auto it = files_.find(key);
    if (it == files_.end()) {
        error = parentError(key) != 0 ? kPathNotFound : kFileNotFound;
        return false;
    }
    if (descriptor.empty()) {
        error = kInvalidSecurityDescriptor;
        return false;
    }
    // A volume without security takes the call and keeps nothing.
    if (drivesWithoutSecurity_.count(key[0]) == 0) it->second.secure(descriptor);
    return true;
}

std::string SimFileSystem::newFileSecurity(const std::string& key) const {
    return drivesWithoutSecurity_.count(key[0]) != 0 ? std::string() : inheritedSecurity;
}

std::string SimFileSystem::createdSecurity(const std::string& key, const std::string& asked) const {
    if (asked.empty() || drivesWithoutSecurity_.count(key[0]) != 0) return newFileSecurity(key);
    const auto blank = asked.find(' ');
    if (asked.rfind("O:", 0) == 0 && blank != std::string::npos &&
        ownersNotGivenAtCreation.count(asked.substr(2, blank - 2)) != 0)
        return "O:creator" + asked.substr(blank);
    return asked;
}

SimFileSystem::File SimFileSystem::newFile(const std::string& path, const std::string& bytes,
                                           std::uint32_t attributes, const std::string& security) const {
    File f{path, bytes, attributes, {}, {}};
    f.secure(security);
    return f;
}

std::vector<std::string> SimFileSystem::securityHistory(const std::string& path) const {
    auto it = files_.find(normalise(path));
    return it == files_.end() ? std::vector<std::string>{} : it->second.history;
}

std::vector<std::string> SimFileSystem::driveRoots() {
    std::vector<std::string> roots;
    for (char d : drives_) roots.push_back(std::string(1, d) + ":\\");
    return roots;
}

void SimFileSystem::addDrive(char letter) {
    drives_.insert(lowerAscii(std::string(1, letter))[0]);
}

void SimFileSystem::addDriveWithoutSecurity(char letter) {
    addDrive(letter);
    drivesWithoutSecurity_.insert(lowerAscii(std::string(1, letter))[0]);
}

void SimFileSystem::addDirectory(const std::string& path) {
    std::string key = normalise(path);
    while (!key.empty() && !isRoot(key)) {
        directories_.insert(key);
        key = parentOf(key);
    }
    if (isRoot(key)) drives_.insert(key[0]);
}

void SimFileSystem::putFile(const std::string& path, const std::string& bytes,
                            std::uint32_t attributes) {
    const std::string key = normalise(path);
    const std::string parent = parentOf(key);
    if (!parent.empty()) addDirectory(parent);
    files_[key] = newFile(path, bytes, attributes, newFileSecurity(key));
}

std::optional<std::string> SimFileSystem::contents(const std::string& path) const {
    auto it = files_.find(normalise(path));
    if (it == files_.end()) return std::nullopt;
    return it->second.bytes;
}

std::vector<std::string> SimFileSystem::listFiles() const {
    std::vector<std::string> out;
    for (const auto& [key, file] : files_) out.push_back(file.path);
    return out;
}

void SimFileSystem::failOn(Op op, std::uint32_t error, int count) {
    failures_[op] = {error, count};
}

} // namespace sim
