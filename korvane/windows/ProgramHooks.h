#pragma once
// What the program's application object runs at its start: the start dialog and, for a chosen
// port, the drive object of the chosen series; and how its MDI client opens the terminal, joins
// a command file's parts and asks whether the drive accepts changes.

#include <functional>

#include "korvane/core/CsApplication.h"
#include "korvane/windows/FileOperations.h"

namespace korvane {

// `files` makes the file operations of the application object the hooks run for (the hooks are
// made before it).
CsApplication::Hooks ProgramHooks(rt::EventLoop& loop,
                                  std::function<FileOperations(CsApplication&)> files);

}  // namespace korvane
