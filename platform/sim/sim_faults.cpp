#include "platform/sim/sim_faults.h"

namespace sim {

void FaultPlan::record() {
    counting_ = true;
    recording_ = true;
    next_ = 1;
    failed_ = diverged_ = false;
    seen_.clear();
    written_.clear();
}

void FaultPlan::fail(const Step& step, std::uint32_t error) {
    counting_ = true;
    recording_ = false;
    next_ = 1;
    target_ = step;
    error_ = error;
    failed_ = diverged_ = false;
}

std::vector<FaultPlan::Step> FaultPlan::steps() const {
    std::vector<Step> out;
    for (const Step& s : seen_)
        if (s.kind != Kind::RegistryOpen || written_.count(s.id) != 0) out.push_back(s);
    return out;
}

bool FaultPlan::fails(Kind kind, const std::string& target, std::uint32_t& error) {
    if (!counting_) return false;
    const int id = next_++;
    if (recording_) {
        seen_.push_back({id, kind, target});
        return false;
    }
    if (id != target_.id) return false;
    // Up to the failing step the run must repeat the recorded one.
    if (kind != target_.kind || target != target_.target) {
        diverged_ = true;
        return false;
    }
    failed_ = true;
    error = error_;
    return true;
}

const char* FaultPlan::name(Kind kind) {
    static const char* const names[] = {"open",     "write",          "flush",        "rename",
                                        "attributes", "delete",       "read security", "write security",
                                        "registry open", "registry set", "registry delete",
                                        "user store set"};
    return names[static_cast<int>(kind)];
}

} // namespace sim
