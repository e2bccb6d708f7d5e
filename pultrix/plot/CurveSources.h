#pragma once
// The 19 sources of curves (units 1 to 4, then power modules 1 to 15) as the renderers read
// them: each source's rows with the cells that steer drawing, its sample list and, for a unit,
// its trip texts.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pultrix/description/RecordTables.h"
#include "pultrix/recorder/SampleStore.h"

namespace pultrix::plot {

inline constexpr int kSourceCount = kUnitCount + kPowerModuleCount;

// The rows of one source: row 0 the headings, rows 1 on one channel or register each, with the
// columns of a recorder channel row (RecordColumn). The stored-curve renderer writes its readout
// into the Value column.
class CurveRows {
  public:
    virtual ~CurveRows() = default;
    // Rows including the heading row.
    virtual int RowCount() const = 0;
    virtual const std::string& Cell(int column, int row) const = 0;
    virtual void SetValue(int row, const std::string& text) = 0;
};

// Rows kept in a text grid, such as a unit's RecordValueTable or a power module's table.
class GridCurveRows final : public CurveRows {
  public:
    explicit GridCurveRows(TextGrid<kRecColumnCount>& grid) : grid_(grid) {}
    int RowCount() const override { return grid_.RowCount(); }
    const std::string& Cell(int column, int row) const override { return grid_.Cell(column, row); }
    void SetValue(int row, const std::string& text) override {
        grid_.SetCell(kRecValue, row, text);
    }

  private:
    TextGrid<kRecColumnCount>& grid_;
};

// A sample made in memory, for lists the renderers draw from without a store.
using Sample = SampleStore::Sample;
// Each source's samples; element 0 is the list's head, which is never drawn.
using SampleLists = std::array<SampleList, kSourceCount>;

SampleLists ListsOf(const SampleStore& store);

// The tables the renderers read.
struct PlotTables {
    // Unit k's channel rows at k - 1; null when the unit has no table.
    std::array<CurveRows*, kUnitCount> units{};
    // Unit k's trip texts at k - 1 (the first one is the no-trip text); null for none.
    std::array<const TripTexts*, kUnitCount> unitTrips{};
    // Power module k's register rows at k - 1; null while the module is not present.
    std::array<CurveRows*, kPowerModuleCount> modules{};
    // The register rows every module has (rows 1 to this count of its table).
    int moduleRegisterCount = 0;
};

// The plot's view of the program's record tables: the units' channel rows, their trip texts and
// the present power modules. Presence is taken when Tables() is called.
class RecordTablesRows {
  public:
    explicit RecordTablesRows(RecordTables& tables);
    PlotTables Tables();

  private:
    RecordTables& tables_;
    std::vector<std::unique_ptr<GridCurveRows>> units_;
    std::vector<std::unique_ptr<GridCurveRows>> modules_;
};

}  // namespace pultrix::plot
