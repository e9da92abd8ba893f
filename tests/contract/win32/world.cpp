/*
 * Backs the contract cases with the real Win32 platform. Each Win32World names itself from the
 * process id and a per-process counter, then creates its own registry key and temporary folder. It
 * records each key it made read-only and each folder it made, so its destructor can open those
 * keys up, empty and remove the folders, and delete the registry tree. otherSecurity keeps a
 * descriptor only if a probe file reads it back unchanged.
 */
#include "contract/world.h"

#include <windows.h>

#include <vector>

#include "platform/win32/w32_platform.h"
#include "platform/win32/w32_text.h"

namespace {

HKEY hkcu() { return HKEY_CURRENT_USER; }

// Children go before the key itself, always through index 0, since each deletion shifts the rest
// down. If the same child is still first after its deletion, the loop stops instead of spinning.
void deleteTree(HKEY parent, const std::string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        char child[256];
        while (RegEnumKeyA(key, 0, child, sizeof child) == ERROR_SUCCESS) {
            const std::string before = child;
            deleteTree(key, before);
            if (RegEnumKeyA(key, 0, child, sizeof child) == ERROR_SUCCESS && before == child) break;
        }
        RegCloseKey(key);
    }
    RegDeleteKeyA(parent, name.c_str());
}

// Lets everyone read the key and nobody write it.
bool setReadOnlyAcl(HKEY key) {
    // The DACL holds a single ACE granting Everyone read access; with no ACE allowing writes,
    // writes to the key are refused.
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
        return false;
    alignas(8) unsigned char aclBytes[256] = {};
    auto* acl = reinterpret_cast<PACL>(aclBytes);
    SECURITY_DESCRIPTOR sd;
    const bool ok = InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) &&
                    AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ, everyone) &&
                    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) &&
                    SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE) &&
                    RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd) == ERROR_SUCCESS;
    FreeSid(everyone);
    return ok;
}

// A NULL DACL, unlike an empty one, grants everyone full access, undoing setReadOnlyAcl so the key
// can be deleted.
void openUp(HKEY key) {
    SECURITY_DESCRIPTOR sd;
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE);
    RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd);
}

