// The parameter window's editors (list, number, time, parts, hexadecimal) through their real
// widgets (Qt binding, offscreen) with "On Line Editing" ticked, against the simulated drive of
// tests/fixtures/editors on a pseudo-terminal, on the real clock. What the user chooses or types
// by keys, wheel or mouse is written once on its confirmation (Enter, a click on an entry, or
// leaving the editor) and nothing before it; the cell then shows what the written registers read
// as, and a fresh import reads the same text back. The lists are every list form: special values
// from text field 4 or 3 with and without the exponent form, plain lists with and without field
// 16, from 0 and 1, and a list of two elements. A seeded random walk over every row of the
// description checks the same of random entries and values.

#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DriveValuesFixture.h"
#include "ParameterEditorsQt.h"
#include "pultrix/description/HexText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/parameters/CellEditors.h"
#include "pultrix/parameters/RowDescription.h"
#include "pultrix/parameters/RowFormOf.h"
#include "tests/pultrix/parameters/StepText.h"

namespace {

constexpr int kSetIncrement = 250;

// How the user chooses or confirms.
enum class Way { Keys, Wheel, Mouse };

const char* NameOf(Way way) {
    switch (way) {
        case Way::Keys:
            return "keys";
        case Way::Wheel:
            return "wheel";
        case Way::Mouse:
            return "mouse";
    }
    return "";
}

// A list of the description, its entries as the editor offers them, and the register each
// entry is written as, from the register format: a list's value; a special value's text of
// field 3 the word 0, of field 3 + m the exponent word of -m.
struct ListRow {
    std::string menu;
    int reference;
    std::vector<std::string> entries;
    std::vector<int> words;
    bool besideNumber;  // a special value's list, beside its number field
};

const std::vector<std::string> kLimits = {"Off", "Auto", "Max", "Min"};
const std::vector<std::string> kSources = {"Remote", "Keyboard", "Com", "Bus"};
const std::vector<ListRow> kLists = {
    {"9.01", 40901, kLimits, {34815, 34814, 34813, 34812}, true},
    {"9.02", 40902, kLimits, {0, 34815, 34814, 34813}, true},
    {"9.03", 40903, kLimits, {34815, 34814, 34813, 34812}, true},
    {"9.04", 40904, kLimits, {0, 34815, 34814, 34813}, true},
    {"9.05", 40905, kSources, {0, 1, 2, 3}, false},
    {"9.06", 40906, kSources, {0, 1, 2, 3}, false},
    {"9.07", 40907, {"Forward", "Reverse", "Both", "None"}, {1, 2, 3, 4}, false},
};

// A typed value of a row (one text a field), the registers it is written as (from the register
// format) and what the cell then shows.
struct TypedCase {
    std::string menu;
    int reference;
    std::vector<std::string> typed;
    std::vector<int> registers;
    std::string shown;
};

// A register in hexadecimal digits, in either case.
std::string Hex(std::uint16_t value, bool lower) {
    std::string text = pultrix::HexRegisterText(value);
    if (lower)
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

using Random = std::mt19937;
std::int64_t Between(Random& random, std::int64_t lowest, std::int64_t highest) {
    return std::uniform_int_distribution<std::int64_t>(lowest, highest)(random);
}
// Random texts of the fields of a row's number or parts editor.
using Values = std::function<std::vector<std::string>(Random&)>;

Values Steps(std::int64_t lowest, std::int64_t highest, int decimals, int fields = 1) {
    return [=](Random& random) {
        std::vector<std::string> texts;
        for (int i = 0; i < fields; ++i)
            texts.push_back(pultrix::testing::StepText(Between(random, lowest, highest), decimals));
        return texts;
    };
}
Values HexWords(int fields) {
    return [=](Random& random) {
        std::vector<std::string> texts;
        for (int i = 0; i < fields; ++i)
            texts.push_back(
                Hex(static_cast<std::uint16_t>(Between(random, 0, 65535)), Between(random, 0, 1)));
        return texts;
    };
}

// A row of the random walk: a list (its entries chosen), a number or parts (random values typed),
// or a special value's list beside its number (either).
struct WalkRow {
    std::string menu;
    int reference;
    const ListRow* list;
    Values typed;
};

const std::vector<WalkRow>& WalkRows() {
    static const std::vector<WalkRow> rows = {
        {"9.01", 40901, &kLists[0], Steps(-100, 100, 0)},
        {"9.02", 40902, &kLists[1], Steps(-100, 100, 0)},
        {"9.03", 40903, &kLists[2], Steps(0, 2000, 0)},
        {"9.04", 40904, &kLists[3], Steps(0, 2000, 0)},
        {"9.05", 40905, &kLists[4], nullptr},
        {"9.06", 40906, &kLists[5], nullptr},
        {"9.07", 40907, &kLists[6], nullptr},
        {"9.20", 40920, nullptr, Steps(0, 5000, 2)},
        {"9.21", 40921, nullptr, Steps(-32768, 32767, 2)},
        {"9.22", 40922, nullptr, Steps(0, 9999999999, 2)},
        {"9.23", 40923, nullptr, Steps(0, 3276700, 0)},
        {"9.24", 40924, nullptr, HexWords(1)},
        {"9.25", 40925, nullptr, Steps(0, 65535, 0, 3)},
        {"9.28", 40928, nullptr, Steps(0, 255, 0, 4)},
        {"9.32", 40932, nullptr, HexWords(2)},
        {"9.34", 40934, nullptr, Steps(0, 65535, 1, 2)},
        {"9.36", 40936, nullptr, Steps(0, 100, 0)},
        {"9.37", 40937, nullptr, Steps(-999999999, 999999999, 0)},
    };
    return rows;
}

class ParameterEditorsDriveQt
    : public shelltest::ParameterEditorsQt<shelltest::DriveValuesFixture> {
  protected:
    std::string DriveFolder() const override { return "editors"; }

    // Connects channel 1 with the import and shows the parameter window.
    void Connect() {
        LogWrites();
        ASSERT_TRUE(StartAndActivate(1, true));
        ShowParameterWindow();
        ASSERT_TRUE(dialogs.MessageTexts().empty()) << dialogs.MessageTexts().front();
    }
    // The drive's writes since the last call, as "holding <reference> <value>".
    std::vector<std::string> TakeWrites() {
        std::vector<std::string> taken;
        for (const std::string& line : Writes())
            taken.push_back(HoldingWrite(line));
        return taken;
    }
    // A fresh import of every parameter of the drive.
    void Import() {
        user->ClickMiddle(Par().PAR_BT_Import);
        Settle();
    }

    // Opens the list of `row` in set column `column` the way the user takes, with the focus in
    // the list (a special value's list is the next field after its number).
    void OpenList(const ListRow& row, int column, Way way) {
        if (way == Way::Mouse) {
            ClickCell(row.menu, column);
        } else {
            FocusCell(row.menu, column);
            Press(Qt::Key_F2);
            if (row.besideNumber) {
                ASSERT_TRUE(user->HasFocus(Par().PAR_ED1));
                Press(Qt::Key_Tab);
            }
            ASSERT_TRUE(user->HasFocus(Par().PAR_CB1));
        }
        ASSERT_TRUE(Par().PAR_CB1.Visible());
        ASSERT_EQ(Par().PAR_CB1.Items(), ui::TStrings(row.entries.begin(), row.entries.end()));
    }
    // Moves the open list's choice to `entry` by arrows or wheel: nothing is written, the table
    // stays where it is.
    void MoveChoice(const std::string& entry, Way way) {
        const int target = Par().PAR_CB1.IndexOf(entry);
        const int topRow = Grid().TopRow();
        const int row = Grid().Row();
        int at = Par().PAR_CB1.ItemIndex();
        while (at != target) {
            const int step = target > at ? 1 : -1;
            if (way == Way::Wheel)
                EXPECT_TRUE(user->Wheel(Par().PAR_CB1, step)) << "the wheel passed on";
            else
                Press(step > 0 ? Qt::Key_Down : Qt::Key_Up);
            Settle();
            ASSERT_NE(Par().PAR_CB1.ItemIndex(), at) << "the choice did not move";
            at = Par().PAR_CB1.ItemIndex();
        }
        EXPECT_EQ(Par().PAR_CB1.Text(), entry);
        EXPECT_TRUE(TakeWrites().empty()) << "a move of the choice wrote";
        EXPECT_TRUE(Par().PAR_CB1.Visible());
        EXPECT_EQ(Grid().TopRow(), topRow);
        EXPECT_EQ(Grid().Row(), row);
    }
    // Chooses `entry` in the list of `row`, set column `column`, and confirms it: Enter after the
    // arrows or the wheel, or a click on the entry.
    void Choose(const ListRow& row, int column, const std::string& entry, Way way) {
        SCOPED_TRACE(row.menu + " set " + std::to_string(column - 3) + " " + entry + " by " +
                     NameOf(way));
        ASSERT_NO_FATAL_FAILURE(OpenList(row, column, way));
        EXPECT_TRUE(TakeWrites().empty()) << "opening the list wrote";
        if (way == Way::Mouse) {
            user->ChooseListEntry(Par().PAR_CB1, entry);
            Settle();
        } else {
            ASSERT_NO_FATAL_FAILURE(MoveChoice(entry, way));
            Press(Qt::Key_Return);
            ExpectFocusOnCell(row.menu, column);
        }
        EXPECT_FALSE(Par().PAR_CB1.Visible());
    }

    // The form of `menu`'s row as the program reads it.
    pultrix::RowForm FormOf(const std::string& menu) {
        const pultrix::ParameterDescriptions& descriptions =
            program->Parameters.connected.descriptions;
        return pultrix::RowFormOf(
            descriptions, pultrix::FindDescriptionPosition(descriptions, " " + menu),
            {program->Editing.PanelType(),
             program->Editing.Ratings(pultrix::ParameterSource::Connected).referenceMaximum});
    }
    // The fields of the editor that `menu` gets: the number field, or its part fields.
    std::vector<ui::TEdit*> FieldsOf(const std::string& menu) {
        const pultrix::RowForm form = FormOf(menu);
        const pultrix::CellEditorKind kind = pultrix::ChooseCellEditor(
            program->Parameters.connected.descriptions.DataLine(RowOf(menu)), form);
        if (kind == pultrix::CellEditorKind::Number ||
            kind == pultrix::CellEditorKind::ListAndNumber)
            return {&Par().PAR_ED1};
        std::vector<ui::TEdit*> parts = {&Par().PAR_EDTh, &Par().PAR_EDTm, &Par().PAR_EDTs,
                                         &Par().PAR_EDTt};
        parts.resize(static_cast<std::size_t>(form.registers));
        return parts;
    }
    // Opens the editor of `menu` in set column `column` and types `texts` into it, one text a
    // field: with a click on the cell and into each field, or with F2 and Tab from field to field
    // (the wheel's way too); nothing is confirmed.
    void OpenAndType(const std::string& menu, int column, const std::vector<std::string>& texts,
                     Way way) {
        const std::vector<ui::TEdit*> fields = FieldsOf(menu);
        ASSERT_EQ(fields.size(), texts.size());
        if (way == Way::Mouse) {
            ClickCell(menu, column);
            for (std::size_t i = 0; i < fields.size(); ++i)
                user->Retype(*fields[i], texts[i]);
        } else {
            FocusCell(menu, column);
            Press(Qt::Key_F2);
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    Press(Qt::Key_Tab);
                ASSERT_TRUE(user->HasFocus(*fields[i]));
                Press(Qt::Key_A, true);
                Type(texts[i]);
            }
        }
        Settle();
    }
    // Whether an editor of the window is shown.
    bool EditorOpen() {
        for (const ui::TControl* editor : std::initializer_list<const ui::TControl*>{
                 &Par().PAR_ED1, &Par().PAR_CB1, &Par().PAR_EDTh, &Par().PAR_EDTm, &Par().PAR_EDTs,
                 &Par().PAR_EDTt})
            if (editor->Visible())
                return true;
        return false;
    }
    // Types `texts` into the editor of `menu` in set column `column`, one text a field, and
    // confirms them: by keys with Enter; with a turn of the wheel over the field first, which
    // writes nothing and moves no row, then Enter; by mouse with a click on another cell, which
    // leaves the editor (the number editor that click opens is closed unchanged). Nothing is
    // written before the confirmation.
    void TypeAndConfirm(const std::string& menu, int column, const std::vector<std::string>& texts,
                        Way way) {
        SCOPED_TRACE(menu + " set " + std::to_string(column - 3) + " by " + NameOf(way));
        const std::vector<ui::TEdit*> fields = FieldsOf(menu);
        ASSERT_NO_FATAL_FAILURE(OpenAndType(menu, column, texts, way));
        if (way == Way::Wheel) {
            const int row = Grid().Row();
            const int topRow = Grid().TopRow();
            user->Wheel(*fields.back(), 2);
            user->Wheel(*fields.back(), -1);
            Settle();
            EXPECT_EQ(Grid().Row(), row);
            EXPECT_EQ(Grid().TopRow(), topRow);
            EXPECT_TRUE(fields.back()->Visible());
        }
        EXPECT_TRUE(TakeWrites().empty()) << "typing wrote before the confirmation";
        if (way == Way::Mouse) {
            ClickCell(menu, column == 4 ? 5 : 4);
            if (Par().PAR_ED1.Visible())
                Press(Qt::Key_Escape);
        } else {
            Press(Qt::Key_Return);
            ExpectFocusOnCell(menu, column);
        }
    }
    // Runs `cases` by keys, wheel and mouse in turn, each in the set after the one before: one
    // write of the registers on the confirmation, the cell showing their text, and a fresh import
    // of every set reading it back.
    void TypeEach(const std::vector<TypedCase>& cases) {
        std::map<std::pair<std::string, int>, std::string> last;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const TypedCase& c = cases[i];
            const int set = static_cast<int>(i % 4);
            ASSERT_NO_FATAL_FAILURE(
                TypeAndConfirm(c.menu, 4 + set, c.typed, static_cast<Way>(i % 3)));
            EXPECT_EQ(TakeWrites(), Registers(c.reference + set * kSetIncrement, c.registers))
                << c.menu << " " << c.typed.front();
            EXPECT_EQ(Shown(c.menu, 4 + set), c.shown);
            last[{c.menu, set}] = c.shown;
        }
        EXPECT_TRUE(dialogs.MessageTexts().empty()) << dialogs.MessageTexts().front();
        EXPECT_TRUE(LogLines("Error write menu: ").empty());
        Import();
        for (const auto& [cell, shown] : last)
            EXPECT_EQ(Shown(cell.first, 4 + cell.second), shown)
                << cell.first << " set " << cell.second;
    }

