#pragma once
// The thirteen indexed texts that messages and log lines are composed from. A language switch
// replaces them; several end in blanks that belong to the text.

#include <array>
#include <string>

namespace pultrix {

class MessageTable {
  public:
    static constexpr int kCount = 13;

    MessageTable();
    // Entry 0 to 12; "" for another index.
    std::string Text(int index) const;
    void SetText(int index, std::string text);

  private:
    std::array<std::string, kCount> texts_;
};

}  // namespace pultrix
