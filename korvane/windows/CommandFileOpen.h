#pragma once
// Command 10057: a command file opened as an editor pair. The file is split into its parameter
// part and its program part beside it; the program part goes into a command editor (child 10901)
// and the parameter part into the parameter editor (child 10902), which the client closes and
// joins together.

#include <functional>
#include <memory>
#include <string>

#include "korvane/core/CsMdiClient.h"
#include "korvane/windows/CsEditFile.h"

namespace korvane {

// Creates the parameter editor of the pair on the command file.
using ParamPartEditorFactory =
    std::function<std::unique_ptr<MdiChildWindow>(CsMdiClient&, const std::string& commandFile)>;

void OpenCommandFile(CsMdiClient& client, CommandEditorContext context,
                     const ParamPartEditorFactory& paramPartEditor);

}  // namespace korvane
