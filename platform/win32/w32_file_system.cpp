#include "platform/win32/w32_file_system.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/ascii.h"
#include "platform/win32/w32_handles.h"
#include "platform/win32/w32_text.h"

namespace w32 {

namespace {

bool failed(std::uint32_t& error) {
    error = GetLastError();
    return false;
}

constexpr SECURITY_INFORMATION kOwnerAndAccess = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

// The root of the volume holding path, C:\ or \\server\share\; empty for
// a relative path, which GetVolumeInformation takes as the current drive's.
std::wstring volumeRoot(const std::wstring& path) {
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L"\\";
    if (path.rfind(L"\\\\", 0) != 0) return {};
    std::size_t at = 2;
    for (int separators = 0; separators < 2 && at != std::wstring::npos; ++separators)
        at = path.find(L'\\', at + (separators == 0 ? 0 : 1));
    return at == std::wstring::npos ? path + L"\\" : path.substr(0, at + 1);
}

bool volumeKeepsSecurity(const std::wstring& path) {
    const std::wstring root = volumeRoot(path);
    DWORD flags = 0;
    // When the volume cannot tell, the security calls themselves decide.
    if (!GetVolumeInformationW(root.empty() ? nullptr : root.c_str(), nullptr, 0, nullptr, nullptr, &flags,
                               nullptr, 0))
        return true;
    return (flags & FILE_PERSISTENT_ACLS) != 0;
}

// DWORDs keep a descriptor aligned as the security calls want it.
std::vector<DWORD> alignedCopy(const std::string& descriptor) {
    std::vector<DWORD> copy((descriptor.size() + sizeof(DWORD) - 1) / sizeof(DWORD));
    if (!descriptor.empty()) std::memcpy(copy.data(), descriptor.data(), descriptor.size());
    return copy;
}

// Takes the owner out of a self-relative descriptor; false when it names none.
// Writing the offset leaves the control bits (a protected list stays protected),
// which SetSecurityDescriptorControl could not do on NT 4.0.
bool dropOwner(std::vector<DWORD>& descriptor) {
    auto* sd = reinterpret_cast<SECURITY_DESCRIPTOR_RELATIVE*>(descriptor.data());
    if (descriptor.size() * sizeof(DWORD) < sizeof *sd || (sd->Control & SE_SELF_RELATIVE) == 0 || sd->Owner == 0)
        return false;
    sd->Owner = 0;
    return true;
}

HANDLE createNew(const std::wstring& name, void* descriptor) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    return CreateFileW(name.c_str(), GENERIC_WRITE, 0, descriptor != nullptr ? &attributes : nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Making another account the owner takes the restore privilege, which
// administrators hold but have switched off; it is on only for one call.
class RestorePrivilege {
public:
    RestorePrivilege() {
        TOKEN_PRIVILEGES wanted{};
        wanted.PrivilegeCount = 1;
        wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token_.put())) return;
        DWORD size = sizeof previous_;
        if (!LookupPrivilegeValueA(nullptr, "SeRestorePrivilege", &wanted.Privileges[0].Luid) ||
            !AdjustTokenPrivileges(token_.get(), FALSE, &wanted, sizeof previous_, &previous_, &size))
            previous_.PrivilegeCount = 0;
    }
    ~RestorePrivilege() {
        if (token_.valid() && previous_.PrivilegeCount != 0)
            AdjustTokenPrivileges(token_.get(), FALSE, &previous_, 0, nullptr, nullptr);
    }
    RestorePrivilege(const RestorePrivilege&) = delete;
    RestorePrivilege& operator=(const RestorePrivilege&) = delete;

private:
    OwnedHandle token_;
    TOKEN_PRIVILEGES previous_{};
};

} // namespace

std::uint32_t Win32FileSystem::getAttributes(const std::string& path) {
    return GetFileAttributesW(widen(path).c_str());
}

bool Win32FileSystem::setAttributes(const std::string& path, std::uint32_t attributes,
                                    std::uint32_t& error) {
    return SetFileAttributesW(widen(path).c_str(), attributes) != FALSE || failed(error);
}

