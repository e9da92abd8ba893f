#include "platform/win32/w32_profile_files.h"

#include <windows.h>

#include "platform/win32/w32_text.h"

namespace w32 {

namespace {

// Bytes the text takes in the ANSI code page, as the A call counts its buffer.
std::size_t ansiLength(const std::wstring& text) {
    if (text.empty()) return 0;
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    return n > 0 ? static_cast<std::size_t>(n) : text.size();
}

bool refuse() {
    SetLastError(kNotInCodePage);
    return false;
}

} // namespace

std::string Win32ProfileFiles::getString(const std::string& section, const std::string& key,
                                         const std::string& def, std::size_t bufferSize,
                                         const std::string& file) {
    if (bufferSize == 0 || bufferSize > 0x7FFFFFFF) return {};
    // A name the file's code page cannot hold is in no section of it.
    if (!heldByAnsi(section) || !heldByAnsi(key)) {
        std::wstring d = widen(def);
        while (ansiLength(d) > bufferSize - 1) d.pop_back();
        return narrow(d);
    }
    std::wstring buffer(bufferSize, L'\0');
    const DWORD length =
        GetPrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), widen(def).c_str(), buffer.data(),
                                 static_cast<DWORD>(bufferSize), widen(file).c_str());
    buffer.resize(length < bufferSize ? length : bufferSize - 1);
    buffer.resize(buffer.find(L'\0') == std::wstring::npos ? buffer.size() : buffer.find(L'\0'));
    while (ansiLength(buffer) > bufferSize - 1) buffer.pop_back();
    return narrow(buffer);
}

bool Win32ProfileFiles::writeString(const std::string& section, const std::string& key,
                                    const std::string& value, const std::string& file) {
    if (!heldByAnsi(section) || !heldByAnsi(key) || !heldByAnsi(value)) return refuse();
    return WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), widen(value).c_str(),
                                      widen(file).c_str()) != FALSE;
}

bool Win32ProfileFiles::removeKey(const std::string& section, const std::string& key,
                                  const std::string& file) {
    if (!heldByAnsi(section) || !heldByAnsi(key)) return refuse();
    return WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), nullptr,
                                      widen(file).c_str()) != FALSE;
}

} // namespace w32
