#pragma once
// What tells a recording from any other file: the header every recording starts with, as Start
// writes it. Line 1 is the date; lines 2 to 5 are the unit lines of channels 1 to 4, field 1 "1"
// to "4"; then either the fifteen module lines, field 1 "PEBB1" to "PEBB15", or none; then the
// heading lines of units 1 to 4, field 1 "Time " and field 2 "Unit 1" to "Unit 4".
//
// The date, unit and module lines hold short texts (a date, names, a version, a file name): a
// line of more than kLongestHeaderLine bytes is none of them. So a file that is no recording is
// refused within its first lines, a file without line breaks after that many bytes, before the
// rest of it is read. A heading line names every channel row of its unit with the row's
// description, all read from one device description file: each row's " ;" and description take
// no more bytes than the row's own lines in that file, so a heading line is never longer than
// the largest description file with the line's beginning (kLongestHeadingLine).
//
// The check takes the lines one by one as a reader finds them (without their line ends), and the
// line being read while it grows, so that a reader can refuse a file before its line ends. From
// the lines it takes it keeps what the header says (the date, the units and the modules) and the
// rows each heading line names.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/recorder/RecordingLoad.h"

namespace pultrix {

inline constexpr std::size_t kLongestHeaderLine = 64 * 1024;
inline constexpr std::size_t kLongestHeadingLine =
    kLargestDescriptionFile + std::string_view("Time ;Unit 4;").size();

class RecordingHeaderCheck {
  public:
    // Takes the next line. False when the file is no recording: FaultLine() and Fault() say
    // where and why. Lines after a complete header are not looked at.
    bool Take(std::string_view line);
    // The line being read, `partial` of it so far (a CR at its end may be its line end). False
    // when it is already longer than the next header line can be.
    bool MayGrow(std::string_view partial);
    // The file has ended: false when its header is not complete.
    bool End();

    bool Complete() const { return taken_ > 0 && taken_ == HeaderLines(); }
    // Whether the next line is one of the short lines: the date, a unit line, or line 6 or a
    // later module line.
    bool InShortLines() const;
    // The header holds the fifteen module lines (known once line 6 is taken).
    bool Modules() const { return modules_; }
    // The header's lines: 9, or 24 with the module lines.
    int HeaderLines() const;
    // The sources whose lines each sample carries: the units with a device name (field 2 of the
    // unit line not blank) and the modules with a type (field 2 of the module line not blank).
    int SourcesPerSample() const { return sources_; }
    // What the lines taken say: the date, fields 2 to 5 of the unit lines, whether there are
    // module lines and fields 2 and 3 of each (the times and the comment stay empty).
    const RecordingIdentity& Identity() const { return identity_; }
    // The channel rows the heading line of unit 1 to 4 names: its fields after "Unit k".
    int HeadingRows(int unit) const { return headingRows_.at(static_cast<std::size_t>(unit - 1)); }

    // Where the file failed (the line, counted from 1) and why ("line 3 is not the unit line of
    // channel 2"); 0 and empty while it has not.
    int FaultLine() const { return faultLine_; }
    const std::string& Fault() const { return fault_; }

  private:
    // Line `n` as the header has it: its field 1 (and 2) where they are fixed.
    bool CheckLine(int n, std::string_view line);
    // The unit whose heading line line `n` is, once the module lines are known.
    int HeadingUnit(int n) const;
    bool Refuse(int n, std::string why);

    int taken_ = 0;
    bool modules_ = false;
    int sources_ = 0;
    RecordingIdentity identity_;
    std::array<int, kUnitCount> headingRows_{};
    int faultLine_ = 0;
    std::string fault_;
};

}  // namespace pultrix