    // The registers of `menu`'s row in set `set` that `writes` wrote, in their order; nothing
    // when they are not the row's registers from its first on.
    std::optional<std::vector<std::uint16_t>> WrittenWords(const std::string& menu, int reference,
                                                           int set,
                                                           const std::vector<std::string>& writes) {
        std::vector<std::uint16_t> words;
        for (std::size_t i = 0; i < writes.size(); ++i) {
            const std::string prefix =
                "holding " + std::to_string(reference + set * kSetIncrement + static_cast<int>(i)) +
                " ";
            if (!writes[i].starts_with(prefix))
                return std::nullopt;
            words.push_back(static_cast<std::uint16_t>(std::stoi(writes[i].substr(prefix.size()))));
        }
        if (static_cast<int>(words.size()) != FormOf(menu).registers)
            return std::nullopt;
        return words;
    }

    // The text the program's reading of `menu`'s row gives the registers `words`: what the
    // codec reads of the registers sent.
    std::string CodecText(const std::string& menu, const std::vector<std::uint16_t>& words) {
        return pultrix::ReadRow(FormOf(menu), words).shown;
    }
};

// Every entry of every list form, in the four sets, by keys, wheel and mouse: the register the
// reading shows as the entry is written once, on the confirmation; the cell shows the entry, and
// so does a fresh import.
TEST_F(ParameterEditorsDriveQt, EveryListEntryIsWrittenAsChosenAndReadBack) {
    // Each set starts on the entry after the one it gets.
    for (const ListRow& row : kLists)
        for (int set = 0; set < 4; ++set)
            SetHolding(
                row.reference + set * kSetIncrement,
                static_cast<std::uint16_t>(row.words[static_cast<std::size_t>(set + 1) % 4]));
    ASSERT_NO_FATAL_FAILURE(Connect());
    for (std::size_t f = 0; f < kLists.size(); ++f) {
        const ListRow& row = kLists[f];
        for (int set = 0; set < 4; ++set) {
            const auto entry = static_cast<std::size_t>(set);
            const Way way = static_cast<Way>((f + entry) % 3);
            const int column = 4 + set;
            ASSERT_EQ(Shown(row.menu, column), row.entries[(entry + 1) % 4]);
            ASSERT_NO_FATAL_FAILURE(Choose(row, column, row.entries[entry], way));
            EXPECT_EQ(TakeWrites(),
                      Registers(row.reference + set * kSetIncrement, {row.words[entry]}))
                << row.menu << " set " << set << " by " << NameOf(way);
            EXPECT_EQ(Shown(row.menu, column), row.entries[entry]);
        }
    }
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_TRUE(LogLines("Error write menu: ").empty());
    Import();
    for (const ListRow& row : kLists)
        for (int set = 0; set < 4; ++set)
            EXPECT_EQ(Shown(row.menu, 4 + set), row.entries[static_cast<std::size_t>(set)])
                << row.menu << " set " << set;
    EXPECT_TRUE(reported.empty());
}

