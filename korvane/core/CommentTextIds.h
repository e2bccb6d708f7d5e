#pragma once
// The language texts of the command-program comments and the placeholders each one takes.
#include <vector>

#include "korvane/core/TextIds.h"

namespace korvane {

const std::vector<TextUse>& CommentTextUses();

}  // namespace korvane
