#include "platform/sim/sim_registry.h"

#include <algorithm>
#include <string_view>

#include "platform/ascii.h"

namespace sim {

using namespace platform;

struct SimRegistry::Node {
    struct Value {
        std::string name;
        std::uint32_t type = 0;
        std::string bytes;
    };
    std::string name;
    std::vector<std::unique_ptr<Node>> children; // kept sorted
    std::vector<Value> values;
    bool denied = false;

    Node* child(std::string_view n) const {
        for (const auto& c : children)
            if (equalsNoCase(c->name, n)) return c.get();
        return nullptr;
    }
    Node* addChild(std::string_view n) {
        auto created = std::make_unique<Node>();
        created->name = std::string(n);
        const std::string folded = lowerAscii(n);
        auto at = std::find_if(children.begin(), children.end(),
                               [&](const auto& c) { return lowerAscii(c->name) > folded; });
        return children.insert(at, std::move(created))->get();
    }
    Value* findValue(std::string_view n) {
        for (auto& v : values)
            if (equalsNoCase(v.name, n)) return &v;
        return nullptr;
    }
};

namespace {

constexpr long kBadPathname = 161;

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('\\');
        if (slash != 0) parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

bool isText(std::uint32_t type) { return type == REG_SZ_ || type == 2 || type == 7; }

} // namespace

std::string SimRegistry::ansi(const std::string& text) const {
    return codePage != nullptr ? codePage->lookAlike(text) : text;
}

bool SimRegistry::held(const std::string& text) const { return codePage == nullptr || codePage->holds(text); }

SimRegistry::SimRegistry() {
    for (auto& r : roots_) r = std::make_unique<Node>();
}

SimRegistry::~SimRegistry() = default;

SimRegistry::Node* SimRegistry::find(std::uint32_t root, const std::string& path,
                                     long& error) const {
    if (root < HKEY_CLASSES_ROOT_ || root > HKEY_USERS_) {
        error = ERROR_INVALID_HANDLE_;
        return nullptr;
    }
    if (!path.empty() && path.front() == '\\') {
        error = kBadPathname;
        return nullptr;
    }
    Node* at = roots_[root - HKEY_CLASSES_ROOT_].get();
    for (auto part : components(path)) {
        at = at->child(part);
        if (at == nullptr) {
            error = ERROR_FILE_NOT_FOUND_;
            return nullptr;
        }
    }
    error = ERROR_SUCCESS_;
    return at;
}

SimRegistry::Node* SimRegistry::make(std::uint32_t root, const std::string& path) {
    if (root < HKEY_CLASSES_ROOT_ || root > HKEY_USERS_) return nullptr;
    Node* at = roots_[root - HKEY_CLASSES_ROOT_].get();
    for (auto part : components(path)) {
        Node* next = at->child(part);
        at = next != nullptr ? next : at->addChild(part);
    }
    return at;
}

SimRegistry::Node* SimRegistry::node(RegKey key) const {
    auto it = handles_.find(key);
    return it == handles_.end() ? nullptr : it->second;
}

long SimRegistry::openKey(std::uint32_t root, const std::string& subkey, RegKey& key) {
    if (!held(subkey)) return ERROR_NO_UNICODE_TRANSLATION_;
    const std::string where = std::to_string(root) + "\\" + subkey;
    std::uint32_t injected = 0;
    if (faults != nullptr && faults->fails(FaultPlan::Kind::RegistryOpen, where, injected))
        return static_cast<long>(injected);
    const int step = faults != nullptr ? faults->lastId() : 0;
    long error = 0;
    Node* n = find(root, subkey, error);
    if (n == nullptr) return error;
    key = nextHandle_;
    nextHandle_ += 4;
    handles_[key] = n;
    opened_[key] = {where, step};
    return ERROR_SUCCESS_;
}

long SimRegistry::queryValue(RegKey key, const std::string& name, std::uint32_t& type,
                             std::string& data, std::uint32_t capacity) {
    if (!held(name)) return ERROR_NO_UNICODE_TRANSLATION_;
    Node* n = node(key);
    if (n == nullptr) return ERROR_INVALID_HANDLE_;
    auto* v = n->findValue(name);
    if (v == nullptr) return ERROR_FILE_NOT_FOUND_;
    type = v->type;
    // The A call gives string data as the code page holds it.
    const std::string bytes = isText(v->type) ? ansi(v->bytes) : v->bytes;
    if (bytes.size() > capacity) return ERROR_MORE_DATA_;
    data = bytes;
    return ERROR_SUCCESS_;
}

long SimRegistry::queryText(RegKey key, const std::string& name, std::string& text, std::uint32_t capacity) {
    Node* n = node(key);
    if (n == nullptr) return ERROR_INVALID_HANDLE_;
    auto* v = n->findValue(name);
    if (v == nullptr) return ERROR_FILE_NOT_FOUND_;
    if (v->type != REG_SZ_ && v->type != REG_EXPAND_SZ_ && v->type != REG_MULTI_SZ_) return ERROR_UNSUPPORTED_TYPE_;
    const std::string stored = v->bytes.substr(0, v->bytes.find('\0'));
    // Characters, counted as UTF-16 counts them, with the closing zero.
    std::size_t units = 1;
    for (const char ch : stored) {
        const auto c = static_cast<unsigned char>(ch);
        units += (c & 0xC0) != 0x80 ? ((c & 0xF8) == 0xF0 ? 2 : 1) : 0;
    }
    if (units > capacity) return ERROR_MORE_DATA_;
    text = stored;
    return ERROR_SUCCESS_;
}

long SimRegistry::enumKey(RegKey key, std::uint32_t index, std::string& name) {
    Node* n = node(key);
    if (n == nullptr) return ERROR_INVALID_HANDLE_;
    if (index >= n->children.size()) return ERROR_NO_MORE_ITEMS_;
    name = ansi(n->children[index]->name);
    return ERROR_SUCCESS_;
}

long SimRegistry::setValue(RegKey key, const std::string& name, std::uint32_t type,
                           const std::string& data) {
    Node* n = node(key);
    if (n == nullptr) return ERROR_INVALID_HANDLE_;
    if (long injected = planned(key, FaultPlan::Kind::RegistrySet, name)) return injected;
    if (n->denied) return ERROR_ACCESS_DENIED_;
    if (auto* v = n->findValue(name)) {
        v->type = type;
        v->bytes = data;
    } else {
        n->values.push_back({name, type, data});
    }
    return ERROR_SUCCESS_;
}

long SimRegistry::deleteValue(RegKey key, const std::string& name) {
    Node* n = node(key);
    if (n == nullptr) return ERROR_INVALID_HANDLE_;
    if (long injected = planned(key, FaultPlan::Kind::RegistryDelete, name)) return injected;
    if (n->denied) return ERROR_ACCESS_DENIED_;
    auto it = std::find_if(n->values.begin(), n->values.end(),
                           [&](const auto& v) { return equalsNoCase(v.name, name); });
    if (it == n->values.end()) return ERROR_FILE_NOT_FOUND_;
    n->values.erase(it);
    return ERROR_SUCCESS_;
}

long SimRegistry::planned(RegKey key, FaultPlan::Kind kind, const std::string& name) {
    if (faults == nullptr) return ERROR_SUCCESS_;
    const auto& [where, openStep] = opened_[key];
    faults->keyWritten(openStep);
    std::uint32_t error = 0;
    return faults->fails(kind, where + "\\" + name, error) ? static_cast<long>(error) : ERROR_SUCCESS_;
}

long SimRegistry::closeKey(RegKey key) {
    opened_.erase(key);
    return handles_.erase(key) != 0 ? ERROR_SUCCESS_ : ERROR_INVALID_HANDLE_;
}

bool SimRegistry::createKey(std::uint32_t root, const std::string& path) {
    return make(root, path) != nullptr;
}

bool SimRegistry::putValue(std::uint32_t root, const std::string& path, const std::string& name,
                           std::uint32_t type, const std::string& bytes) {
    Node* n = make(root, path);
    if (n == nullptr) return false;
    if (auto* v = n->findValue(name)) {
        v->type = type;
        v->bytes = bytes;
    } else {
        n->values.push_back({name, type, bytes});
    }
    return true;
}

bool SimRegistry::putString(std::uint32_t root, const std::string& path, const std::string& name,
                            const std::string& text) {
    return putValue(root, path, name, REG_SZ_, text + '\0');
}

bool SimRegistry::putDword(std::uint32_t root, const std::string& path, const std::string& name,
                           std::uint32_t number) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFFu);
    return putValue(root, path, name, REG_DWORD_, bytes);
}

bool SimRegistry::denyWrites(std::uint32_t root, const std::string& path) {
    Node* n = make(root, path);
    if (n == nullptr) return false;
    n->denied = true;
    return true;
}

std::optional<std::pair<std::uint32_t, std::string>> SimRegistry::value(
    std::uint32_t root, const std::string& path, const std::string& name) const {
    long error = 0;
    Node* n = find(root, path, error);
    if (n == nullptr) return std::nullopt;
    auto* v = n->findValue(name);
    if (v == nullptr) return std::nullopt;
    return std::make_pair(v->type, v->bytes);
}

bool SimRegistry::hasKey(std::uint32_t root, const std::string& path) const {
    long error = 0;
    return find(root, path, error) != nullptr;
}

} // namespace sim