// Escape after a move, and Enter on the entry the list opened on, write nothing; a wheel turned
// over the open list never scrolls the table.
TEST_F(ParameterEditorsDriveQt, ALeftOrUnchangedListWritesNothing) {
    SetHolding(40905, 1);
    ASSERT_NO_FATAL_FAILURE(Connect());
    const ListRow& row = kLists[4];
    for (const Way way : {Way::Keys, Way::Wheel}) {
        ASSERT_NO_FATAL_FAILURE(OpenList(row, 4, way));
        ASSERT_NO_FATAL_FAILURE(MoveChoice("Bus", way));
        // Turned on at the last entry: the choice stays, the table too.
        EXPECT_TRUE(user->Wheel(Par().PAR_CB1, 3));
        EXPECT_EQ(Par().PAR_CB1.Text(), "Bus");
        EXPECT_EQ(Grid().Row(), RowOf("9.05"));
        Press(Qt::Key_Escape);
        ExpectFocusOnCell("9.05", 4);
        ASSERT_NO_FATAL_FAILURE(OpenList(row, 4, way));
        ASSERT_NO_FATAL_FAILURE(MoveChoice("Keyboard", way));
        Press(Qt::Key_Return);
    }
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(Shown("9.05", 4), "Keyboard");
}

// A list of two elements: a click chooses the element in the position list, another the entry;
// the element's register is written with the other as it was, and the cell and a fresh import
// show the elements from the last register to the first.
TEST_F(ParameterEditorsDriveQt, AnElementOfAListIsWrittenWithTheOthersKept) {
    SetHolding(40908, 0);
    SetHolding(40909, 1);
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_EQ(Shown("9.08", 4), "BA");
    struct Step {
        std::string position, entry, shown;
        std::vector<int> registers;
    };
    for (const Step& step : {Step{"2", "C", "BC", {2, 1}}, Step{"1", "A", "AC", {2, 0}}}) {
        ClickCell("9.08", 4);
        ASSERT_TRUE(Par().PAR_CBMult.Visible());
        user->ChooseListEntry(Par().PAR_CBMult, step.position);
        Settle();
        EXPECT_TRUE(TakeWrites().empty());
        user->ChooseListEntry(Par().PAR_CB1, step.entry);
        Settle();
        EXPECT_EQ(TakeWrites(), Registers(40908, step.registers));
        EXPECT_EQ(Shown("9.08", 4), step.shown);
    }
    Import();
    EXPECT_EQ(Shown("9.08", 4), "AC");
}

