#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "platform/sim/sim_code_page.h"
#include "platform/sim/sim_faults.h"

namespace sim {

// The four predefined roots as a tree in memory. Subkeys enumerate in
// alphabetical order without regard to case, as the real registry lists them.
// Text is kept whole, as the registry keeps Unicode; the A-style calls
// (openKey, queryValue, enumKey) meet it through the code page.
class SimRegistry : public platform::Registry {
public:
    SimRegistry();
    ~SimRegistry() override;

    long openKey(std::uint32_t root, const std::string& subkey, platform::RegKey& key) override;
    long queryValue(platform::RegKey key, const std::string& name, std::uint32_t& type,
                    std::string& data, std::uint32_t capacity) override;
    long queryText(platform::RegKey key, const std::string& name, std::string& text,
                   std::uint32_t capacity) override;
    long enumKey(platform::RegKey key, std::uint32_t index, std::string& name) override;
    long setValue(platform::RegKey key, const std::string& name, std::uint32_t type,
                  const std::string& data) override;
    long deleteValue(platform::RegKey key, const std::string& name) override;
    long closeKey(platform::RegKey key) override;

    // Setup and inspection for tests; keys are created as needed.
    bool createKey(std::uint32_t root, const std::string& path);
    bool putValue(std::uint32_t root, const std::string& path, const std::string& name,
                  std::uint32_t type, const std::string& bytes);
    bool putString(std::uint32_t root, const std::string& path, const std::string& name,
                   const std::string& text);
    bool putDword(std::uint32_t root, const std::string& path, const std::string& name,
                  std::uint32_t number);
    // setValue and deleteValue on this key answer 5 and change nothing.
    bool denyWrites(std::uint32_t root, const std::string& path);
    std::optional<std::pair<std::uint32_t, std::string>> value(std::uint32_t root,
                                                               const std::string& path,
                                                               const std::string& name) const;
    bool hasKey(std::uint32_t root, const std::string& path) const;
    // Handles opened and not closed yet; every helper must close its key.
    std::size_t openKeyCount() const { return handles_.size(); }
    // Where opens, sets and deletes are numbered, when set.
    FaultPlan* faults = nullptr;
    // The code page the A calls see names and texts in; it holds every
    // character when none is set.
    const SimCodePage* codePage = nullptr;

private:
    std::string ansi(const std::string& text) const;
    bool held(const std::string& text) const;
    struct Node;
    Node* find(std::uint32_t root, const std::string& path, long& error) const;
    Node* make(std::uint32_t root, const std::string& path);
    Node* node(platform::RegKey key) const;
    // The fault plan's answer for a write through key: 0, or the error to give.
    long planned(platform::RegKey key, FaultPlan::Kind kind, const std::string& name);

    std::unique_ptr<Node> roots_[4];
    std::map<platform::RegKey, Node*> handles_;
    // Per open handle: the path it was opened with and the fault plan's step of the open.
    std::map<platform::RegKey, std::pair<std::string, int>> opened_;
    platform::RegKey nextHandle_ = 0x1000;
};

} // namespace sim
