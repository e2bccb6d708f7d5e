#include "tests/fuzz/KorvaneLanguage.h"

#include <iterator>
#include <memory>
#include <string>

#include "korvane/drive/ProgressSink.h"
#include "korvane/drive/SystemSettings.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "tests/fuzz/FuzzHarness.h"

namespace fuzz {

namespace {

// Answers every message OK and keeps none: a campaign of millions of runs keeps no record.
class Host : public korvane::CoreHost {
  public:
    using CoreHost::Report;
    int Report(const korvane::CoreMessage&) override { return rt::IDOK; }
    std::unique_ptr<korvane::ProgressSink> OpenProgress(ui::TForm*, bool) override {
        return nullptr;
    }
    korvane::TSprache* Language() const override { return &KorvaneLanguage(); }
};

}  // namespace

korvane::TSprache& KorvaneLanguage() {
    static rt::ManualLoop loop;
    static korvane::TSystemSettings settings;
    static const bool named = [] {
        const std::string ini = (ScratchFolder() / "Korvane.ini").string();
        settings.Profile.UseSettingsFile(ini);
        os::WriteProfileString(ini, "System", "SprachDll",
                               std::string(SUITE_SOURCE_DIR) + "/korvane/languages/englisch.lng");
        return true;
    }();
    (void)named;
    static korvane::TSprache language(nullptr, loop, KorvaneServices(), settings);
    // What the language showed (a missing text) is not kept from one run to the next.
    KorvaneServices().Clear();
    return language;
}

rt::ScriptedInteraction& KorvaneServices() {
    static rt::ScriptedInteraction services;
    return services;
}

korvane::CoreHost& KorvaneHost() {
    static Host host;
    return host;
}

std::string LineFaultReference(std::size_t number, const std::string& line, int why) {
    // The line's first 60 characters, a NUL shown by its name, and "..." when it is longer.
    std::string shown;
    for (const char c : line.substr(0, 60))
        shown += c == '\0' ? std::string("<NUL>") : std::string(1, c);
    if (line.size() > 60)
        shown += "...";
    const std::string args[] = {std::to_string(number), shown, KorvaneLanguage().Text(why)};
    const std::string format = KorvaneLanguage().Text(13270);
    std::string text;
    std::size_t next = 0;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] == '%' && at + 1 < format.size() && next < std::size(args) &&
            (format[at + 1] == 'd' || format[at + 1] == 's')) {
            text += args[next++];
            ++at;
        } else {
            text += format[at];
        }
    }
    return text;
}

}  // namespace fuzz
