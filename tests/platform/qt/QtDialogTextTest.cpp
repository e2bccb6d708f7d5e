// The toolkit's dialogs the programs show (colour, file, print and its page setup, message box)
// answer a screen reader's text queries at once wherever they ask: every text interface in them,
// asked at the end of its text and far outside it, returns, with a piece that lies in the text.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QColorDialog>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/qt/QtWindowTest.h"
#include "tests/platform/qt/ScreenReader.h"

namespace {

using qttest::Pump;

// Every accessible interface of `dialog`: its tree, and the interface of each of its widgets
// (a spin box's own field is in no tree).
std::vector<QAccessibleInterface*> InterfacesOf(QWidget& dialog) {
    std::vector<QAccessibleInterface*> found;
    QSet<QAccessibleInterface*> seen;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
        if (!iface || seen.contains(iface))
            return;
        seen.insert(iface);
        found.push_back(iface);
        for (int i = 0; i < iface->childCount(); ++i)
            walk(iface->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&dialog));
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (!widget->isWindow())
            walk(QAccessible::queryAccessibleInterface(widget));
    return found;
}

std::string Describe(QAccessibleInterface& iface) {
    QObject* object = iface.object();
    const std::string kind = object ? std::string(object->metaObject()->className()) + " '" +
                                          object->objectName().toStdString() + "'"
                                    : "(no object)";
    return kind + " " + iface.text(QAccessible::Name).toStdString();
}

// Asks `text` what a screen reader and the desktop's bridge ask at the end of the text and far
// outside it; every piece it answers lies within the text.
void AskEverywhere(QAccessibleTextInterface& text) {
    const int count = text.characterCount();
    const QString whole = text.text(0, count);
    using Ask =
        QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    const std::pair<const char*, Ask> asks[] = {
        {"at", &QAccessibleTextInterface::textAtOffset},
        {"before", &QAccessibleTextInterface::textBeforeOffset},
        {"after", &QAccessibleTextInterface::textAfterOffset},
    };
    for (const int offset : {count, -1, -2, INT_MIN, INT_MAX})
        for (const QAccessible::TextBoundaryType boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary})
            for (const auto& [name, ask] : asks) {
                SCOPED_TRACE(std::string(name) + " offset " + std::to_string(offset) +
                             " boundary " + std::to_string(int(boundary)));
                int start = 0;
                int end = 0;
                const QString piece = (text.*ask)(offset, boundary, &start, &end);
                if (start >= 0 && end >= start && end <= whole.size())
                    EXPECT_EQ(piece, whole.mid(start, end - start));
                else
                    EXPECT_TRUE(piece.isEmpty()) << start << ".." << end;
            }
    EXPECT_EQ(text.text(INT_MIN, INT_MAX), whole);
    EXPECT_TRUE(text.characterRect(INT_MIN).isEmpty());
    EXPECT_TRUE(text.characterRect(INT_MAX).isEmpty());
    int start = 0;
    int end = 0;
    text.attributes(INT_MAX, &start, &end);
    EXPECT_LE(end, count);
    EXPECT_EQ(text.offsetAtPoint(QPoint(-100000, -100000)), -1);
    EXPECT_EQ(text.offsetAtPoint(QPoint(100000, 100000)), -1);
}

// Asks every text of `window` everywhere; returns how many texts it asked.
int AskEveryText(QWidget& window) {
    int texts = 0;
    for (QAccessibleInterface* iface : InterfacesOf(window))
        if (QAccessibleTextInterface* text = iface->textInterface()) {
            SCOPED_TRACE(Describe(*iface));
            AskEverywhere(*text);
            ++texts;
        }
    return texts;
}

class QtDialogTextTest : public qttest::QtWindowTest {};

