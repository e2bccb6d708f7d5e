#pragma once
// How the program's MDI client opens command editors: on a block chosen from the drive's command
// buffer (command 10051), on a new text (command 10052) and on the program part of a command file
// (command 10057, once a parameter editor for the pair is connected), each with the program's
// language, drive, write guard, description and printer.

#include "korvane/core/CsApplication.h"
#include "korvane/core/CsMdiClient.h"
#include "korvane/windows/CsEditFile.h"

namespace korvane {

// The editors' view of the running program.
CommandEditorContext ProgramEditorContext(CsMdiClient& client, CsApplication& application);

void ConnectCommandEditors(CsMdiClient::Windows& windows, CsApplication& application);

}  // namespace korvane
