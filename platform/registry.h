#pragma once
#include <cstdint>
#include <string>

#include "platform/owned.h"

namespace platform {

// Predefined roots, as the 32-bit handle values Windows gives them.
constexpr std::uint32_t HKEY_CLASSES_ROOT_ = 0x80000000u;
constexpr std::uint32_t HKEY_CURRENT_USER_ = 0x80000001u;
constexpr std::uint32_t HKEY_LOCAL_MACHINE_ = 0x80000002u;
constexpr std::uint32_t HKEY_USERS_ = 0x80000003u;

constexpr std::uint32_t REG_SZ_ = 1;
constexpr std::uint32_t REG_EXPAND_SZ_ = 2;
constexpr std::uint32_t REG_BINARY_ = 3;
constexpr std::uint32_t REG_DWORD_ = 4;
constexpr std::uint32_t REG_MULTI_SZ_ = 7;

// Win32 result codes the logic looks at.
constexpr long ERROR_SUCCESS_ = 0;
constexpr long ERROR_FILE_NOT_FOUND_ = 2;
constexpr long ERROR_ACCESS_DENIED_ = 5;
constexpr long ERROR_INVALID_HANDLE_ = 6;
constexpr long ERROR_MORE_DATA_ = 234;
constexpr long ERROR_NO_MORE_ITEMS_ = 259;
constexpr long ERROR_NO_UNICODE_TRANSLATION_ = 1113;
constexpr long ERROR_UNSUPPORTED_TYPE_ = 1630;

using RegKey = std::uintptr_t;

// The registry, one thin call per Win32 function. Every call returns the
// Win32 result code. The registry keeps text in Unicode: the writes and
// queryText keep every character; the A calls see it in the ANSI code page,
// and a name they are given that the code page cannot hold is refused with
// ERROR_NO_UNICODE_TRANSLATION_, never looked up by a look-alike.
class Registry {
public:
    virtual ~Registry() = default;
    // RegOpenKeyA: opens an existing key with the most access allowed.
    virtual long openKey(std::uint32_t root, const std::string& subkey, RegKey& key) = 0;
    // RegQueryValueExA into a buffer of capacity bytes. On success data holds
    // exactly the stored bytes, string data in the ANSI code page as the A
    // call gives it; a value larger than capacity gives ERROR_MORE_DATA_.
    virtual long queryValue(RegKey key, const std::string& name, std::uint32_t& type,
                            std::string& data, std::uint32_t capacity) = 0;
    // RegQueryValueExW of a text value (REG_SZ, REG_EXPAND_SZ unexpanded,
    // REG_MULTI_SZ): its text, every character kept, up to the first zero;
    // more than capacity characters give ERROR_MORE_DATA_, another type
    // ERROR_UNSUPPORTED_TYPE_. For paths.
    virtual long queryText(RegKey key, const std::string& name, std::string& text, std::uint32_t capacity) = 0;
    // RegEnumKeyA: name of subkey index, ERROR_NO_MORE_ITEMS_ past the end.
    virtual long enumKey(RegKey key, std::uint32_t index, std::string& name) = 0;
    // RegSetValueExW with the bytes as given; string data is text, stored
    // with every character.
    virtual long setValue(RegKey key, const std::string& name, std::uint32_t type,
                          const std::string& data) = 0;
    // RegDeleteValueW.
    virtual long deleteValue(RegKey key, const std::string& name) = 0;
    virtual long closeKey(RegKey key) = 0;
};

struct RegKeyClose {
    Registry* registry = nullptr;
    static RegKey none() { return 0; }
    bool operator()(RegKey key) const { return registry->closeKey(key) == ERROR_SUCCESS_; }
};
using OwnedRegKey = Owned<RegKey, RegKeyClose>;

} // namespace platform
