#include "platform/sim/sim_faults.h"

namespace sim {

void FaultPlan::record() { fail(std::vector<Failure>{}); }

void FaultPlan::fail(std::vector<Failure> failures) {
    counting_ = true;
    next_ = 1;
    failures_ = std::move(failures);
    hit_ = 0;
    diverged_ = false;
    seen_.clear();
    written_.clear();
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
    seen_.push_back({id, kind, target});
    for (const Failure& f : failures_) {
        if (f.step.id != id) continue;
        // Up to a failing step the run must repeat the one that numbered it.
        if (kind != f.step.kind || target != f.step.target) {
            diverged_ = true;
            return false;
        }
        ++hit_;
        error = f.error;
        return true;
    }
    return false;
}

const char* FaultPlan::name(Kind kind) {
    static const char* const names[] = {"open",     "write",          "flush",        "rename",
                                        "attributes", "delete",       "read security", "write security",
                                        "registry open", "registry set", "registry delete",
                                        "user store set"};
    return names[static_cast<int>(kind)];
}

} // namespace sim