// The number editor, typed by keys, wheel and mouse: a gain with decimals (cut, not rounded),
// signed, the exponent form (the word that shows the number typed, else the encoder's on the
// step of its significant digits), the high range, hexadecimal digits, a number of two registers
// and the number beside a special value's list. A number that names a text of the special value is
// refused and writes nothing.
TEST_F(ParameterEditorsDriveQt, TypedNumbersAreWrittenAndReadBack) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    TypeEach({
        {"9.20", 40920, {"12,5"}, {125}, "12,5"},
        {"9.20", 40920, {"0,55"}, {5}, "0,5"},
        {"9.21", 40921, {"-1,5"}, {65386}, "-1,50"},
        {"9.22", 40922, {"12345"}, {12345}, "12345,00"},  // the plain word shows it
        {"9.22", 40922, {"123456"}, {36988 + 2048}, "124000,00"},
        {"9.22", 40922, {"1,5"}, {61590}, "1,50"},
        {"9.23", 40923, {"40000"}, {33168}, "40000"},
        {"9.23", 40923, {"500"}, {500}, "500"},
        {"9.24", 40924, {"ab"}, {0xAB}, "AB"},
        {"9.24", 40924, {"1F2E"}, {0x1F2E}, "1F2E"},
        {"9.37", 40937, {"-70000"}, {65534, 61072}, "-70000"},
        {"9.01", 40901, {"7"}, {7}, "7"},
        {"9.03", 40903, {"150"}, {150}, "150"},
    });
    const std::string before = Shown("9.01", 4);
    TypeAndConfirm("9.01", 4, {"-1"}, Way::Keys);
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(
        dialogs.MessageTexts(),
        std::vector<std::string>{
            "The value -1 of 9.01 reads as its text \"Zero\": choose the text from the list"});
    EXPECT_EQ(Shown("9.01", 4), before);
}

