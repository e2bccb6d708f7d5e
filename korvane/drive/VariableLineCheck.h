#pragma once
// The check of a command file's variable lines against what a 207x drive takes, before a run
// sends the first of them. The drive writes a value where the line before it points: a parameter
// named alone ("F3") waits for its value, decimal digits with 'n' behind them when it is negative
// ("5n" is -5); a word's address ("l[0b32", "L[0B32": "l[" or "L[" and one to four hexadecimal
// digits) makes the following "m" lines write that word, "m" with such digits or "m[" with up to
// four hexadecimal digits. A value in any other form, or where no parameter or word waits for
// one, would be taken otherwise or written to an address of an earlier exchange.
#include <string>
#include <vector>

#include "korvane/drive/CommandFileParts.h"
#include "korvane/drive/LineFaults.h"
#include "platform/text/Refusal.h"

namespace korvane {

// The first variable line that the drive cannot take as it stands: one that its cut leaves empty
// (it begins with a blank or a tab), one that holds a NUL, a parameter's name line that no value
// line follows (VariablePartLines: one reading with the parameter-set reader), or one written as
// a value (a digit, '[', a sign or '.' first, also behind an 'm' or 'M') that is not the value the
// line before it makes the drive wait for, in the form Korvane writes it (NotationText: no leading
// zero, no sign, 'n' for a negative value; "[" with one to four hexadecimal digits behind the 'm'
// of a word), or one a write does not send (a decimal beyond -32767 .. 32767). `sources` says
// where each of `lines` stands. Such a line refuses the file (LineRefusal: the line's text in
// `language`, empty without one); a name line without its value is named by its own line.
txt::Refusable<void> CheckVariableLines(TSprache* language, const std::vector<std::string>& lines,
                                        const std::vector<SourceLine>& sources);

}  // namespace korvane
