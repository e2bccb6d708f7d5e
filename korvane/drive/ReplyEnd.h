#pragma once
// Where a 207x drive's reply ends, by the protocol's framing: the drive echoes every line it takes,
// with its CR, and answers in lines ended by CR; the fast read "(l:" value ")" and the fault
// display "(E00)" end with ")", a block listing with EOT. A reply is complete when, behind the
// drive's echo of `after` (from the start when empty), it holds `lines` CRs and then, when
// `closing` is given, that character. The program reads a reply once it is complete, so that a
// quick drive is served at once and a slow one is not cut off by a fixed wait.
#include <string>
#include <string_view>

namespace korvane {

struct ReplyEnd {
    int lines = 0;
    char closing = '\0';
    std::string after;

    // The echo of `sent` (a line per CR) and `answerLines` lines of the drive's answer.
    static ReplyEnd EchoAnd(std::string_view sent, int answerLines);
    // A reply ended by `closing`, behind the echo of `after` when given.
    static ReplyEnd ClosedBy(char closing, std::string after = {});

    bool CompleteIn(std::string_view reply) const;
    bool operator()(std::string_view reply) const { return CompleteIn(reply); }
};

}  // namespace korvane
