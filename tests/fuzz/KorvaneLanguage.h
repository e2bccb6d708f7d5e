#pragma once
// Korvane's English language for the harnesses, loaded once from the source tree, and a host with
// that language that answers every message OK and shows none: refusals and line faults are told
// in the language's texts, so a harness can check what they name.

#include <cstddef>
#include <string>

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/ScriptedInteraction.h"

namespace fuzz {

korvane::TSprache& KorvaneLanguage();
// The services of KorvaneLanguage(): its message boxes and file dialogs, answered from a script.
rt::ScriptedInteraction& KorvaneServices();
// A host whose language is KorvaneLanguage(); it opens no progress display.
korvane::CoreHost& KorvaneHost();

// How a refusal names line `number` of a command or parameter-set file, which holds `line`, for
// the reason of text `why`: the language's text 13270 ("Line %d (%s) %s") with the number, the
// line as the file holds it (its first 60 characters and "..." when it is longer) and the reason.
std::string LineFaultReference(std::size_t number, const std::string& line, int why);

}  // namespace fuzz
