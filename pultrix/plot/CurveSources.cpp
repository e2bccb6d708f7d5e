/*
 * Adapts the record tables and the sample store to what the renderers read. A grid wrapper for
 * each unit table and module is made once, in the constructor, and Tables() rebuilds the pointer
 * set on every call.
 */
#include "pultrix/plot/CurveSources.h"

namespace pultrix::plot {

SampleLists ListsOf(const SampleStore& store) {
    SampleLists lists;
    for (int i = 0; i < kSourceCount; ++i)
        lists[static_cast<std::size_t>(i)] = store.Source(i);
    return lists;
}

RecordTablesRows::RecordTablesRows(RecordTables& tables) : tables_(tables) {
    for (auto& unit : tables.values)
        units_.push_back(std::make_unique<GridCurveRows>(unit));
    for (auto& module : tables.pebb.modules)
        modules_.push_back(std::make_unique<GridCurveRows>(module.rows));
}

PlotTables RecordTablesRows::Tables() {
    PlotTables out;
    for (std::size_t k = 0; k < units_.size(); ++k) {
        out.units[k] = units_[k].get();
        out.unitTrips[k] = &tables_.trips.units[k];
    }
    for (std::size_t k = 0; k < modules_.size(); ++k)
        out.modules[k] = tables_.pebb.modules[k].present ? modules_[k].get() : nullptr;
    out.moduleRegisterCount = static_cast<int>(tables_.pebb.rowCaptions.size());
    return out;
}

}  // namespace pultrix::plot
