#pragma once
// What the parameter import and export show in the parameter window: the checked source, the
// status text and the progress gauge.

#include <string>

#include "pultrix/parameters/ShowSourceGrid.h"

namespace pultrix {

class TransferView {
  public:
    virtual ~TransferView() = default;

    virtual SourceChoice CheckedSource() const = 0;
    virtual void ShowTransferStatus(const std::string& text) = 0;
    virtual void ShowTransferProgress(int percent) = 0;
};

}  // namespace pultrix
