/*
 * Backs the contract cases with the simulated platform. SimWorld owns a SimPlatform and sets it up
 * with the Western code page and the world's base registry key. Each registry or file preparation
 * is passed straight to the simulation, and platform() hands the cases the Platform view taken
 * from it. makeWorld gives each case a fresh one.
 */
#include "contract/world.h"

#include "platform/sim/sim_platform.h"

namespace {

class SimWorld : public World {
public:
    // sim_ is declared before platform_, so it is fully built before platform_ is taken from it;
    // swapping the two fields would read it before its construction.
    SimWorld() : platform_(sim_.platform()) {
        sim_.codePage = sim::SimCodePage::western();
        sim_.registry.createKey(regRoot(), regBase());
    }
    platform::Platform& platform() override { return platform_; }
    std::uint32_t regRoot() override { return platform::HKEY_CURRENT_USER_; }
    std::string regBase() override { return "Software\\TarvicContract"; }
    bool createKey(const std::string& path) override {
        return sim_.registry.createKey(regRoot(), path);
    }
    bool putValue(const std::string& path, const std::string& name, std::uint32_t type,
                  const std::string& bytes) override {
        return sim_.registry.putValue(regRoot(), path, name, type, bytes);
    }
    bool denyWrites(const std::string& path) override {
        return sim_.registry.denyWrites(regRoot(), path);
    }
    std::string scratchDir() override {
        // Adds the folder on every call, so the returned path exists whenever a case asks for it.
        sim_.files.addDirectory("C:\\Temp\\contract");
        return "C:\\Temp\\contract";
    }
    bool makeDirectory(const std::string& path) override {
        sim_.files.addDirectory(path);
        return true;
    }
    bool putFile(const std::string& path, const std::string& bytes,
                 std::uint32_t attributes) override {
        sim_.files.putFile(path, bytes, attributes);
        return true;
    }
    std::string otherSecurity(const std::string&) override { return "O:contract D:(Everyone: full)"; }
    std::string userStoreApp() override { return "TarvicContract"; }
    bool setProgramDirectory(const std::string& dir) override {
        // Only the simulated process can be moved, which is why this world, unlike the real one,
        // returns true.
        sim_.process.directory = dir;
        return true;
    }

private:
    sim::SimPlatform sim_;
    platform::Platform platform_;
};

} // namespace

std::unique_ptr<World> makeWorld() { return std::make_unique<SimWorld>(); }
