#pragma once
// What the on-line write of one edited parameter reaches beyond the shared host: the parameter
// window's progress gauge, its time editor's busy mark, and the connected unit's table, whose
// cell gets its old texts back when the drive does not take the value.

#include <cstdint>
#include <string>
#include <vector>

namespace comm {

// The one write in progress, as the parameter window's commit fills it.
struct OnlineWriteRequest {
    // Register reference with the set offset added: above 40000 holding registers, 1 to 29999
    // coils.
    std::int32_t reference = 0;
    int registers = 0;
    // The new format value as the table's format column holds it: one number, or several joined
    // by ';', ':', '.' or ' '.
    std::string value = "0";
    std::string menu = "0";
    // The table column of the edited set: 4 for A to 7 for D.
    int setColumn = 0;
    // The cell's format value and shown text before the commit, and its row.
    std::string oldValue = "0";
    std::string oldText = "0";
    int row = 0;
};

class OnlineWriteHost {
  public:
    virtual ~OnlineWriteHost() = default;

    // The parameter window's progress gauge (0 to 100).
    virtual void ShowProgress(int percent) = 0;
    // The read-back request runs: the time editor may commit again.
    virtual void ReadBackStarted() = 0;
    // The drive did not take the value: row `row` of the connected unit's table gets `oldText`
    // in `setColumn` and `oldValue` in `setColumn` + 4.
    virtual void RestoreCell(int row, int setColumn, const std::string& oldText,
                             const std::string& oldValue) = 0;
    // True when the holding registers `read` back, other than those `request` wrote, show the
    // same value by the row's reading (a drive that keeps another word of the same text).
    virtual bool ReadsAsWritten(const OnlineWriteRequest& request,
                                const std::vector<std::uint16_t>& read) const = 0;
};

}  // namespace comm
