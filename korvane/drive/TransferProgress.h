#pragma once
// What every parameter-set transfer shows: its progress display for its duration and its
// numbered messages, through the drive object's host.
#include <memory>
#include <string>
#include <vector>

#include "korvane/drive/CoreHost.h"

namespace korvane {

class TSprache;

class TransferProgress {
  public:
    // Opens and shows a progress display with `caption` and the first `text` (nothing when the
    // host has none to give); it is closed with this object on every path out.
    TransferProgress(CoreHost* host, ui::TForm* parent, int caption, int text);
    ~TransferProgress();
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

    ProgressSink* Sink() { return sink_.get(); }
    void Step(const TXResId& text);
    // "%s (%i)" of a key and a data set.
    void Step(const std::string& key, int dataSet);

  private:
    std::unique_ptr<ProgressSink> sink_;
};

// Shows message `number` with the status text of `code` (error caption and icon); returns code.
int ShowTransferError(CoreHost* host, int number, int code);
// As ShowTransferError for a write that the parameter `key` stopped: the message names it and,
// when values went out before it, says that they are in the drive's working memory without
// having been stored. The texts are `language`'s; without one the message has the status text
// alone.
int ShowTransferStop(CoreHost* host, TSprache* language, int number, int code,
                     const std::string& key, bool sentBefore);
// The same for a write whose values take effect as they are written (208x): the message names
// the parameters written before `key` (none: it says nothing of them), which the drive keeps.
int ShowTransferStop(CoreHost* host, TSprache* language, int number, int code,
                     const std::string& key, const std::vector<std::string>& writtenBefore);
// As ShowTransferError for a write refused at the parameter `key` before anything was written:
// `reason` (the status text of `code` when empty) and a line that names the parameter and says
// that the drive got nothing. Without `language` the message has the status text alone.
int ShowTransferRefusal(CoreHost* host, TSprache* language, int number, int code,
                        const std::string& key, const std::string& reason = {});
// Shows message `number` with `text` under caption `caption`; returns the button (rt::IDOK
// when nothing can be shown).
int ShowTransferMessage(CoreHost* host, int caption, int number, const TXResId& text,
                        unsigned style);

}  // namespace korvane
