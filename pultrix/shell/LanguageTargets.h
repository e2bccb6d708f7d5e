#pragma once
// The language keys of general.csv's [LANGUAGES] section and the window texts each one sets.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pultrix {

class PultrixProgram;

using TextSetter = std::function<void(const std::string& text)>;

// Every key with the setters of its targets. "LanguageInLists" is not among them: it sets the
// list language, which the caller handles.
std::map<std::string, std::vector<TextSetter>> LanguageTargets(PultrixProgram& program);

}  // namespace pultrix
