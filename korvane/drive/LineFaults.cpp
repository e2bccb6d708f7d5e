#include "korvane/drive/LineFaults.h"

#include "korvane/drive/TSprache.h"

namespace korvane {

namespace {

constexpr int kLineText = 13270;
// A line is shown by this many characters at most.
constexpr std::size_t kShownLine = 60;
constexpr std::string_view kShownNul = "<NUL>";

}  // namespace

std::string LineFaultText(TSprache& language, const LineFault& fault) {
    std::string shown;
    // A NUL would end the text where a message box shows it: it is shown by its name.
    for (const char c : fault.line.substr(0, kShownLine))
        shown += c == '\0' ? std::string(kShownNul) : std::string(1, c);
    if (fault.line.size() > kShownLine)
        shown += "...";
    return language.Format(kLineText,
                           {static_cast<long long>(fault.number), shown, language.Text(fault.why)});
}

std::string LineFaultText(TSprache* language, const LineFault& fault) {
    return language ? LineFaultText(*language, fault) : std::string();
}

txt::Refusal LineRefusal(TSprache* language, const LineFault& fault) {
    return txt::Refusal{LineFaultText(language, fault), txt::RefusalKind::FileFault};
}

}  // namespace korvane
