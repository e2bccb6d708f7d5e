#pragma once
// The recording file: a date line, four unit lines, fifteen module lines when power modules were
// recorded, four heading lines, then the data lines of every sample and, after Save, a comment
// section. Fields end with ';' and are never quoted; the working file is "inspelning.txt" in the
// program directory.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "pultrix/description/RecordTables.h"

namespace pultrix {

inline constexpr const char* kWorkingRecordingName = "inspelning.txt";
// The file dialogs' filters of recordings without and with power modules.
inline constexpr const char* kRecordFilter = "Record Files (*.rec)|*.rec";
inline constexpr const char* kPebbRecordFilter = "Record Files including PEBB (*.peb)|*.peb";

// Field `k` (from 1) of a ';'-separated line; " " when it is empty or the line has fewer fields.
std::string RecordField(std::string_view line, int k);
// The same as a part of `line`, empty where RecordField gives " ".
std::string_view RecordFieldView(std::string_view line, int k);
// The part of `path` after its last folder separator; "" when it has none.
std::string FileNamePart(const std::string& path);

// The identity of one recorded unit as its header line holds it.
struct RecordingUnit {
    std::string deviceName;
    std::string typeText;
    std::string versionText;
    std::string deviceFile;  // full path; the header keeps its file name
};

// The header of a new recording started on `date` (the short date text): with `modules` the
// fifteen module lines of `pebb` follow the unit lines; the heading lines name the channel rows
// of the four units' tables.
std::vector<std::string> RecordingHeader(const std::string& date,
                                         const std::array<RecordingUnit, kUnitCount>& units,
                                         bool modules, const PebbTable& pebb,
                                         const std::array<RecordValueTable, kUnitCount>& values);

// The identity of the recording the oscilloscope window shows. Start empties it: the empty
// path marks the recording being made.
struct RecordingInfo {
    std::string date;
    std::array<std::string, kUnitCount> deviceNames;
    std::array<std::string, kUnitCount> types;
    std::array<std::string, kUnitCount> versions;
    std::array<std::string, kUnitCount> dataFiles;
    std::string startTime;
    std::string endTime;
    std::string path;
    std::string name;
    std::vector<std::string> comment;

    void Clear() { *this = RecordingInfo{}; }
};

}  // namespace pultrix
