#pragma once
// What every parameter-set transfer shows: its progress dialog for its duration and its
// numbered messages.
#include <memory>
#include <string>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/core/TSprache.h"

namespace korvane {

class TransferProgress {
  public:
    // Creates and shows the dialog with `caption` and the first `text` (nothing without a
    // language); it is deleted with this object on every path out.
    TransferProgress(ui::TForm* parent, int caption, int text);
    ~TransferProgress();
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

    TFortschrittDialog* Dialog() { return dialog_.get(); }
    void Step(const TXResId& text);
    // "%s (%i)" of a key and a data set.
    void Step(const std::string& key, int dataSet);

  private:
    std::unique_ptr<TFortschrittDialog> dialog_;
};

// Shows message `number` with the status text of `code` (error caption and icon); returns code.
int ShowTransferError(int number, int code);
// As ShowTransferError for a write that the parameter `key` stopped: the message names it and,
// when values went out before it, says that they are in the drive's working memory without
// having been stored.
int ShowTransferStop(int number, int code, const std::string& key, bool sentBefore);
// Shows message `number` with language text `text` under caption `caption`; returns the button.
int ShowTransferMessage(int caption, int number, int text, unsigned style);

}  // namespace korvane
