// The comments of command programs: the line modes, the first-character table, the operand
// forms, the state machine that carries an operand to the next line, and the names of drive
// addresses. Each pass is one TAutoKom over a few lines, as the command editor runs it.
#include <memory>

#include "KorvaneFixture.h"
#include "korvane/drive/TAutoKom.h"
#include "korvane/drive/TSprache.h"

namespace {

using korvane::TAutoKom;

// Fixture for the comment tests. SetUp installs the English language, a variable help file and a
// description loader, and Check replays the lines of each pass through CommentLine.
class AutoComment : public KorvaneTest {
  protected:
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language_ = app->SetLanguage(
            std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings()));
        // The variable file names address 01ce "Motor speed". The expected comments show only the
        // part before the ';'. Address 0012 has an empty name, and the comments still print it as
        // plain 12h.
        Write("englisch.var", "[Variablen]\n01ce=Motor speed;shown in rpm\n0012=;\n");
        Settings().Profile.HelpVarPath.Set(Path("englisch.var"));
        Settings().Profile.CnfPath.Set("2075.cnf");
        // The loader ignores the name it is given and returns fixed texts. 0x1A2B is "Floor" and
        // 0x0010 is "Door", which the expectations show as [Floor] and Door.
        load_ = [](const std::string&) {
            return korvane::DescriptionTexts{{}, {{0x1A2B, "Floor"}, {0x0010, "Door"}}};
        };
    }
    void TearDown() override { KorvaneTest::TearDown(); }
    // One run: a line mode, the input lines, and the expected result for each input in the same
    // order. The width defaults to 80.
    struct Pass {
        int mode;
        std::vector<std::string> lines;
        std::vector<std::string> expected;
        int width = 80;
    };
    // Each pass gets a fresh TAutoKom, so an operand still awaited at the end of one pass never
    // reaches the next. Inside a pass the lines run in order, so one line's state reaches the next
    // line.
    void Check(const std::vector<Pass>& passes) {
        for (const Pass& pass : passes) {
            TAutoKom comments(Settings(), app->Language(), load_);
            for (std::size_t i = 0; i < pass.lines.size(); ++i) {
                std::string text = pass.lines[i];
                // CommentLine rewrites text in place and returns its new length. The following
                // check requires that length to match the rewritten string.
                const int length = comments.CommentLine(text, pass.width, pass.mode);
                EXPECT_EQ(text, pass.expected[i]) << "mode " << pass.mode << ": " << pass.lines[i];
                EXPECT_EQ(length, static_cast<int>(text.size()));
            }
        }
    }

    korvane::TSprache* language_ = nullptr;
    korvane::DescriptionLoader load_;
};

// The expected results show the modes. In mode 2 the command is padded to column 10, the line's
// own comment text is kept, a trailing "\r\n" survives and an empty line becomes ^M. Mode 3 puts
// the generated comment in place of the line's own. Mode 1 keeps only the command. Mode 0 strips
// each line shown to its command or a lone ';'. Lines holding a parenthesised list pass unchanged
// in modes 2 and 3.
TEST_F(AutoComment, LineModes) {
    Check({
        {2,
         {"", "; own line", "C5 my own", "  ; indented", "C5\t", "(1,2", "3) x", "C5\r\n"},
         {"^M        ; line end", "; own line", "C5        ; my own", "^M        ; indented",
          "C5        ; command C with 5", "(1,2", "3) x", "C5        ; command C with 5\r\n"}},
        {3,
         {"", "; own line", "C5 my own", "(1,2", "3) x"},
         {";        ", ";        ", "C5        ; command C with 5", "(1,2", "3) x"}},
        {1, {"", "; own line", "C5 my own\r\n", "C5;x"}, {";", ";", "C5\r\n", "C5"}},
        {0, {"", "; own line", "C5 my own", "\tx"}, {";", ";", "C5", ";"}},
        // The generated comment fits the width; a width below 0 counts as 0.
        {3, {"C5", "C5"}, {"C5        ; comm", "C5        ; comm"}, 18},
        {3, {"C5"}, {"C5        ; "}, -40},
    });
    // The input is 3 + 300 + 2 = 305 characters. The result is cut to 255, and substr(253) shows
    // that the last two of those are still "\r\n".
    TAutoKom comments(Settings(), app->Language(), load_);
    std::string text = "C5 " + std::string(300, 'x') + "\r\n";
    EXPECT_EQ(comments.CommentLine(text, 80, 2), 255);
    EXPECT_EQ(text.substr(253), "\r\n");
}

