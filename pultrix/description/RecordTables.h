#pragma once
// The tables the recorder, the PEBB viewer and the trip texts work from, filled from the record
// sections of the device description files: the channel rows of each unit, the cyclic read plan,
// the power modules, the trip texts and the texts of the power modules' state registers.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "pultrix/description/TextGrid.h"

namespace pultrix {

inline constexpr int kUnitCount = 4;
inline constexpr int kPowerModuleCount = 15;
inline constexpr int kMaxRecordBlocks = 100;

// Columns of a recorder channel row (RecordValueTable) and of a power-module register row.
enum RecordColumn : int {
    kRecAddress = 0,
    kRecDescription = 1,
    kRecValue = 2,
    kRecUnitPrefix = 3,
    kRecUnit = 4,
    kRecColor = 5,
    kRecGain = 6,
    kRecDigital = 7,
    kRecTime = 8,
    kRecDouble = 9,
    kRecTrip = 10,
    kRecMin = 11,
    kRecMax = 12,
    kRecRaw = 13,
    kRecOld = 14,
    kRecValueFormat = 15,
    kRecDraw = 16,
    kRecColumnCount = 17,
};

inline constexpr int kRecordRowHeight = 20;

// One unit's recorder channels: row 0 the headings, rows 1 on one channel each in file order.
// A row whose "Double" is "H" (the high word of a two-register value) is hidden.
class RecordValueTable : public TextGrid<kRecColumnCount> {
  public:
    RecordValueTable() : TextGrid(kRecordRowHeight) {}
};

// The recorder's read plan: row n holds block n of each unit (an address and a length column per
// unit) and the block of power module n (rows 1 to 15). Beside it the block count of each unit.
class RecordBlockTable {
  public:
    static constexpr int kColumnCount = 11;
    static constexpr int kBlockNumberColumn = 0;
    static constexpr int kModuleAddressColumn = 9;
    static constexpr int kModuleLengthColumn = 10;

    // The address column of unit 1 to 4 (1, 3, 5, 7); its length column follows it.
    static constexpr int AddressColumn(int unit) { return 2 * unit - 1; }

    TextGrid<kColumnCount>& Grid() { return grid_; }
    const TextGrid<kColumnCount>& Grid() const { return grid_; }

    // Unit 1 to 4; 0 to 100.
    int BlockCount(int unit) const { return counts_.at(static_cast<std::size_t>(unit - 1)); }
    void SetBlockCount(int unit, int count) {
        counts_.at(static_cast<std::size_t>(unit - 1)) = std::clamp(count, 0, kMaxRecordBlocks);
    }
    // The sum of the four units' counts, at most 100. Module blocks are not counted.
    int BlocksTotal() const {
        int sum = 0;
        for (int count : counts_)
            sum += count;
        return std::min(sum, kMaxRecordBlocks);
    }

    // Forgets unit 1 to 4's blocks: count 0 and every stored row of its two columns emptied, so a
    // walk down the column finds no block of an earlier device file.
    void ClearUnit(int unit) {
        SetBlockCount(unit, 0);
        const int column = AddressColumn(unit);
        for (int row = 1; row < grid_.StoredRowCount(); ++row) {
            grid_.SetCell(column, row, "");
            grid_.SetCell(column + 1, row, "");
        }
    }

    // Writes block `row` (from 1) of unit 1 to 4.
    void SetUnitBlock(int unit, int row, const std::string& number, const std::string& address,
                      const std::string& length) {
        NoteRow(row);
        grid_.SetCell(kBlockNumberColumn, row, number);
        grid_.SetCell(AddressColumn(unit), row, address);
        grid_.SetCell(AddressColumn(unit) + 1, row, length);
    }
    // Writes the block of power module `module` (1 to 15).
    void SetModuleBlock(int module, const std::string& address, const std::string& length) {
        NoteRow(module);
        grid_.SetCell(kModuleAddressColumn, module, address);
        grid_.SetCell(kModuleLengthColumn, module, length);
    }

  private:
    void NoteRow(int row) {
        if (grid_.RowCount() <= row)
            grid_.SetRowCount(row + 1);
    }

    TextGrid<kColumnCount> grid_{kRecordRowHeight};
    std::array<int, kUnitCount> counts_{};
};

// One power module: whether it is present, its type and controller build texts, and its
// register rows laid out like a recorder channel row (row 0 the headings).
struct PebbModule {
    bool present = false;
    std::string typeText;
    std::string buildText;
    TextGrid<kRecColumnCount> rows{kRecordRowHeight};
};

// The power modules. All fifteen hold the same register rows; module k's addresses are module
// 1's plus (k - 1) register steps.
struct PebbTable {
    std::string moduleCount = "0";  // the highest present module
    std::string registerStep = "25";
    std::array<PebbModule, kPowerModuleCount> modules;
    // The caption of register row r (from 1) at index r - 1, shown beside the modules.
    std::vector<std::string> rowCaptions;
};

// Trip texts: position i is the text of trip index i.
using TripTexts = std::vector<std::string>;

// The trip texts of the units 1 to 4 and of the loaded parameter file.
struct TripTable {
    std::array<TripTexts, kUnitCount> units;
    TripTexts file;

    TripTexts& Unit(int unit) { return units.at(static_cast<std::size_t>(unit - 1)); }
    const TripTexts& Unit(int unit) const { return units.at(static_cast<std::size_t>(unit - 1)); }
};

// The texts of a power-module state register: position x is shown for the value x.
using HcbTable = std::vector<std::string>;

// Everything the record definitions loader fills.
struct RecordTables {
    std::array<RecordValueTable, kUnitCount> values;
    RecordBlockTable blocks;
    PebbTable pebb;
    TripTable trips;
    HcbTable hcb;

    RecordValueTable& Values(int unit) { return values.at(static_cast<std::size_t>(unit - 1)); }
    const RecordValueTable& Values(int unit) const {
        return values.at(static_cast<std::size_t>(unit - 1));
    }
};

}  // namespace pultrix