TEST_F(QtDialogTextTest, EveryTextInTheToolkitsDialogsAnswersFarOutsideItAtOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(folder.filePath("out.pdf"));
    struct Dialog {
        std::string name;
        std::function<std::unique_ptr<QDialog>()> make;
        bool hasTexts;  // a message box's label has no text interface in the toolkit
    };
    const std::vector<Dialog> dialogs = {
        {"colour", [] { return std::make_unique<QColorDialog>(QColor(0x12, 0x34, 0x56)); }, true},
        {"file",
         [&] {
             auto dialog = std::make_unique<QFileDialog>(nullptr, "Open", folder.path());
             dialog->setOption(QFileDialog::DontUseNativeDialog);
             dialog->setNameFilters({"Parameter files (*.par)", "All files (*)"});
             dialog->selectFile("drive.par");
             return dialog;
         },
         true},
        {"print", [&] { return std::make_unique<QPrintDialog>(&printer); }, true},
        {"message",
         [] {
             auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, "Pultrix",
                                                      "The drive does not answer. Retry?",
                                                      QMessageBox::Retry | QMessageBox::Cancel);
             box->setTextFormat(Qt::PlainText);
             return box;
         },
         false},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<QDialog> dialog = d.make();
        dialog->show();
        Pump();
        EXPECT_EQ(AskEveryText(*dialog) > 0, d.hasTexts);
        dialog->hide();
    }

    // The print dialog's properties (the page setup, with its margins) open from its button as
    // a modal dialog of their own.
    QPrintDialog print(&printer);
    print.show();
    Pump();
    auto* properties = print.findChild<QPushButton*>("properties");
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(properties->isEnabled());
    int pageSetupTexts = 0;
    QTimer::singleShot(0, [&] {
        QWidget* pageSetup = QApplication::activeModalWidget();
        ASSERT_NE(pageSetup, nullptr);
        pageSetupTexts = AskEveryText(*pageSetup);
        pageSetup->close();
    });
    properties->click();
    EXPECT_GT(pageSetupTexts, 0);
}

// A spin box of the toolkit's is named as the toolkit names it (by the label it is the buddy of),
// and a value an assistive tool sets stands within its limits, a real number's too; one that is
// no number changes nothing.
TEST_F(QtDialogTextTest, AToolkitSpinBoxKeepsItsNameAndTakesValuesWithinItsLimits) {
    QColorDialog colours;
    colours.show();
    Pump();
    int named = 0;
    for (QLabel* label : colours.findChildren<QLabel*>())
        if (auto* spin = qobject_cast<QSpinBox*>(label->buddy())) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(spin)->text(QAccessible::Name),
                      QString(label->text()).remove('&'));
            ++named;
        }
    EXPECT_GE(named, 6);  // hue, saturation, value, red, green, blue

    QWidget margins;
    QDoubleSpinBox margin(&margins);
    margin.setRange(0.5, 40.0);
    margin.setValue(10.0);
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(&margin)->valueInterface();
    ASSERT_NE(value, nullptr);
    const std::pair<double, double> cases[] = {
        {-1e12, 0.5},
        {1e300, 40.0},
        {std::numeric_limits<double>::quiet_NaN(), 40.0},
        {12.25, 12.25},
        {-std::numeric_limits<double>::infinity(), 0.5},
    };
    for (const auto& [set, stands] : cases) {
        SCOPED_TRACE(set);
        value->setCurrentValue(set);
        EXPECT_EQ(margin.value(), stands);
        EXPECT_EQ(value->currentValue().toDouble(), stands);
    }
}

// A spin box of every kind, ours or the toolkit's, is heard with the text its own field holds,
// and its text is read there through the spin box, where a screen reader that follows the caret
// asks it; a line edit beside it is heard as a text of its own.
TEST_F(QtDialogTextTest, ASpinBoxIsHeardWithTheTextOfItsOwnField) {
    QWidget window;
    QSpinBox whole(&window);
    whole.setRange(0, 100);
    whole.setValue(42);
    QDoubleSpinBox real(&window);
    real.setValue(3.5);
    QTimeEdit time(QTime(10, 30), &window);
    QLineEdit beside("Com1", &window);
    window.show();
    Pump();
    QApplication::setActiveWindow(&window);
    for (QAbstractSpinBox* spin : std::initializer_list<QAbstractSpinBox*>{&whole, &real, &time}) {
        SCOPED_TRACE(spin->metaObject()->className());
        spin->setFocus();
        Pump();
        const std::string shown = spin->text().toStdString();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(qttest::SpokenWithTheFocus(), shown + " spin button");
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(spin)->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), shown);
        spin->selectAll();
        int start = -1;
        int end = -1;
        ASSERT_EQ(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, static_cast<int>(shown.size())));
    }
    beside.setFocus();
    Pump();
    EXPECT_EQ(qttest::SpokenWithTheFocus(), "text Com1");
}

}  // namespace