// A wheel turned over the table while an editor of any kind is open, a value typed in it or its
// list's choice moved, is no confirmation and no leave: nothing is written, the editor closes as
// Escape closes it, the keyboard stays in the table, where the turn moves the selection a row,
// and the cell keeps its value.
TEST_F(ParameterEditorsDriveQt, AWheelTurnOverTheTableWritesNothingAndKeepsTheKeyboardThere) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    struct Case {
        std::string menu;
        std::vector<std::string> typed;  // none: the list's choice is moved
    };
    const std::vector<Case> cases = {
        {"9.20", {"40"}},                 // a number
        {"9.25", {"4", "5", "6"}},        // a time
        {"9.28", {"10", "0", "0", "1"}},  // parts
        {"9.24", {"ab"}},                 // hexadecimal
        {"9.05", {}},                     // a list
    };
    constexpr int kColumn = 5;
    for (const Case& c : cases)
        for (const Way way : {Way::Keys, Way::Mouse})
            for (const int notches : {1, -1}) {
                SCOPED_TRACE(c.menu + " by " + NameOf(way) + (notches > 0 ? ", down" : ", up"));
                const std::string before = Shown(c.menu, kColumn);
                if (c.typed.empty()) {
                    ASSERT_NO_FATAL_FAILURE(OpenList(kLists[4], kColumn, way));
                    ASSERT_NO_FATAL_FAILURE(MoveChoice(before == "Bus" ? "Com" : "Bus",
                                                       way == Way::Keys ? way : Way::Wheel));
                } else {
                    ASSERT_NO_FATAL_FAILURE(OpenAndType(c.menu, kColumn, c.typed, way));
                }
                ASSERT_TRUE(EditorOpen());
                EXPECT_TRUE(user->Wheel(Grid(), notches));
                Settle();
                EXPECT_TRUE(TakeWrites().empty()) << "a wheel turn wrote";
                EXPECT_FALSE(EditorOpen());
                EXPECT_TRUE(user->HasFocus(Grid())) << "the keyboard left the table";
                EXPECT_EQ(Grid().Row(), RowOf(c.menu) + notches);
                EXPECT_EQ(Grid().Col(), kColumn);
                EXPECT_EQ(Shown(c.menu, kColumn), before);
            }

    // Over the table's scroll bar the turn scrolls the table and moves no selection: a number or
    // list editor closes unchanged with the keyboard back on the table, the part fields of a time
    // or parts stay open with it; nothing is written.
    const gfx::TRect area = user->Geometry(Grid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu + " under the scroll bar");
        Grid().SetTopRow(1);
        Settle();
        const std::string before = Shown(c.menu, kColumn);
        if (c.typed.empty()) {
            ASSERT_NO_FATAL_FAILURE(OpenList(kLists[4], kColumn, Way::Keys));
            ASSERT_NO_FATAL_FAILURE(MoveChoice(before == "Bus" ? "Com" : "Bus", Way::Keys));
        } else {
            ASSERT_NO_FATAL_FAILURE(OpenAndType(c.menu, kColumn, c.typed, Way::Keys));
        }
        const int topRow = Grid().TopRow();
        EXPECT_TRUE(user->Wheel(Grid(), 1, area.Width() - ui::TStringGrid::kScrollBarSize / 2,
                                area.Height() / 2));
        Settle();
        EXPECT_NE(Grid().TopRow(), topRow) << "the table did not scroll";
        EXPECT_EQ(Grid().Row(), RowOf(c.menu));
        EXPECT_TRUE(TakeWrites().empty()) << "a wheel turn wrote";
        if (Par().PAR_EDTh.Visible()) {
            EXPECT_TRUE(user->HasFocus(*FieldsOf(c.menu).back()));
        } else {
            EXPECT_FALSE(EditorOpen());
            EXPECT_TRUE(user->HasFocus(Grid())) << "the keyboard left the table";
        }
        Press(Qt::Key_Escape);
        EXPECT_TRUE(TakeWrites().empty());
        EXPECT_EQ(Shown(c.menu, kColumn), before);
    }
    EXPECT_TRUE(dialogs.MessageTexts().empty()) << dialogs.MessageTexts().front();
    EXPECT_TRUE(reported.empty());
}

