#pragma once
// Moving a whole parameter set between a drive and a description: reading every parameter the
// description lists, writing a set to the drive, saving the drive's set as a parameter-set file
// and writing such a file to the drive. 207x drives are reached through the text protocol, 208x
// drives through the logical variables. Each transfer shows its own progress dialog.
#include <string>

namespace ui {
class TForm;
}

namespace korvane {

class TCfgInfo;
class TQLT;
struct CfgEntry;

// 0, or the failing status code.
int ReadParameterSet(TQLT& drive, ui::TForm* parent, TCfgInfo& set);
int ReadParameterSet207x(TQLT& drive, ui::TForm* parent, TCfgInfo& set);
int ReadParameterSet208x(TQLT& drive, ui::TForm* parent, TCfgInfo& set);

// Which entries a write sends: the changed ones, every one, or every one that the
// parameter-set file read into the set names (cfg::kFound), so that a parameter the file leaves
// out keeps the value the drive holds. Written, as every one is, ends with the EEPROM stores.
enum class WrittenEntries { Changed, All, NamedByFile };
// Whether a write of `which` entries sends `entry` (of those its series writes at all).
bool SendsEntry(const CfgEntry& entry, WrittenEntries which);

// Writes the changed entries, or every entry with `writeAll`. 0, the failing status code, or 2
// when the user cancels (208x). A 207x write that a parameter stops names it and says that the
// values sent before it are in the drive's working memory without being stored.
int WriteParameterSet(TQLT& drive, ui::TForm* parent, bool writeAll, TCfgInfo& set);
int WriteParameterSet207x(TQLT& drive, ui::TForm* parent, WrittenEntries which, TCfgInfo& set);
int WriteParameterSet208x(TQLT& drive, ui::TForm* parent, WrittenEntries which, TCfgInfo& set);

// Reads the drive's set by the current description and writes it to `path` (an existing file
// takes every value read); true when the file was written.
bool SaveDriveParameters(TQLT& drive, ui::TForm* parent, const std::string& path);
// Reads `path` by the current description and writes every entry the file names to the drive;
// the message of success says how many parameters the file leaves out were left as the drive
// holds them. True when the drive was written.
bool WriteParFileToDrive(TQLT& drive, ui::TForm* parent, const std::string& path);

}  // namespace korvane
