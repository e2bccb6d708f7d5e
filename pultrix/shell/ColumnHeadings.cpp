/*
 * Splits a heading text into words at runs of blanks and shows them on one label per column. The
 * constructor sizes the labels from the column edges and ends by calling SetCaption, which spreads
 * the words over the labels and then fires OnChange. Heading and HeadingOver read the labels'
 * captions back, not the stored text.
 */
#include "pultrix/shell/ColumnHeadings.h"

namespace pultrix {

namespace {
constexpr int kLabelHeight = 13;
constexpr int kGap = 4;  // free pixels between a heading and the next column
}  // namespace

std::vector<std::string> HeadingWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    std::size_t blanks = 0;
    auto finish = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') {
            ++blanks;
            continue;
        }
        // Two or more blanks end the word, while one blank inside a word is kept, so "Min  Max
        // value" gives "Min" and "Max value". Blanks before the first character or after the last
        // are never copied.
        if (blanks >= 2)
            finish();
        else if (blanks == 1 && !word.empty())
            word += ' ';
        blanks = 0;
        word += c;
    }
    finish();
    return words;
}

ColumnHeadings::ColumnHeadings(ui::TControl* parent, const std::string& name,
                               std::vector<int> columns, int right, int top, std::string caption) {
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // Each label ends kGap pixels before the next column's left edge, and the last one ends at
        // `right`: columns {10, 60} with right 120 give widths 46 and 60.
        const int end = k + 1 < columns.size() ? columns[k + 1] - kGap : right;
        auto label = std::make_unique<ui::TLabel>(parent, name + "_" + std::to_string(k + 1));
        label->SetBounds(columns[k], top, end - columns[k], kLabelHeight);
        labels_.push_back(std::move(label));
    }
    SetCaption(std::move(caption));
}

void ColumnHeadings::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    const std::vector<std::string> words = HeadingWords(caption_);
    for (std::size_t k = 0; k < labels_.size(); ++k) {
        std::string text = k < words.size() ? words[k] : std::string();
        if (k + 1 == labels_.size())
            for (std::size_t rest = k + 1; rest < words.size(); ++rest)
                text += "  " + words[rest];
        labels_[k]->SetCaption(text);
    }
    if (OnChange)
        OnChange();
}

const std::string& ColumnHeadings::Heading(std::size_t index) const {
    // A static empty string, so that the returned reference stays valid for an index past the
    // labels.
    static const std::string none;
    return index < labels_.size() ? labels_[index]->Caption() : none;
}

std::string ColumnHeadings::HeadingOver(int left, int right) const {
    std::string heading;
    for (const auto& label : labels_) {
        if (label->Left() < left || label->Left() >= right || label->Caption().empty())
            continue;
        heading += (heading.empty() ? "" : " ") + label->Caption();
    }
    return heading;
}

}  // namespace pultrix
