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

namespace korvane {

inline constexpr int kPolicyFree = 0;
inline constexpr int kPolicyWarn = 1;
inline constexpr int kPolicyLocked = 2;

// 0 the file is free, 1 warn, 2 locked. `nameOut` (may be null) receives the file's name with
// its extension. Sets no flag.
int CheckFilePolicy(const std::string& path, std::string* nameOut);

// Sets SystemSettings->FilePolicyFlags for the file's type (the other type keeps its flags).
// Returns 1 when the file is free or `ask` is 0; otherwise shows message 401 and returns its
// answer (4 retry, 2 cancel). Callers go on only with 1.
int ApplyFilePolicy(const std::string& path, bool ask);

}  // namespace korvane
