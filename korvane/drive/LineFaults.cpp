#include "korvane/drive/LineFaults.h"

#include "korvane/drive/TSprache.h"

namespace korvane {

namespace {

constexpr int kLineText = 13270;
// A line is shown by this many characters at most.
constexpr std::size_t kShownLine = 60;

}  // namespace

std::string LineFaultText(TSprache& language, const LineFault& fault) {
    std::string shown = fault.line.substr(0, kShownLine);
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
