#pragma once
// Comments for the command lines of the 207x command programs. Each line becomes the command,
// " ; " and a comment that says what the command does: the parameter or drive variable it
// touches, the value it sets, the program it starts. A command is recognised by its first
// character and the form of its operand; a command whose operand stands on the next line is
// followed by a small state machine that lives for one pass over one text. Drive addresses are
// named from the drive description and from the language's variable-text file.
#include <cstdint>
#include <optional>
#include <string>

#include "korvane/drive/DescriptionTexts.h"

namespace korvane {

class TSprache;
struct TSystemSettings;

class TAutoKom {
  public:
    enum Mode : int {
        kRemoveForSending = 0,  // comments and trailing blanks removed
        kRemoveComments = 1,
        kAddMissing = 2,  // a generated comment where the line has none
        kReplaceAll = 3,  // every comment replaced by a generated one
    };
    static constexpr std::size_t kMaxLine = 255;

    // Loads the current drive description (the CnfPath of `settings`) with `load`; without
    // one, addresses are named from the variable-text file of `settings` or in hexadecimal. The
    // comments are texts of `language` (none without one).
    TAutoKom(const TSystemSettings& settings, TSprache* language, const DescriptionLoader& load);
    virtual ~TAutoKom();

    // Rewrites `text` (one line, optionally ending in CR LF) for `mode` within `width`
    // characters and returns its new length; the result is cut to 255 characters.
    int CommentLine(std::string& text, int width, int mode);

  private:
    struct Operand;
    std::string CommentCommand(const std::string& command, int width, const std::string& existing);
    void SplitComment(const std::string& line, std::string& command, std::string& comment);
    std::string Generate(const std::string& upper, const std::string& original);
    std::string FirstCharacter(const std::string& upper, const std::string& original);
    std::string ParameterRule(char letter, const std::string& operand, const std::string& original);
    std::string ValueRule(const std::string& operand, const std::string& original);
    std::string ExtendedRule(char letter, const std::string& operand, const std::string& original);
    std::string RangedRule(char letter, const std::string& operand, const std::string& original);
    std::string AssignmentRule(const std::string& operand, const std::string& original);
    std::string AssignmentTarget(const std::string& line, const std::string& original);
    std::string FormRule(char letter, const std::string& operand, const std::string& original,
                         bool doubleWords);
    std::string QueryRule(char letter, const std::string& operand, const std::string& original);
    std::string Unknown(const std::string& original) const;
    Operand Parse(const std::string& text, bool hexadecimal);
    std::string VariableText(std::uint16_t address) const;
    std::string AddressName(const Operand& operand) const;

    const TSystemSettings& settings_;
    TSprache* language_;
    int state_ = 0;
    std::string queryOperand_;
    std::string savedName_;
    std::string assignmentOperand_;
    char savedLetter_ = 0;
    bool openGroup_ = false;
    std::optional<DescriptionTexts> description_;
};

// The text of the command character `c` with `sub` added to its base (the texts of a command's
// operand forms follow its base); 14000 for a character without texts.
int CommandTextId(char c, int sub);

// The name of parameter `letter``index` (F0 to F31, Y0, Y1; I, K, T without index).
std::string ParameterName(char letter, int index = 0);

}  // namespace korvane
