#pragma once
// The texts of the language file that the program uses, with the kinds of the placeholders each
// call site fills ('i' integer, 'f' float, 's' text; "" for a plain text). Every shipped
// language file must hold all of them; a text whose placeholders differ is replaced at load.

#include <string_view>
#include <vector>

namespace korvane {

struct TextUse {
    int id;
    std::string_view kinds;
};

const std::vector<TextUse>& UsedTexts();
// The placeholder kinds of `id`, or nothing when the program does not format the text.
const TextUse* FindTextUse(int id);

// The file-dialog filters are built in from the file kinds' names (13420 to 13430), so no
// language file holds them.
inline constexpr int kFirstBuiltInFilter = 13400;
inline constexpr int kLastBuiltInFilter = 13407;
bool IsBuiltInText(int id);

// Dialog templates, menus and pictures the program builds from the language file.
const std::vector<int>& UsedDialogs();
const std::vector<int>& UsedPictures();
inline constexpr int kMainMenu = 10000;
inline constexpr int kLanguageIcon = 11010;

}  // namespace korvane
