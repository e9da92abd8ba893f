#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace sim {

// The steps by which the simulated machine changes what it stores, numbered
// in the order they happen, so that a test can record the steps of one action
// and then run it again from the same start with any one of them failing.
class FaultPlan {
public:
    enum class Kind {
        Open,          // a file opened to read or to write
        Write,         // bytes written into it
        Flush,         // bytes flushed to the disk before the close
        Rename,        // a file moved over another
        Attributes,    // attributes set
        Delete,        // a file deleted
        ReadSecurity,  // owner and access list read
        WriteSecurity, // owner and access list set
        RegistryOpen,  // a key opened that is then written
        RegistrySet,   // a value set
        RegistryDelete,// a value deleted
        UserStoreSet,  // a per-user setting stored
    };
    struct Step {
        int id = 0; // the how-manieth call the plan saw, counting from 1
        Kind kind = Kind::Open;
        std::string target;
    };

    // From now on every step is numbered and recorded; none fails.
    void record();
    // From now on the steps are numbered again, and the one numbered like step
    // fails with error.
    void fail(const Step& step, std::uint32_t error);
    // No more counting.
    void stop() { counting_ = false; }

    // The steps since record(); a registry open counts only when a write
    // through the key it opened followed.
    std::vector<Step> steps() const;
    // Whether the step to fail came, and came as the same kind of step.
    bool failed() const { return failed_; }
    bool diverged() const { return diverged_; }

    // For the simulated services: the next step; true (and error set) when it
    // is to fail.
    bool fails(Kind kind, const std::string& target, std::uint32_t& error);
    // A registry open's step id, or 0 when none was counted.
    int lastId() const { return counting_ ? next_ - 1 : 0; }
    // The registry open numbered id was followed by a write through its key.
    void keyWritten(int id) { if (id > 0) written_.insert(id); }

    static const char* name(Kind kind);

private:
    bool counting_ = false;
    bool recording_ = false;
    int next_ = 1;
    Step target_;
    std::uint32_t error_ = 0;
    bool failed_ = false;
    bool diverged_ = false;
    std::vector<Step> seen_;
    std::set<int> written_;
};

} // namespace sim
