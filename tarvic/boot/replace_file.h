#pragma once
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace tarvic {

// The steps of a replacement, in their order; a failure names its step.
enum class ReplaceStep {
    None,
    Find,
    ReadSecurity,
    TemporaryName,
    Write,
    SetSecurity,
    SetAttributes,
    ClearAttributes,
    Replace,
    CheckAttributes,
};

// ok, or the step that failed with the system's error code.
struct ReplaceResult {
    bool ok;
    std::uint32_t error;
    ReplaceStep step;
    // The old text stayed, but the attributes lifted for the move could not be put back.
    bool attributesCleared = false;
};

// Puts bytes in place of the existing file path in one step, keeping its
// attributes (read-only, hidden and system included), its owner and its
// access list. On failure up to and including Replace the old text is in
// place with its attributes (unless attributesCleared says otherwise) and no
// temporary file is left (unless removing it failed too: the next call
// removes it); only CheckAttributes comes after the new text is in place.
// Temporaries a crash left behind are removed first.
ReplaceResult replaceFileAtomically(platform::FileSystem& fs, const std::string& path,
                                    const std::string& bytes);

} // namespace tarvic
