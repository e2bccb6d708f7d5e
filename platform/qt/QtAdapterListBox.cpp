// List box: the user's click selects an entry in the model, a double click reaches the model's
// OnDblClick, and entries with TAB characters are laid out at the model's tab stops. A list that
// takes the focus tells assistive tools of the entry it stands on.
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextOption>

#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtKeys.h"
#include "platform/ui/ListControls.h"

namespace qtp {
namespace {

// Draws an entry as the style does, then its text with the TABs placed at the stops.
class TabStopDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void SetStops(const std::vector<int>& pixels) {
        stops_.clear();
        for (int stop : pixels)
            stops_.append(QTextOption::Tab(stop, QTextOption::LeftTab));
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (stops_.isEmpty())
            return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        const int margin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setTabs(stops_);
        const QPalette::ColorGroup group =
            !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                  : QPalette::Inactive;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, (item.state & QStyle::State_Selected)
                                                      ? QPalette::HighlightedText
                                                      : QPalette::Text));
        painter->setClipRect(area);
        painter->drawText(QRectF(area.adjusted(margin, 0, -margin, 0)), text, layout);
        painter->restore();
    }

  private:
    QList<QTextOption::Tab> stops_;
};

// Passes the double clicks on the list's viewport to the model, in the list's coordinates.
class DoubleClickRelay : public QObject {
  public:
    DoubleClickRelay(ui::TListBox& list, QListWidget& widget, AdapterHost& host)
        : QObject(widget.viewport()),
          list_(list),
          widget_(widget),
          host_(host),
          receiver_(&host.Receiver()) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick || !receiver_)
            return QObject::eventFilter(watched, event);
        const auto* me = static_cast<QMouseEvent*>(event);
        const ui::TMouseButton button = MouseButtonOf(me->button());
        const QPoint at = widget_.viewport()->mapTo(&widget_, me->position().toPoint());
        host_.UserInput(&list_, [&] { list_.UserDblClick(button, at.x(), at.y()); });
        return QObject::eventFilter(watched, event);
    }

  private:
    ui::TListBox& list_;
    QListWidget& widget_;
    AdapterHost& host_;
    QPointer<QObject> receiver_;  // gone with the binding: nothing is passed on after it
};

// The toolkit tells of the entry a list stands on only when the entry changes; a screen reader
// that hears only the list when the focus comes to it says nothing of the entry, the value the
// user is on. After the toolkit has told of the list's focus, the entry's.
class ListWidget : public QListWidget {
  public:
    using QListWidget::QListWidget;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        QMetaObject::invokeMethod(
            this, [this] { SayCurrentEntry(); }, Qt::QueuedConnection);
    }

  private:
    void SayCurrentEntry() {
        if (!hasFocus() || !QAccessible::isActive() || currentRow() < 0)
            return;
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(currentRow());
        QAccessible::updateAccessibility(&focus);
    }
};

class ListBoxAdapter : public AdapterOf<ui::TListBox, QListWidget> {
    QListWidget* Make(ui::TListBox&, QWidget* parent, AdapterHost&) const override {
        auto* widget = new ListWidget(parent);
        widget->setItemDelegate(new TabStopDelegate(widget));
        return widget;
    }
    void Hook(ui::TListBox& list, QListWidget& widget, AdapterHost& host) const override {
        QObject::connect(
            &widget, &QListWidget::currentRowChanged, &host.Receiver(),
            [&list, &host](int row) { host.UserInput(&list, [&] { list.UserSelect(row); }); });
        widget.viewport()->installEventFilter(new DoubleClickRelay(list, widget, host));
    }
    void Show(ui::TListBox& list, QListWidget& widget, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::Items) {
            widget.clear();
            widget.addItems(ToQStringList(list.Items()));
            ShowSelection(list, widget);
        } else if (change == ui::Change::State) {
            ShowSelection(list, widget);
        } else if (change == ui::Change::Style) {
            ShowTabStops(list, widget);
        }
    }
    // Also runs when the font changes, which moves the stops.
    void Background(ui::TListBox& list, QListWidget& widget) const override {
        SetRole(widget, QPalette::Base, gfx::ToQColor(list.Color()));
        ShowTabStops(list, widget);
    }
    static void ShowSelection(ui::TListBox& list, QListWidget& widget) {
        widget.setCurrentRow(list.ItemIndex());
        if (list.TopIndex() < widget.count())
            widget.scrollToItem(widget.item(list.TopIndex()), QAbstractItemView::PositionAtTop);
    }
    static void ShowTabStops(ui::TListBox& list, QListWidget& widget) {
        if (auto* delegate = dynamic_cast<TabStopDelegate*>(widget.itemDelegate()))
            delegate->SetStops(list.TabStopPixels());
        widget.viewport()->update();
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TListBox>(std::make_unique<ListBoxAdapter>());

}  // namespace
}  // namespace qtp
