/*
 * Loads the language file named in the settings and serves its texts by number. LoadText tries the
 * built-in texts, then the file, and otherwise reports the missing number once and gives "-".
 * Texts go into the caller's buffer or, without one, into a ring of slots used in turn. A pointer
 * into the ring is overwritten once the ring comes round. At load, texts whose placeholders do not
 * fit their known use get a safe format for formatting, and the constructor reports their numbers.
 */
#include "korvane/drive/TSprache.h"

#include <cstring>

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TextIds.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/LocalTime.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"

namespace korvane {

namespace {

// Message numbers and text numbers of the reports about missing and replaced texts.
constexpr int kMissingTextMessage = 1800;
constexpr int kReplacedTextsMessage = 1801;
constexpr int kErrorCaption = 13100;
constexpr int kWarningCaption = 13000;
constexpr int kMissingText = 13184;

// Used when the texts that report a missing text are missing themselves.
constexpr const char* kFallbackMissingText = "Text %d not found";
constexpr const char* kFallbackCaption = "Message No. %d";

struct VersionId {
    int id;
    const char* name;
    bool library;
};

// 13901 to 13909 name the program's strings in table order, 13911 to 13919 the same names in the
// language file. So 13903 is the program's FileVersion and 13913 the file's. 13920 to 13923 pair
// ProductVersion and LegalTrademarks in the same way.
std::optional<VersionId> FindVersionId(int id) {
    static const char* const names[] = {"CompanyName",    "FileDescription", "FileVersion",
                                        "InternalName",   "LegalCopyright",  "OriginalFilename",
                                        "Programmierer1", "Programmierer2",  "Schirmherr"};
    if (id >= 13901 && id <= 13909)
        return VersionId{id, names[id - 13901], false};
    if (id >= 13911 && id <= 13919)
        return VersionId{id, names[id - 13911], true};
    switch (id) {
        case 13920:
            return VersionId{id, "ProductVersion", false};
        case 13921:
            return VersionId{id, "ProductVersion", true};
        case 13922:
            return VersionId{id, "LegalTrademarks", false};
        case 13923:
            return VersionId{id, "LegalTrademarks", true};
        default:
            return std::nullopt;
    }
}

}  // namespace

// A number is resolved through the language; otherwise the stored text is used as it is.
std::string TXResId::Text(TSprache& language) const {
    if (std::holds_alternative<int>(value_))
        return language.Text(std::get<int>(value_));
    return std::get<std::string>(value_);
}

// Without a string table, every name is absent.
std::optional<std::string> TVersionInfo::GetString(const std::string& name) const {
    if (!strings_)
        return std::nullopt;
    const auto found = strings_->find(name);
    if (found == strings_->end())
        return std::nullopt;
    return found->second;
}

std::map<std::string, std::string> ProgramVersionStrings() {
    return {
        {"CompanyName", "Korvane"},
        {"FileDescription", "Korvane - service program for lift drives"},
        {"FileVersion", "1.0.0"},
        {"InternalName", "Korvane"},
        {"LegalCopyright", "Korvane"},
        {"OriginalFilename", "korvane"},
        {"ProductVersion", "1.0.0"},
    };
}

// Without a stored path, only choice 1 goes on, and it re-reads the path the chooser is expected
// to have stored. Any other choice leaves the object with no texts loaded.
TSprache::TSprache(ui::TForm* parent, rt::EventLoop& loop, rt::UserInteraction& services,
                   const TSystemSettings& settings, LanguageChooser choose, CoreHost* host)
    : parent_(parent),
      host_(host),
      loop_(loop),
      services_(services),
      programVersion_(ProgramVersionStrings()) {
    const std::string& ini = settings.Profile.IniPath;
    const ProfileText& library = settings.Profile.LanguageLibrary;
    std::string path = CutToField(library.Stored(ini));
    if (path.empty()) {
        const int chosen = choose ? choose() : kChoiceCancelled;
        if (chosen != 1)
            return;
        path = CutToField(library.Stored(ini));
    }
    // Clearing the stored path makes the next start ask for a language again.
    if (!Load(path)) {
        // No language is loaded to tell a failed save with: the next start asks again either way.
        [[maybe_unused]] const os::ProfileSave cleared =
            os::WriteProfileStrings(ini, {library.ChangeTo("")});
        return;
    }
    ringIndex_ = 0;
    if (!replaced_.empty()) {
        // Numbers 1005 and 1010, for example, are listed as "1005, 1010".
        std::string ids;
        for (int id : replaced_)
            ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        Report(host_, *this,
               CoreMessage::Text(kWarningCaption, kReplacedTextsMessage,
                                 "The language file \"" + libraryPath_ +
                                     "\" has texts whose placeholders do not fit their use; they "
                                     "are shown without their values: " +
                                     ids,
                                 rt::MB_OK | rt::MB_ICONEXCLAMATION));
    }
}

TSprache::~TSprache() = default;

// The loaded texts are replaced only on success; a failure leaves the error, prefixed with the
// path, in loadError_.
bool TSprache::Load(const std::string& path) {
    LanguageLoad load = ReadLanguageFile(path);
    if (!load.data) {
        loadError_ = path + ": " + load.error;
        return false;
    }
    library_ = std::make_unique<LanguageData>(std::move(*load.data));
    libraryPath_ = path;
    libraryVersion_ = std::make_unique<TVersionInfo>(library_->version);
    CheckPlaceholders();
    return true;
}

// Texts with no known use are skipped. Texts whose placeholders cannot be read or differ from that
// use get a safe format.
void TSprache::CheckPlaceholders() {
    for (auto& [id, text] : library_->strings) {
        const TextUse* use = FindTextUse(id);
        if (!use)
            continue;
        const auto kinds = PlaceholderKinds(text);
        if (kinds && *kinds == use->kinds)
            continue;
        // The text itself stays as the file gives it, for where it is shown as it stands; only
        // formatting takes the safe form.
        safeFormats_[id] = SafeFormat(text, use->kinds);
        replaced_.push_back(id);
    }
}

// Cut to kTextSize - 1 characters so the text and its terminator fit a buffer of kTextSize.
std::optional<std::string> TSprache::Lookup(int id) const {
    if (!library_)
        return std::nullopt;
    const auto found = library_->strings.find(id);
    if (found == library_->strings.end())
        return std::nullopt;
    std::string text = found->second;
    if (text.size() > kTextSize - 1)
        text.resize(kTextSize - 1);
    return text;
}

// Builds the file-dialog filters from translated type names, and the edit stamp with the local
// time.
std::string TSprache::BuiltIn(int id, bool& found) {
    found = true;
    // The names 13420 and above are not built in, so loading them does not come back here.
    auto t = [this](int textId) { return TextArg(Text(textId)); };
    switch (id) {
        case 13400:
            return FormatText("%s (*.CNF;*.CFG)|*.cnf;*.cfg|%s (*.CNF)|*.cnf|%s (*.CFG)|*.cfg|",
                              {t(13420), t(13422), t(13421)});
        case 13401:
            return FormatText("%s (*.CFG)|*.cfg|", {t(13421)});
        case 13402:
            return FormatText(
                "%s (*.KOM;*.UPD)|*.kom;*.upd|%s (*.KOM)|*.kom|%s (*.UPD)|*.upd|%s (*.*)|*.*|",
                {t(13423), t(13424), t(13425), t(13426)});
        case 13403:
            return FormatText("%s (*.PAR)|*.par|%s (*.*)|*.*|", {t(13427), t(13426)});
        case 13404:
            return FormatText("%s (*.TXT)|*.txt|%s (*.*)|*.*|", {t(13428), t(13426)});
        case 13405:
            return FormatText("%s (*.LST)|*.lst|%s (*.*)|*.*|", {t(13429), t(13426)});
        case 13406:
            return FormatText("%s (*.IWK)|*.iwk|", {t(13430)});
        case 13407:
            return FormatText(
                "%s (*.TXT)|*.txt|%s (*.*)|*.*|%s (*.LST)|*.lst|%s (*.IWK)|*.iwk|%s "
                "(*.KOM)|*.kom|%s (*.UPD)|*.upd|%s (*.PAR)|*.par",
                {t(13428), t(13426), t(13429), t(13430), t(13424), t(13425), t(13427)});
        case 13050:
            return ";;;Edit by Korvane;;;";
        case 13051: {
            const rt::LocalDateTime now = rt::ToLocalDateTime(loop_.WallClockMs());
            return FormatText(";;;Edit by Korvane;;; Last modified: %02i.%02i.%i %02i:%02i",
                              {now.day, now.month, now.year, now.hour, now.minute});
        }
        default:
            found = false;
            return {};
    }
}

// With report false, a missing text is empty. The reporting_ guard stops recursion when the
// report's own texts are missing.
std::string TSprache::Missing(int id, bool report) {
    if (!report)
        return {};
    if (reporting_)
        return "-";  // a text of the report itself is missing: no second report
    reporting_ = true;
    std::string format = FormatOf(kMissingText, false);
    // FormatOf is asked not to report, so a missing 13184 gives "" here and the fixed format is
    // used.
    if (format.empty())
        format = kFallbackMissingText;
    Report(host_, *this,
           CoreMessage::Text(kErrorCaption, kMissingTextMessage, FormatText(format, {id}),
                             rt::MB_OK | rt::MB_ICONSTOP));
    reporting_ = false;
    return "-";
}

// A text that does not fit the buffer gives an empty string, not a cut one: 20 characters into
// size 10 gives "".
const char* TSprache::Deliver(const std::string& text, char* buffer, std::size_t size) {
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(kTextSize - 1));
    if (buffer) {
        if (size == 0)
            return "";
        if (length + 1 > size) {
            buffer[0] = '\0';
            return buffer;
        }
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
        return buffer;
    }
    char* slot = ring_[ringIndex_ % kRingSize];
    // The index runs from 1 to kRingSize and wraps, so it never grows without bound.
    ringIndex_ = ringIndex_ % kRingSize + 1;
    std::memcpy(slot, text.data(), length);
    slot[length] = '\0';
    return slot;
}