bool Win32FileSystem::readFile(const std::string& path, std::string& bytes, std::uint32_t& error) {
    OwnedFile file(CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return failed(error);
    std::string out;
    char chunk[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) return failed(error);
        if (got == 0) break;
        out.append(chunk, got);
    }
    bytes = std::move(out);
    return true;
}

bool Win32FileSystem::writeNewFile(const std::string& path, const std::string& bytes, const std::string& security,
                                   std::uint32_t& error) {
    if (bytes.size() > 0xFFFFFFFFu) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    const std::wstring name = widen(path);
    std::vector<DWORD> descriptor = alignedCopy(security);
    OwnedFile file(createNew(name, security.empty() ? nullptr : descriptor.data()));
    // Without the restore privilege only the user or a group of theirs may be
    // named owner at creation; setSecurity gives the owner afterwards.
    if (!file.valid() && GetLastError() == ERROR_INVALID_OWNER && dropOwner(descriptor))
        file.reset(createNew(name, descriptor.data()));
    if (!file.valid()) return failed(error);
    DWORD written = 0;
    bool ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                        nullptr) != FALSE;
    if (!ok) {
        error = GetLastError();
    } else if (written != bytes.size()) {
        ok = false;
        error = ERROR_DISK_FULL; // a short write sets no error of its own
    } else if (FlushFileBuffers(file.get()) == FALSE) {
        ok = false;
        error = GetLastError();
    }
    if (!file.close() && ok) {
        ok = false;
        error = GetLastError();
    }
    // A half-written file must not be taken for the new one.
    if (!ok) DeleteFileW(name.c_str());
    return ok;
}

bool Win32FileSystem::moveReplace(const std::string& source, const std::string& target,
                                  std::uint32_t& error) {
    return MoveFileExW(widen(source).c_str(), widen(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE ||
           failed(error);
}

bool Win32FileSystem::deleteFile(const std::string& path, std::uint32_t& error) {
    return DeleteFileW(widen(path).c_str()) != FALSE || failed(error);
}

bool Win32FileSystem::getSecurity(const std::string& path, std::string& descriptor, std::uint32_t& error) {
    const std::wstring name = widen(path);
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) return failed(error);
    if (!volumeKeepsSecurity(name)) {
        descriptor.clear();
        return true;
    }
    // DWORDs keep the descriptor aligned as the security calls want it.
    std::vector<DWORD> buffer(64);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(DWORD));
        DWORD needed = 0;
        if (GetFileSecurityW(name.c_str(), kOwnerAndAccess, buffer.data(), size, &needed)) break;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= size) return failed(error);
        buffer.resize((needed + sizeof(DWORD) - 1) / sizeof(DWORD));
    }
    const DWORD length = GetSecurityDescriptorLength(buffer.data());
    descriptor.assign(reinterpret_cast<const char*>(buffer.data()), length);
    return true;
}

bool Win32FileSystem::setSecurity(const std::string& path, const std::string& descriptor,
                                  std::uint32_t& error) {
    if (descriptor.empty()) {
        error = ERROR_INVALID_SECURITY_DESCR;
        return false;
    }
    std::vector<DWORD> copy = alignedCopy(descriptor);
    const std::wstring name = widen(path);
    if (SetFileSecurityW(name.c_str(), kOwnerAndAccess, copy.data())) return true;
    if (GetLastError() != ERROR_INVALID_OWNER) return failed(error);
    RestorePrivilege restore;
    return SetFileSecurityW(name.c_str(), kOwnerAndAccess, copy.data()) != FALSE || failed(error);
}

std::vector<std::string> Win32FileSystem::driveRoots() {
    char buffer[512] = {};
    const DWORD length = GetLogicalDriveStringsA(sizeof buffer - 1, buffer);
    std::vector<std::string> roots;
    if (length == 0 || length >= sizeof buffer) return roots;
    for (const char* at = buffer; *at != '\0'; at += strlen(at) + 1)
        roots.push_back(platform::lowerAscii(at));
    return roots;
}

} // namespace w32