// A refused number or time, however its editor was left, writes nothing, is said once, and leaves
// the keyboard on the field refused, as Enter does: a part field that stays open for a correction
// keeps it or takes it back; a number field, which closes, and an editor a click on another cell
// closed give it to the table.
TEST_F(ParameterEditorsDriveQt, AfterARefusalTheKeyboardIsOnTheFieldRefused) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    enum class Leave { Enter, Tab, OtherControl, OtherCell };
    struct Case {
        std::string menu;
        std::vector<std::string> typed;
        Leave leave;
        ui::TControl* focused;  // null: the table
    };
    const std::vector<Case> cases = {
        {"9.20", {"99999"}, Leave::Enter, nullptr},
        {"9.20", {"99999"}, Leave::Tab, nullptr},
        {"9.20", {"99999"}, Leave::OtherControl, nullptr},
        {"9.20", {"99999"}, Leave::OtherCell, nullptr},
        {"9.25", {"70000", "0", "0"}, Leave::Enter, &Par().PAR_EDTs},
        {"9.25", {"70000", "0", "0"}, Leave::Tab, &Par().PAR_EDTs},
        {"9.25", {"70000", "0", "0"}, Leave::OtherControl, &Par().PAR_EDTs},
        {"9.25", {"70000", "0", "0"}, Leave::OtherCell, nullptr},
    };
    constexpr int kColumn = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu + " left by " + std::to_string(static_cast<int>(c.leave)));
        const std::string before = Shown(c.menu, kColumn);
        dialogs.Clear();
        ASSERT_NO_FATAL_FAILURE(OpenAndType(c.menu, kColumn, c.typed, Way::Keys));
        switch (c.leave) {
            case Leave::Enter:
                Press(Qt::Key_Return);
                break;
            case Leave::Tab:
                Press(Qt::Key_Tab);
                break;
            case Leave::OtherControl:
                user->Focus(Par().CBChangesOnly);
                Settle();
                break;
            case Leave::OtherCell:
                ClickCell("9.05", 4);  // a list, which a click opens without the focus
                break;
        }
        EXPECT_EQ(dialogs.MessageTexts().size(), 1u);
        EXPECT_TRUE(TakeWrites().empty());
        EXPECT_EQ(Shown(c.menu, kColumn), before);
        if (c.focused) {
            EXPECT_TRUE(user->HasFocus(*c.focused));
        } else {
            EXPECT_TRUE(user->HasFocus(Grid())) << "the keyboard left the table";
        }
        if (c.leave != Leave::OtherCell) {
            EXPECT_EQ(Grid().Row(), RowOf(c.menu));
            EXPECT_EQ(Grid().Col(), kColumn);
        }
        Press(Qt::Key_Escape);
        EXPECT_TRUE(TakeWrites().empty());
    }
    EXPECT_TRUE(reported.empty());
}

