#pragma once
// Reading a command file into the variable lines and block texts that the drive object sends,
// and the small text conversions used around command files and the terminal.
//
// Format of a command file: free lines (header, comments) that readers ignore; a variable part
// from a line beginning with "P=" to a line beginning with "=P"; blocks, each opened by ':' and
// its number and running to the next line beginning with ':'. A block text as read holds the
// block number with bit 7 set in its first byte, then the program lines, each ended by CR.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "korvane/drive/LineFaults.h"

namespace korvane {

class TArrayString;

// A variable line where the file holds it: its line number (from 1) and the line before its cut.
struct SourceLine {
    std::size_t number = 0;
    std::string text;
};

inline constexpr std::size_t kMaxProgramText = 256;
inline constexpr int kHighestBlockNumber = 63;

// The lines of a command file as a reader walks them; a line can be handed back once.
class CommandLines {
  public:
    // The lines of the file at `path` (read whole, without line ends); false when it cannot be
    // opened.
    bool ReadFile(const std::string& path);
    // The lines of an in-memory text whose lines are separated by CR (an LF after a CR is
    // part of the separator).
    void ReadText(const std::string& text);
    bool Next(std::string& line);
    // The first line that holds a CR or an LF (a line end of the other form: a CR alone in a
    // file, an LF in a text), with its number; nothing when no line does.
    std::optional<SourceLine> LineWithALineEnd() const;
    void Unread() {
        if (next_ > 0)
            --next_;
    }
    // The number (from 1) of the line Next returned last.
    std::size_t Number() const { return next_; }

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// Reads the variable part and the blocks of a command file. `source` is a path, or with
// `fromText` the file's text itself; a file is read only as a regular file of a settings file's
// size; its lines end at CR LF or LF, those of a text at CR. Returns the highest block number
// found, -1 when there is none, or a status: -18 `maxPrograms` below 0, -19 the file cannot be
// opened, -20 more blocks than `maxPrograms`, -16 a block text longer than 256 characters, -17 a
// block number that is missing or outside 0..63, -22 a line that holds a line end of the other
// kind (a CR alone in a file, which the drive takes as the end of a line), a first line whose
// byte-order mark hides the opening of the variable part or of a block (the file is read byte for
// byte, not past the mark), or a line that opens a second variable part (`fault`, when given,
// names the line and why). `programs`
// receives the block texts in file order, `sources` (when given) where each variable line stands.
int ReadCommandSection(const std::string& source, TArrayString& paramLines,
                       std::vector<std::string>& programs, int maxPrograms, bool fromText,
                       std::vector<SourceLine>* sources = nullptr, LineFault* fault = nullptr);

// Reads the lines after a "P=" line up to the "=P" line (either case): only the first line is
// turned to upper case, lines beginning with ';' are skipped, every other line is cut at its first
// TAB (or, without one, at its first blank) and added; `sources` (when given) gets where each
// stands.
void ReadBlockLines(CommandLines& lines, TArrayString& paramLines,
                    std::vector<SourceLine>* sources = nullptr);

// Reads the block opened by `line` (":n") and, with `lines`, its program lines up to the next
// line beginning with ':', which is handed back. Returns n, -17 for a number that is missing or
// outside 0..63, or -16 when the program exceeds 256 characters; `textOut` gets the block text.
int ParseProgramBlock(CommandLines* lines, const std::string& line, std::string& textOut);

// With `toControl`, "^F" and "^G" (either case) become ACK and BEL; without, ACK and BEL become
// "^F" and "^G". Returns the new length, or -1 (text unchanged) when the text is longer than
// `maxLength` before or after.
int ConvertCaretNotation(std::string& text, std::size_t maxLength, bool toControl);
bool IsCaretLetter(char c);

// Removes blanks and tabs and turns every ',' into '.'; returns the new length.
int NormaliseNumberText(std::string& text);

}  // namespace korvane
