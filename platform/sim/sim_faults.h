#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace sim {

// The steps by which the simulated machine changes what it stores, numbered
// in the order they happen, so that a test can record the steps of one action
// and then run it again from the same start with any of them failing.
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

    struct Failure {
        Step step;
        std::uint32_t error = 0;
    };

    // From now on every step is numbered and recorded; none fails.
    void record();
    // From now on the steps are numbered and recorded again, and the one
    // numbered like step fails with error.
    void fail(const Step& step, std::uint32_t error) { fail(std::vector<Failure>{{step, error}}); }
    // Each step numbered like one of these fails with its error: a run after a
    // failure takes another road, so a later one is numbered as that run saw it.
    void fail(std::vector<Failure> failures);
    // No more counting.
    void stop() { counting_ = false; }

    // The steps since record() or fail(); a registry open counts only when a
    // write through the key it opened followed.
    std::vector<Step> steps() const;
    // Whether every step to fail came, and came as the same kind of step.
    bool failed() const { return !failures_.empty() && hit_ == failures_.size(); }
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
    int next_ = 1;
    std::vector<Failure> failures_;
    std::size_t hit_ = 0;
    bool diverged_ = false;
    std::vector<Step> seen_;
    std::set<int> written_;
};

} // namespace sim