// The time editor: hours, minutes and seconds, each a register.
TEST_F(ParameterEditorsDriveQt, TypedTimesAreWrittenAndReadBack) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    TypeEach({
        {"9.25", 40925, {"1300", "10", "5"}, {1300, 10, 5}, "1300:10:05"},
        {"9.25", 40925, {"0", "0", "0"}, {0, 0, 0}, "0:00:00"},
        {"9.25", 40925, {"65535", "59", "59"}, {65535, 59, 59}, "65535:59:59"},
    });
}

// The parts editor: a dotted value of four registers and two registers of a gain separated by
// ':'; the hexadecimal parts of two registers whose digits run together.
TEST_F(ParameterEditorsDriveQt, TypedPartsAreWrittenAndReadBack) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    TypeEach({
        {"9.28", 40928, {"192", "168", "0", "1"}, {192, 168, 0, 1}, "192.168.0.1"},
        {"9.34", 40934, {"12,5", "0,3"}, {125, 3}, "12,5:0,3"},
        {"9.32", 40932, {"abcd", "12"}, {0xABCD, 0x12}, "ABCD12"},
        {"9.28", 40928, {"10", "0", "0", "255"}, {10, 0, 0, 255}, "10.0.0.255"},
        {"9.32", 40932, {"0", "FFFF"}, {0, 0xFFFF}, "00FFFF"},
    });
}