class Win32World : public World {
public:
    Win32World() : platform_(real_.platform()) {
        // Process id plus a counter gives each world, in this process or one beside it, its own
        // key and folder.
        static int counter = 0;
        unique_ = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
        base_ = "Software\\TarvicContract\\" + unique_;
        HKEY key = nullptr;
        if (RegCreateKeyA(hkcu(), base_.c_str(), &key) == ERROR_SUCCESS) RegCloseKey(key);
        char temp[MAX_PATH] = {};
        // GetTempPathA ends in a backslash, so dir_ joins on directly and itself ends without one.
        GetTempPathA(MAX_PATH, temp);
        dir_ = std::string(temp) + "tvc_" + unique_;
        CreateDirectoryA(dir_.c_str(), nullptr);
    }
    ~Win32World() override {
        // Folders go in reverse of creation, so a nested one is removed before its parent.
        // Attributes are reset first because read-only files cannot be deleted.
        for (auto dir = made_.rbegin(); dir != made_.rend(); ++dir) {
            WIN32_FIND_DATAW found;
            HANDLE search = FindFirstFileW((*dir + L"\\*").c_str(), &found);
            if (search != INVALID_HANDLE_VALUE) {
                do {
                    const std::wstring file = *dir + L"\\" + found.cFileName;
                    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(file.c_str());
                } while (FindNextFileW(search, &found));
                FindClose(search);
            }
            RemoveDirectoryW(dir->c_str());
        }
        // Denied keys need write rights back before deleteTree, or their deletion would be
        // refused.
        for (const auto& path : denied_) {
            HKEY key = nullptr;
            if (RegOpenKeyExA(hkcu(), path.c_str(), 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
                openUp(key);
                RegCloseKey(key);
            }
        }
        deleteTree(hkcu(), base_);
        HKEY parent = nullptr;
        if (RegOpenKeyA(hkcu(), "Software\\TarvicContract", &parent) == ERROR_SUCCESS) {
            char child[256];
            // The shared parent key is removed only when no subkey is left in it.
            const bool empty = RegEnumKeyA(parent, 0, child, sizeof child) != ERROR_SUCCESS;
            RegCloseKey(parent);
            if (empty) RegDeleteKeyA(hkcu(), "Software\\TarvicContract");
        }
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((dir_ + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string file = dir_ + "\\" + found.cFileName;
                SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(file.c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(dir_.c_str());
    }

    platform::Platform& platform() override { return platform_; }
    std::uint32_t regRoot() override { return platform::HKEY_CURRENT_USER_; }
    std::string regBase() override { return base_; }
    bool createKey(const std::string& path) override {
        HKEY key = nullptr;
        if (RegCreateKeyA(hkcu(), path.c_str(), &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    bool putValue(const std::string& path, const std::string& name, std::uint32_t type,
                  const std::string& bytes) override {
        HKEY key = nullptr;
        if (RegCreateKeyA(hkcu(), path.c_str(), &key) != ERROR_SUCCESS) return false;
        const LONG r = RegSetValueExA(key, name.c_str(), 0, type,
                                      reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
        return r == ERROR_SUCCESS;
    }
    bool denyWrites(const std::string& path) override {
        HKEY key = nullptr;
        if (RegCreateKeyA(hkcu(), path.c_str(), &key) != ERROR_SUCCESS) return false;
        const bool ok = setReadOnlyAcl(key);
        RegCloseKey(key);
        // Only keys whose ACL was actually set are remembered for opening up in the destructor.
        if (ok) denied_.push_back(path);
        return ok;
    }
    std::string scratchDir() override { return dir_; }
    bool makeDirectory(const std::string& path) override {
        // Widened so names outside the ANSI code page work. Only folders created here are
        // recorded, so the destructor never removes one it did not make.
        if (!CreateDirectoryW(w32::widen(path).c_str(), nullptr)) return false;
        made_.push_back(w32::widen(path));
        return true;
    }
    bool putFile(const std::string& path, const std::string& bytes,
                 std::uint32_t attributes) override {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                  nullptr) != FALSE;
        CloseHandle(h);
        // Attributes are set after the data is written and the handle closed, so a read-only
        // attribute cannot block the write itself.
        return ok && SetFileAttributesA(path.c_str(), attributes) != FALSE;
    }
    std::string otherSecurity(const std::string& path) override {
        alignas(8) unsigned char own[4096];
        DWORD needed = 0;
        PSID owner = nullptr;
        BOOL defaulted = FALSE;
        if (!GetFileSecurityA(path.c_str(), OWNER_SECURITY_INFORMATION, own, sizeof own, &needed) ||
            !GetSecurityDescriptorOwner(own, &owner, &defaulted))
            return {};
        // The new descriptor keeps the file's owner and puts in a DACL granting Everyone full
        // access.
        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        PSID everyone = nullptr;
        if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) return {};
        alignas(8) unsigned char aclBytes[256] = {};
        auto* acl = reinterpret_cast<PACL>(aclBytes);
        SECURITY_DESCRIPTOR sd;
        std::string out;
        DWORD length = 0;
        if (InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) &&
            AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, everyone) &&
            InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) &&
            SetSecurityDescriptorOwner(&sd, owner, FALSE) && SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE) &&
            !MakeSelfRelativeSD(&sd, nullptr, &length) && length > 0) {
            out.resize(length);
            if (!MakeSelfRelativeSD(&sd, out.data(), &length)) out.clear();
        }
        FreeSid(everyone);
        // Kept only if a file given it reads it back.
        const std::string probe = dir_ + "\\probe.sec";
        alignas(8) unsigned char back[4096];
        // out is dropped if the probe cannot take it or reads back different bytes, so an empty
        // result marks a world whose files keep no descriptor.
        if (out.empty() || !putFile(probe, "p", FILE_ATTRIBUTE_ARCHIVE) ||
            !SetFileSecurityA(probe.c_str(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, out.data()) ||
            !GetFileSecurityA(probe.c_str(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, back, sizeof back,
                              &needed) ||
            std::string(reinterpret_cast<const char*>(back), GetSecurityDescriptorLength(back)) != out)
            out.clear();
        DeleteFileA(probe.c_str());
        return out;
    }
    // Suffixed per world so stored values of different worlds never meet.
    std::string userStoreApp() override { return "TarvicContract\\" + unique_; }
    // The real process directory cannot be moved.
    bool setProgramDirectory(const std::string&) override { return false; }

private:
    w32::Win32Platform real_;
    platform::Platform platform_;
    std::string unique_, base_, dir_;
    std::vector<std::string> denied_;
    std::vector<std::wstring> made_;
};

} // namespace

std::unique_ptr<World> makeWorld() { return std::make_unique<Win32World>(); }
