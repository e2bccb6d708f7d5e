#pragma once
// A heading row over a window's columns. The text comes as one caption (the language file gives
// it so), its words parted by runs of blanks; each word is shown by a label of its own at the
// left edge of its column, so the headings stay over their columns in any font.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/StdControls.h"

namespace pultrix {

class ColumnHeadings {
  public:
    // `columns` are the left edges of the columns on `parent`, left to right; `right` is where
    // the last heading ends. Label k is named `name` + "_" + k (k from 1).
    ColumnHeadings(ui::TControl* parent, const std::string& name, std::vector<int> columns,
                   int right, int top, std::string caption);

    const std::string& Caption() const { return caption_; }
    // Parts the text at each run of two or more blanks. More words than columns: the rest goes
    // with the last column's heading; fewer: the remaining columns stay without a heading.
    void SetCaption(std::string caption);

    std::size_t Count() const { return labels_.size(); }
    ui::TLabel& Label(std::size_t index) { return *labels_.at(index); }
    // The heading of column `index` (from 0); empty for a column without one.
    const std::string& Heading(std::size_t index) const;
    // The headings of the columns that begin at or right of `left` and left of `right`, joined
    // by a blank: the heading of a field that spans those columns.
    std::string HeadingOver(int left, int right) const;

    // Runs after every change of the text.
    std::function<void()> OnChange;

  private:
    std::string caption_;
    std::vector<std::unique_ptr<ui::TLabel>> labels_;
};

// The words of a heading text: the parts between runs of two or more blanks, trimmed.
std::vector<std::string> HeadingWords(const std::string& text);

}  // namespace pultrix