// A seeded random walk over every row of the description, every set, by keys, wheel and mouse:
// a random entry chosen or a random value typed and confirmed writes the registers of its row
// alone, or is refused with a message and writes nothing; nothing is written before the
// confirmation; the cell shows the text the codec gives the registers sent (a list's the entry
// chosen), and so does a fresh import at the end.
TEST_F(ParameterEditorsDriveQt, RandomEntriesAndValuesReadBackAsTheRegistersSent) {
    constexpr unsigned kSeed = 2082;
    constexpr int kSteps = 60;
    ASSERT_NO_FATAL_FAILURE(Connect());
    Random random(kSeed);
    std::map<std::pair<std::string, int>, std::string> sent;  // the codec's text of the last write
    for (int step = 0; step < kSteps; ++step) {
        const WalkRow& row = WalkRows()[static_cast<std::size_t>(
            Between(random, 0, static_cast<std::int64_t>(WalkRows().size()) - 1))];
        const int set = static_cast<int>(Between(random, 0, 3));
        const int column = 4 + set;
        const Way way = static_cast<Way>(Between(random, 0, 2));
        const std::string before = Shown(row.menu, column);
        const bool choose = row.list && (!row.typed || Between(random, 0, 1) == 0);
        std::string chosen;
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", step " + std::to_string(step) + ": " +
                     row.menu + " set " + std::to_string(set + 1) + " by " + NameOf(way));
        dialogs.Clear();
        if (choose) {
            // Another entry than the one shown: the one shown writes nothing.
            do
                chosen = row.list->entries[static_cast<std::size_t>(
                    Between(random, 0, static_cast<std::int64_t>(row.list->entries.size()) - 1))];
            while (chosen == before);
            ASSERT_NO_FATAL_FAILURE(Choose(*row.list, column, chosen, way));
        } else {
            std::vector<std::string> typed;
            do
                typed = row.typed(random);
            while (typed.size() == 1 && typed.front() == before);
            ASSERT_NO_FATAL_FAILURE(TypeAndConfirm(row.menu, column, typed, way));
        }
        const std::vector<std::string> writes = TakeWrites();
        if (writes.empty()) {
            EXPECT_EQ(dialogs.MessageTexts().size(), 1u) << "nothing was written and nothing said";
            EXPECT_EQ(Shown(row.menu, column), before);
            continue;
        }
        const std::optional<std::vector<std::uint16_t>> words =
            WrittenWords(row.menu, row.reference, set, writes);
        ASSERT_TRUE(words) << "wrote other registers: " << writes.front();
        const std::string text = CodecText(row.menu, *words);
        EXPECT_EQ(Shown(row.menu, column), text);
        if (choose) {
            EXPECT_EQ(text, chosen);
        }
        EXPECT_TRUE(dialogs.MessageTexts().empty());
        sent[{row.menu, set}] = text;
    }
    EXPECT_TRUE(LogLines("Error write menu: ").empty());
    Import();
    for (const auto& [cell, text] : sent)
        EXPECT_EQ(Shown(cell.first, 4 + cell.second), text)
            << cell.first << " set " << cell.second + 1;
    EXPECT_TRUE(reported.empty());
}

}  // namespace
