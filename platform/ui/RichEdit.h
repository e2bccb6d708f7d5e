#pragma once
// A multi-line text editor for documents: lines end in CR LF, the text is held up to a limit the
// owner sets, and a modified flag records whether the user changed the text since the owner
// last cleared it. Text set by code does not set the flag.

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class TRichEdit : public TControl {
  public:
    static constexpr std::size_t kDefaultLimit = 32767;

    TRichEdit(TControl* parent, std::string name);

    const std::string& Text() const { return text_; }
    // Replaces the text (cut to the limit); the modified flag stays as it is.
    void SetText(std::string text);
    bool Modified() const { return modified_; }
    void SetModified(bool on) { modified_ = on; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    // A text longer than the new limit is cut.
    void SetTextLimit(std::size_t limit);

    // The lines of the text; a line keeps its CR LF when `withEnds`. A text that ends with a
    // line end has an empty last line, as the control shows one.
    int LineCount() const;
    std::string Line(int index, bool withEnd = false) const;

    std::function<void()> OnChange;

    // The user edited the text: it is cut to the limit and the modified flag is set.
    void UserSetText(std::string text);

  private:
    // The start of each line in the text.
    std::vector<std::size_t> LineStarts() const;

    std::string text_;
    bool modified_ = false;
    bool readOnly_ = false;
    std::size_t limit_ = kDefaultLimit;
};

}  // namespace ui
