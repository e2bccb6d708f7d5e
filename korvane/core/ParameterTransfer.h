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

// 0, or the failing status code.
int ReadParameterSet(TQLT& drive, ui::TForm* parent, TCfgInfo& set);
int ReadParameterSet207x(TQLT& drive, ui::TForm* parent, TCfgInfo& set);
int ReadParameterSet208x(TQLT& drive, ui::TForm* parent, TCfgInfo& set);

// Writes the changed entries, or every entry with `writeAll`. 0, the failing status code, or 2
// when the user cancels (208x).
int WriteParameterSet(TQLT& drive, ui::TForm* parent, bool writeAll, TCfgInfo& set);
int WriteParameterSet207x(TQLT& drive, ui::TForm* parent, bool writeAll, TCfgInfo& set);
int WriteParameterSet208x(TQLT& drive, ui::TForm* parent, bool writeAll, TCfgInfo& set);

// Reads the drive's set by the current description and writes it to `path`; true when the file
// was written.
bool SaveDriveParameters(TQLT& drive, ui::TForm* parent, const std::string& path);
// Reads `path` by the current description and writes every entry to the drive; true when the
// drive was written.
bool WriteParFileToDrive(TQLT& drive, ui::TForm* parent, const std::string& path);

}  // namespace korvane
