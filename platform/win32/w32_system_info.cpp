#include "platform/win32/w32_system_info.h"

#include <windows.h>
#include <winioctl.h>

#include "platform/number_text.h"
#include "platform/win32/w32_handles.h"
#include "platform/win32/w32_text.h"

namespace w32 {

bool Win32SystemInfo::userName(std::string& name, std::uint32_t bufferSize) {
    if (bufferSize == 0) return false;
    std::string buffer(bufferSize, '\0');
    DWORD size = bufferSize;
    if (!GetUserNameA(buffer.data(), &size)) return false;
    name = fromAnsi(buffer.substr(0, buffer.find('\0')));
    return true;
}

bool Win32SystemInfo::windowsDirectory(std::string& dir, std::uint32_t bufferSize) {
    if (bufferSize == 0) return false;
    std::string buffer(bufferSize, '\0');
    const UINT length = GetWindowsDirectoryA(buffer.data(), bufferSize);
    if (length == 0 || length >= bufferSize) return false;
    dir = fromAnsi(buffer.substr(0, length));
    return true;
}

bool Win32SystemInfo::version(platform::VersionInfo& info) {
    OSVERSIONINFOA record{};
    record.dwOSVersionInfoSize = sizeof record;
    static_assert(sizeof record == 148);
    if (!GetVersionExA(&record)) return false;
    info.major = record.dwMajorVersion;
    info.minor = record.dwMinorVersion;
    info.build = record.dwBuildNumber;
    info.platformId = record.dwPlatformId;
    return true;
}

void Win32SystemInfo::beep() { MessageBeep(MB_OK); }

void Win32SystemInfo::sleep(std::uint32_t milliseconds) { Sleep(milliseconds); }

std::string Win32SystemInfo::errorText(std::uint32_t code) {
    wchar_t buffer[512] = {};
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       buffer, sizeof buffer / sizeof buffer[0], nullptr);
    std::wstring text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    if (text.empty()) return "error " + platform::decimalText(code);
    return narrow(text);
}

std::string Win32SystemInfo::ansiToUtf8(const std::string& ansi) { return fromAnsi(ansi); }

bool Win32SystemInfo::volumeNumbers(const std::string& volume, std::uint32_t& disk, std::uint32_t& partition,
                                    std::uint32_t& error) {
    // No access asked for: the question needs none, so a user without rights may ask it too.
    const OwnedFile device(CreateFileW((L"\\\\.\\" + widen(volume)).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    if (!device.valid()) {
        error = GetLastError();
        return false;
    }
    STORAGE_DEVICE_NUMBER number{};
    // Three DWORDs in both word sizes.
    static_assert(sizeof number == 12);
    DWORD returned = 0;
    if (!DeviceIoControl(device.get(), IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number, sizeof number,
                         &returned, nullptr)) {
        error = GetLastError();
        return false;
    }
    if (returned < sizeof number) {
        error = ERROR_INVALID_DATA;
        return false;
    }
    disk = number.DeviceNumber;
    partition = number.PartitionNumber;
    return true;
}

} // namespace w32
