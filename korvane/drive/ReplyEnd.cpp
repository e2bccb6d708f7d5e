/*
 * Builds reply framings and tests a received reply against one. CompleteIn finds the end of
 * `after`, counts `lines` CRs past it, and then looks for `closing` behind the last of them.
 */
#include "korvane/drive/ReplyEnd.h"

#include <algorithm>
#include <utility>

namespace korvane {

ReplyEnd ReplyEnd::EchoAnd(std::string_view sent, int answerLines) {
    // Each CR sent comes back as an echoed line, so "A\rB\r" with one answer line needs 3 CRs in
    // all.
    const auto echoed = static_cast<int>(std::count(sent.begin(), sent.end(), '\r'));
    return {echoed + answerLines, '\0', {}};
}

ReplyEnd ReplyEnd::ClosedBy(char closing, std::string after) {
    return {0, closing, std::move(after)};
}

bool ReplyEnd::CompleteIn(std::string_view reply) const {
    std::size_t at = 0;
    if (!after.empty()) {
        at = reply.find(after);
        if (at == std::string_view::npos)
            return false;
        at += after.size();
    }
    for (int line = 0; line < lines; ++line) {
        at = reply.find('\r', at);
        if (at == std::string_view::npos)
            return false;
        ++at;
    }
    return closing == '\0' || reply.find(closing, at) != std::string_view::npos;
}

}  // namespace korvane
