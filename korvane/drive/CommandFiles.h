#pragma once
// Command files of the 207x series: the export of a drive's values and command buffer into a
// command file, its execution on the drive, and the load of a command file into the command
// buffer. The 208x series has no command buffer; there both fall back to parameter-set files.
#include <cstdint>
#include <string>

#include "korvane/drive/DescriptionTexts.h"

namespace ui {
class TForm;
}

namespace korvane {

class TQLT;
class ProgressSink;
class TSprache;

// Export modes (bits).
inline constexpr int kExportBlocks = 0x01;
inline constexpr int kExportWords = 0x02;       // words 0x0B30 to 0x0DFE
inline constexpr int kExportUpperWords = 0x04;  // words 0x0E00 to 0x0E6E
inline constexpr int kExportParameters = 0x08;  // F0 to F31, Y0, Y1, I, K, T
inline constexpr int kExportShortWords = 0x20;  // words 0x0B30 to 0x0B3E

// Execution modes (bits).
inline constexpr std::uint16_t kRunBlocks = 0x01;
inline constexpr std::uint16_t kRunVariables = 0x08;
inline constexpr std::uint16_t kRunClearAll = 0x10;  // with kRunBlocks: clear every block first

// Writes the command file `path` from the drive's values. False when the drive description
// cannot be loaded or the file cannot be written (after a message); true otherwise, failures of
// the drive being reported by message and the file then ending where the failure occurred.
// The file's texts are in the drive's language; without one nothing is written.
bool ExportCommandFile(TQLT& drive, ui::TForm* parent, int mode, const std::string& path,
                       const CommandFileServices& services);

// The outcome of a run: Failed after a failure; NotFailed after success or when the user chose
// not to go on after the memory test.
enum class RunFailure : bool { NotFailed = false, Failed = true };

// Executes the command file `path` (with `fromText`, `path` holds the file's text, lines
// separated by CR) on the drive. `progress` is the caller's dialog, or null for one of the run's
// own; with the caller's dialog the closing questions are not asked. Its progress texts are in
// the drive's language; a 207x run fails without one.
RunFailure RunCommandFile(TQLT& drive, ui::TForm* parent, std::uint16_t mode,
                          const std::string& path, bool fromText, ProgressSink* progress,
                          const CommandFileServices& services);

// Loads the variable part and the blocks of the command file `path` into the drive in one
// protected run, showing the drive's ProgressDialog with texts of `language`; failures are
// reported by message. Nothing happens without a language.
void LoadCommandBuffer(TQLT& drive, TSprache* language, ui::TForm* parent, const std::string& path);

}  // namespace korvane
