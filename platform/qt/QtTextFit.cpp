#include "platform/qt/QtTextFit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "platform/gfx/QtAnsiText.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Mnemonic.h"
#include "platform/ui/StringGrid.h"

namespace qtp {

namespace {

// Room a push button's frame takes from its text, on each side.
constexpr int kButtonFrame = 3;
// Room a group box's frame takes from its caption, on each side.
constexpr int kGroupFrame = 8;
// Room a window frame's title bar takes beside the caption: the icon, minimise, maximise and
// close buttons and the gaps between them.
constexpr int kTitleBarButtons = 100;
// Room a grid cell keeps free beside its text, on each side (as the grid paints it).
constexpr int kCellMargin = 2;

// The text a button shows: mnemonic marks are not drawn, "&&" is one "&".
QString WithoutMnemonics(const QString& text) {
    return gfx::AnsiToQString(ui::WithoutMnemonic(gfx::QStringToAnsi(text)));
}

int Advance(const QWidget& w, const QString& text) {
    return QFontMetrics(w.font()).horizontalAdvance(text);
}

// The width an entry of a list needs: its TABs go to the list's stops (past the last one, or
// without stops, by eight average characters).
int EntryAdvance(const QFontMetrics& metrics, const QString& text, const std::vector<int>& stops) {
    int x = 0;
    const QStringList parts = text.split('\t');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            const auto stop =
                std::find_if(stops.begin(), stops.end(), [x](int s) { return s > x; });
            x = stop != stops.end() ? *stop : x + 8 * metrics.averageCharWidth();
        }
        x += metrics.horizontalAdvance(parts[i]);
    }
    return x;
}

class Finder {
  public:
    explicit Finder(const QtBinding& binding) : binding_(binding) {}

    void Check(const QWidget& w, const QString& text, int need, int room) {
        if (text.isEmpty() || need <= room)
            return;
        const QWidget* parent = w.parentWidget();
        cuts_.push_back({(parent ? parent->objectName().toStdString() + "/" : std::string()) +
                             w.objectName().toStdString(),
                         gfx::QStringToAnsi(text), need, room});
    }

    // Captions of ticks, choices, buttons, labels and groups.
    void Captions(QWidget& window) {
        for (QWidget* w : window.findChildren<QWidget*>()) {
            // A window of its own over this one (a tool window) is checked by itself.
            if (w->window() != &window)
                continue;
            const int width = w->width();
            // A tick or choice needs its mark, the gap after it and the text, as the style lays
            // them out.
            if (auto* tick = qobject_cast<QCheckBox*>(w)) {
                Check(*w, tick->text(), w->sizeHint().width(), width);
            } else if (auto* choice = qobject_cast<QRadioButton*>(w)) {
                Check(*w, choice->text(), w->sizeHint().width(), width);
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                Check(*w, button->text(),
                      Advance(*w, WithoutMnemonics(button->text())) + 2 * kButtonFrame, width);
            } else if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
                Check(*w, label->text(), Advance(*w, label->text()), label->contentsRect().width());
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                Check(*w, group->title(), Advance(*w, group->title()) + 2 * kGroupFrame, width);
            }
        }
    }

    // The entries of lists and the cells of grids, found through their models: an entry wider
    // than its list, a cell text wider than its column. Hidden rows and columns show nothing.
    void Contents(const ui::TControl& control) {
        if (const QWidget* w = binding_.WidgetOf(control)) {
            if (const auto* list = dynamic_cast<const ui::TListBox*>(&control))
                ListEntries(*list, *w);
            else if (const auto* grid = dynamic_cast<const ui::TStringGrid*>(&control))
                GridCells(*grid, *w);
        }
        for (const ui::TControl* child : control.Controls())
            Contents(*child);
        if (const auto* form = dynamic_cast<const ui::TForm*>(&control))
            for (const ui::TForm* child : form->MdiChildren())
                Contents(*child);
    }

    std::vector<CutText> Cuts() && { return std::move(cuts_); }

  private:
    void ListEntries(const ui::TListBox& list, const QWidget& w) {
        const auto* view = qobject_cast<const QListWidget*>(&w);
        if (!view)
            return;
        const int margin =
            view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int room = view->viewport()->width() - 2 * margin;
        const QFontMetrics metrics(view->font());
        const std::vector<int> stops = list.TabStopPixels();
        for (const std::string& item : list.Items()) {
            const QString text = gfx::AnsiToQString(item);
            Check(w, text, EntryAdvance(metrics, text, stops), room);
        }
    }

    void GridCells(const ui::TStringGrid& grid, const QWidget& w) {
        const QFontMetrics metrics(w.font());
        for (int row = 0; row < grid.RowCount(); ++row) {
            if (grid.RowHeight(row) <= 0)
                continue;
            for (int col = 0; col < grid.ColCount(); ++col) {
                const int room = grid.ColWidth(col) - 2 * kCellMargin;
                if (grid.ColWidth(col) <= 0)
                    continue;
                const QString text = gfx::AnsiToQString(grid.Cell(col, row));
                Check(w, text, metrics.horizontalAdvance(text), room);
            }
        }
    }

    const QtBinding& binding_;
    std::vector<CutText> cuts_;
};

}  // namespace

std::vector<CutText> CutTexts(const QtBinding& binding, const ui::TForm& form) {
    QWidget* window = binding.WidgetOf(form);
    if (!window)
        return {};
    Finder finder(binding);
    finder.Captions(*window);
    finder.Contents(form);
    return std::move(finder).Cuts();
}

int TitleRoom(const QWidget& window, const QString& title) {
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) * 11 / 10 + kTitleBarButtons;
}

std::vector<CutText> CutTitle(const QtBinding& binding, const ui::TForm& form) {
    const QWidget* window = binding.WidgetOf(form);
    if (!window || window->windowTitle().isEmpty())
        return {};
    const int need = TitleRoom(*window, window->windowTitle());
    if (need <= window->width())
        return {};
    return {{window->objectName().toStdString(), gfx::QStringToAnsi(window->windowTitle()), need,
             window->width()}};
}

}  // namespace qtp
