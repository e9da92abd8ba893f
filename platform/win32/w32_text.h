#pragma once
#include <string>

namespace w32 {

// Conversions at the Win32 boundary: UTF-8 inside, UTF-16 for the W calls,
// the ANSI code page for files and the registry. Invalid UTF-8 is replaced.
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);
// False, and ansi untouched, when the code page cannot hold every character:
// a conversion that would put in a look-alike or "?" fails instead.
bool toAnsi(const std::string& utf8, std::string& ansi);
bool heldByAnsi(const std::string& utf8);
std::string fromAnsi(const std::string& ansi);

// The result code a refused conversion gives (ERROR_NO_UNICODE_TRANSLATION).
constexpr unsigned long kNotInCodePage = 1113;

} // namespace w32