// A trailing N negates the operand, so I12N gives -12. $5 lists the set bits of 101b as 0 and 2. A
// hex operand starting with a letter gets a leading 0 (0a3h). -[10N] gives 0x10 negated in 16
// bits, 0fff0h. A lowercase c reads as C.
TEST_F(AutoComment, CommandsAndOperandForms) {
    Check({{3,
            {"I12N",   "T[1A2B]", "K[10]N", "$5",     "$0", "$",  "C[A3]",  "C[123]", "C[0]",
             "C[1CE]", "C[10)",   "+[10)",  "-[10N]", "B7", "B3", "Q",      "\\3",    "W[10]N",
             "W5N",    ":12",     ":x",     "^G",     "A",  "A5", "M[10]N", "L16",    "?[1CE]",
             ".",      "!4",      "()",     ";",      "7",  "c5"},
            {"I12N      ; parameter I = '-12'",
             "T[1A2B]   ; parameter T = '[Floor]'",
             "K[10]N    ; parameter K = '-[Door]'",
             "$5        ; command $ with bits 0, 2",
             "$0        ; command $ without bits",
             "$         ; command $",
             "C[A3]     ; command C with 0a3h",
             "C[123]    ; command C with 123h",
             "C[0]      ; command C with 0h",
             "C[1CE]    ; command C with Motor speed",
             "C[10)     ; double word not allowed here",
             "+[10)     ; command + with Door/12h",
             "-[10N]    ; command - with 0fff0h",
             "B7        ; unknown command 'B7'",
             "B3        ; command B3",
             "Q         ; command Q/R0",
             "\\3        ; command \\3",
             "W[10]N    ; wait minus Door",
             "W5N       ; unknown command 'W5N'",
             ":12       ; program 12",
             ":x        ; unknown command ':x'",
             "^G        ; bell (BEL)",
             "A         ; command A",
             "A5        ; unknown command 'A5'",
             "M[10]N    ; mark minus Door",
             "L16       ; load Door",
             "?[1CE]    ; query address in Motor speed",
             ".         ; output of [Motor speed]",
             "!4        ; if 4: [Motor speed]",
             "()        ; parameter list",
             ";        ",
             "7         ; unknown command '7'",
             "c5        ; command C with 5"}}});
}

// A command that lacks its operand makes the next line be read as that operand, and the wait is
// used only once. For example, F, then 3, then 20 fills the index first and then the value. With
// C, 5, 5 the second 5 completes C and the third is unknown. For #5, the line after it gives the
// address that receives 5.
TEST_F(AutoComment, OperandsOnTheNextLine) {
    Check({
        {3, {"F12", "150"}, {"F12       ; parameter F12", "150       ; parameter F12 = '150'"}},
        {3,
         {"F", "3", "20"},
         {"F         ; parameter F, index follows", "3         ; parameter F3",
          "20        ; parameter F3 = '20'"}},
        {3, {"I", "[1A2B]"}, {"I         ; parameter I", "[1A2B]    ; parameter I = '[Floor]'"}},
        // A line that does not parse as the value ends the wait and is read on its own.
        {3, {"F3", "C5"}, {"F3        ; parameter F3", "C5        ; command C with 5"}},
        {3, {"B", "3"}, {"B         ; command B, operand follows", "3         ; command B3"}},
        {3,
         {"C", "5", "5"},
         {"C         ; command C", "5         ; command C with 5",
          "5         ; unknown command '5'"}},
        {3, {"F[10]", "5N"}, {"F[10]     ; parameter F/Y at Door", "5N        ; F['Door'] = '-5'"}},
        {3,
         {"X3", "[1CE]N"},
         {"X3        ; extension X3", "[1CE]N    ; extension X3 = '-[Motor speed]'"}},
        {3,
         {"#5", "1CE]", "#[10]", "12", "X1", "1A2B"},
         {"#5        ; assign 5", "1CE]      ; [Motor speed] = 5", "#[10]     ; assign Door",
          "12        ; 12h = [Door]", "X1        ; extension X1", "1A2B      ; Floor = [Door]"}},
        {3,
         {"F40", "Y2"},
         {"F40       ; unknown command 'F40'", "Y2        ; unknown command 'Y2'"}},
    });
}

}  // namespace
