#pragma once
// The language texts of the command-program comments and the placeholders each one takes.
#include <vector>

#include "korvane/drive/TextIds.h"

namespace korvane {

const std::vector<TextUse>& CommentTextUses();

}  // namespace korvane
