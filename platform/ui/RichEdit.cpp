/*
 * Holds the text of an editor model, cut to a limit, and derives its lines from that text on
 * demand instead of keeping a separate line list. Only UserSetText sets the modified flag and runs
 * OnChange.
 */
#include "platform/ui/RichEdit.h"

namespace ui {

TRichEdit::TRichEdit(TControl* parent, std::string name) : TControl(parent, std::move(name)) {
    SetColor(gfx::clWindow);
}

void TRichEdit::SetText(std::string text) {
    // The text is cut before it is stored, so the stored text never exceeds the limit.
    if (text.size() > limit_)
        text.resize(limit_);
    Assign(text_, std::move(text), Change::Text);
}

void TRichEdit::SetReadOnly(bool on) {
    Assign(readOnly_, on, Change::Style);
}

void TRichEdit::SetTextLimit(std::size_t limit) {
    limit_ = limit;
    // A lower limit cuts the text already held. Style is reported even when the limit is
    // unchanged.
    if (text_.size() > limit_) {
        text_.resize(limit_);
        Notify(Change::Text);
    }
    Notify(Change::Style);
}

// CR LF counts as one line end, and a lone CR or LF ends a line too: "a\r\nb\n" gives starts
// {0,3,5}. The last start equals the size, so the last line is empty; an empty text has the one
// start {0}.
std::vector<std::size_t> TRichEdit::LineStarts() const {
    std::vector<std::size_t> starts{0};
    for (std::size_t at = 0; at < text_.size(); ++at) {
        if (text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n')
            ++at;
        else if (text_[at] != '\n' && text_[at] != '\r')
            continue;
        starts.push_back(at + 1);
    }
    return starts;
}

int TRichEdit::LineCount() const {
    return static_cast<int>(LineStarts().size());
}

std::string TRichEdit::Line(int index, bool withEnd) const {
    const std::vector<std::size_t> starts = LineStarts();
    if (index < 0 || static_cast<std::size_t>(index) >= starts.size())
        return {};
    const std::size_t begin = starts[static_cast<std::size_t>(index)];
    // The last line runs to the end of the text.
    const std::size_t next = static_cast<std::size_t>(index) + 1 < starts.size()
                                 ? starts[static_cast<std::size_t>(index) + 1]
                                 : text_.size();
    std::string line = text_.substr(begin, next - begin);
    if (!withEnd)
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
    return line;
}

void TRichEdit::UserSetText(std::string text) {
    // The modified flag and OnChange are left untouched.
    if (readOnly_ || !Enabled()) {
        Notify(Change::Text);  // puts the widget back to the model's text
        return;
    }
    if (text.size() > limit_)
        text.resize(limit_);
    // Compared after the cut, so an edit that only adds text past the limit sets no flag and runs
    // no event.
    if (text == text_)
        return;
    text_ = std::move(text);
    modified_ = true;
    Notify(Change::Text);
    if (OnChange)
        RunGuarded(OnChange);
}

}  // namespace ui
