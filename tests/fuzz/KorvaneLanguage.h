#pragma once
// Korvane's English language for the harnesses, loaded once from the source tree, and a host with
// that language that answers every message OK and shows none: refusals and line faults are told
// in the language's texts, so a harness can check what they name.

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/ScriptedInteraction.h"

namespace fuzz {

korvane::TSprache& KorvaneLanguage();
// The services of KorvaneLanguage(): its message boxes and file dialogs, answered from a script.
rt::ScriptedInteraction& KorvaneServices();
// A host whose language is KorvaneLanguage(); it opens no progress display.
korvane::CoreHost& KorvaneHost();

}  // namespace fuzz
