#pragma once
// How the tests read a value commit: its status, nothing for a refusal, and a refusal's reason.

#include <optional>
#include <string>

#include "pultrix/parameters/ValueCommit.h"

namespace pultrix {

// The status of a commit that was not refused; nothing (kRefused) for a refused one.
inline constexpr std::nullopt_t kRefused = std::nullopt;
inline std::optional<CommitStatus> Status(const txt::Refusable<CommitResult>& result) {
    return result ? std::optional<CommitStatus>(result->status) : kRefused;
}

// The reason a user reads of a refused commit; empty for one that was not refused.
inline std::string Reason(const txt::Refusable<CommitResult>& result) {
    return result ? std::string() : result.Why().reason;
}

}  // namespace pultrix