// Built-in texts take precedence over the file.
const char* TSprache::LoadText(int id, char* buffer, std::size_t size, bool report) {
    bool builtIn = false;
    std::string text = BuiltIn(id, builtIn);
    if (!builtIn) {
        const auto found = Lookup(id);
        text = found ? *found : Missing(id, report);
    }
    return Deliver(text, buffer, size);
}

// A replaced text's safe format is used in place of its own.
std::string TSprache::FormatOf(int id, bool report) {
    const auto safe = safeFormats_.find(id);
    return safe != safeFormats_.end() ? safe->second : Text(id, report);
}

std::string TSprache::Format(int id, std::initializer_list<TextArg> args) {
    return FormatText(FormatOf(id, true), args);
}

std::string TSprache::Format(int id, const std::vector<TextArg>& args) {
    return FormatText(FormatOf(id, true), args);
}

// Codes -54 to 0 map to text 13117 - code, so -5 gives 13122 and 0 gives 13117; any other code
// gives 13082.
const char* TSprache::CommErrorText(int code) {
    const int detail = code >= -54 && code <= 0 ? 13117 - code : 13082;
    const std::string text = Format(13100, {code}) + "\n\n" + Text(detail);
    return Deliver(text, nullptr, 0);
}

// Null for an unknown number, for library strings with no language file loaded, or for a name the
// table lacks.
const char* TSprache::VersionText(int id) {
    const auto which = FindVersionId(id);
    if (!which)
        return nullptr;
    const TVersionInfo* info = which->library ? libraryVersion_.get() : &programVersion_;
    if (!info)
        return nullptr;
    const auto text = info->GetString(which->name);
    if (!text)
        return nullptr;
    return Deliver(*text, nullptr, 0);
}

int TSprache::NumberedMessageBox(int captionId, int number, const TXResId& text, unsigned style) {
    // A missing caption is not reported during a report; "" or "-" falls back to the fixed
    // caption.
    std::string format = FormatOf(captionId, !reporting_);
    if (format.empty() || format == "-")
        format = kFallbackCaption;
    const std::string caption = FormatText(format, {number});
    return services_.MessageBox(text.Text(*this), caption, style);
}

// Replaces all before the first ';'. "abc;rest" with text "X" becomes "X;rest", and text without
// ';' is replaced whole. A result too long for kTextSize leaves the text as it was and returns
// false.
bool TSprache::ReplaceLeadingText(std::string& text, int id) {
    char replacement[kTextSize];
    LoadText(id, replacement, sizeof replacement, true);
    const auto semicolon = text.find(';');
    const std::string rest =
        semicolon == std::string::npos ? std::string() : text.substr(semicolon);
    const std::string result = replacement + rest;
    if (result.size() > kTextSize - 1)
        return false;
    text = result;
    return true;
}

}  // namespace korvane
