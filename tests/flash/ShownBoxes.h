#pragma once
// The message boxes a test's scripted dialogs showed, as "caption: text".

#include <string>
#include <vector>

#include "platform/runtime/ScriptedInteraction.h"

namespace flashtest {

inline std::vector<std::string> ShownBoxes(const rt::ScriptedInteraction& dialogs) {
    std::vector<std::string> boxes;
    for (const auto& shown : dialogs.Shown())
        if (shown.kind == rt::ShownInteraction::Kind::MessageBox)
            boxes.push_back(shown.caption + ": " + shown.text);
    return boxes;
}

}  // namespace flashtest
