#pragma once
// What the parameter import and export show in the parameter window: the checked source, the
// status text, the progress gauge and the tables.

#include <string>

#include "pultrix/parameters/ParameterSource.h"
#include "pultrix/parameters/ParameterTable.h"
#include "pultrix/parameters/ShowSourceGrid.h"

namespace pultrix {

class TransferView {
  public:
    virtual ~TransferView() = default;

    virtual SourceChoice CheckedSource() const = 0;
    virtual void ShowTransferStatus(const std::string& text) = 0;
    virtual void ShowTransferProgress(int percent) = 0;
    // Shows a source's table as it now is.
    virtual void ShowTable(ParameterSource source, const ParameterTable& table) = 0;
};

}  // namespace pultrix
