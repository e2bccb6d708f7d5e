#pragma once
// The file policy of Korvane.dat: shipped files can be read-only (with a warning or locked) and
// can forbid the automatic parameterisation. Every window that opens or saves a command,
// configuration or parameter-set file asks it first.
//
// [ReadOnlyKOM], [ReadOnlyCFG], [ReadOnlyPAR]: key = file name without extension, any non-empty
// value marks the file read-only, a value containing "NO_AUTOPAR" also forbids the automatic
// parameterisation. [SystemDateien]: key = file name with extension, value "WARNUNG" (warn) or
// "GESPERRT" (refuse).
#include <string>

#include "platform/text/ReadableFile.h"

namespace korvane {

class CoreHost;
struct TSystemSettings;

inline constexpr int kPolicyFree = 0;
inline constexpr int kPolicyWarn = 1;
inline constexpr int kPolicyLocked = 2;

// The policy of `path` by the data file `dataFile`: 0 the file is free, 1 warn, 2 locked.
// `nameOut` (may be null) receives the file's name with its extension. Sets no flag.
int CheckFilePolicy(const std::string& dataFile, const std::string& path, std::string* nameOut);

// Sets the FilePolicyFlags of `settings` for the file's type (the other type keeps its flags),
// by the policy of its data file. Returns 1 when the file is free or `ask` is 0; otherwise
// reports message 401 to `host` and returns its answer (4 retry, 2 cancel; 1 without a host).
// Callers go on only with 1.
int ApplyFilePolicy(TSystemSettings& settings, CoreHost* host, const std::string& path, bool ask);

// Whether `path` names a parameter set by its kind, the extension ".PAR" in any case, as the
// policy tells the kinds apart.
bool IsParameterSetPath(const std::string& path);
// The kind a file in the form of a command file is read as: a 207x parameter set
// (IsParameterSetPath) as a parameter-set file, as its reader reads it, any other as a command
// file.
const txt::FileKind& CommandFormKind(const std::string& path);

}  // namespace korvane
