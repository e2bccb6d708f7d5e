#pragma once
// Reading the drive's command buffer for the command editors: the fill of every block, read once
// per run, and the block choice of command 10051 that opens an editor on a filled block.

#include <functional>

#include "platform/ui/Dialog.h"

namespace korvane {

class CsMdiClient;
class TQLT;
class TSprache;
struct TSystemSettings;

// Reads the fill of every block into `settings` with a progress dialog; a failed preparation
// shows message `failMessage` and leaves the fills marked unread. True when they were read.
bool ReadBlockFills(TQLT& drive, TSprache& language, TSystemSettings& settings, int failMessage);

// Command 10051 after the client's checks: counts the blocks, reads the fills when needed, lets
// the user choose a filled block and opens an editor on it through the client. The block count
// and fills go into `settings`.
void ReadBlocksIntoEditor(CsMdiClient& client, TQLT& drive, TSprache& language,
                          TSystemSettings& settings,
                          const std::function<int(ui::TDialog&)>& runModal);

}  // namespace korvane
