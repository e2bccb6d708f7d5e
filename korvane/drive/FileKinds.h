#pragma once
// The kinds of file Korvane reads besides its settings files (Korvane.ini, Korvane.dat and a
// 208x parameter-set file, read as settings files), each with the largest file of its kind a
// reader takes (platform/text/ReadableFile.h). The real files hold kilobytes; a bound far above
// them leaves a reader only a damaged file or one that is no such file to refuse.

#include <cstdint>

#include "platform/text/ReadableFile.h"
#include "platform/text/WholeFile.h"

namespace korvane {

// Parameter-set files in the 207x command form and the older column form: a few hundred lines.
// A 208x file is first read as a profile, a settings file: both forms share the settings files'
// bound, so that a file the profile reader refuses is not read in the column form.
inline constexpr std::uintmax_t kLargestParameterSetFile = txt::kLargestSettingsFile;
inline constinit const txt::FileKind kParameterSetFiles{"parameter-set file",
                                                        kLargestParameterSetFile};

// Command files (.kom) and their part files: the variable lines and up to 64 blocks.
inline constexpr std::uintmax_t kLargestCommandFile = 64 * txt::kMiB;
inline constinit const txt::FileKind kCommandFiles{"command file", kLargestCommandFile};

// Description images (.cnf): one 75-byte record per entry.
inline constexpr std::uintmax_t kLargestDescriptionImage = 64 * txt::kMiB;
inline constinit const txt::FileKind kDescriptionImages{"description image",
                                                        kLargestDescriptionImage};

// Language files: the texts, dialog templates and pictures of one language.
inline constexpr std::uintmax_t kLargestLanguageFile = 64 * txt::kMiB;
inline constinit const txt::FileKind kLanguageFiles{"language file", kLargestLanguageFile};

// Curve files (.iwk): the curve window's settings and one line per sample.
inline constexpr std::uintmax_t kLargestCurveFile = 64 * txt::kMiB;
inline constinit const txt::FileKind kCurveFiles{"curve file", kLargestCurveFile};

// Fault lists (.err) of the fault memory window: at most 400 lines.
inline constexpr std::uintmax_t kLargestFaultList = 16 * txt::kMiB;
inline constinit const txt::FileKind kFaultLists{"fault list", kLargestFaultList};

}  // namespace korvane
