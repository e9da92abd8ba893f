#include "platform/win32/w32_user_store.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/w32_handles.h"
#include "platform/win32/w32_text.h"

namespace w32 {

namespace {

// Empty when the code page cannot hold the path: no key is opened then.
std::string keyPath(const std::string& app, const std::string& section) {
    std::string ansi;
    return toAnsi("Software\\" + app + "\\" + section, ansi) ? ansi : std::string();
}

} // namespace

std::string Win32UserStore::get(const std::string& app, const std::string& section,
                                const std::string& key, const std::string& def) {
    OwnedKey k;
    const std::string path = keyPath(app, section);
    std::string name;
    if (path.empty() || !toAnsi(key, name) ||
        RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, k.put()) != ERROR_SUCCESS)
        return def;
    char buffer[2048];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return def;
    const std::string text(buffer, strnlen(buffer, size));
    return fromAnsi(text);
}

bool Win32UserStore::set(const std::string& app, const std::string& section,
                         const std::string& key, const std::string& value) {
    OwnedKey k;
    DWORD disposition = 0;
    const std::string path = keyPath(app, section);
    std::string name, data;
    if (path.empty() || !toAnsi(key, name) || !toAnsi(value, data)) return false;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, k.put(),
                        &disposition) != ERROR_SUCCESS)
        return false;
    return RegSetValueExA(k.get(), name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
}

} // namespace w32
