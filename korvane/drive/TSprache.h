#pragma once
// The language object: the loaded language file, the version strings of program and file, and a
// ring of ten text buffers. Every text the program shows passes through it; every message box
// goes through NumberedMessageBox, whose caption carries the call site's message number.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "korvane/drive/LanguageFile.h"
#include "korvane/drive/TextFormat.h"

namespace rt {
class EventLoop;
class UserInteraction;
}  // namespace rt

namespace ui {
class TForm;
}

namespace korvane {

class CoreHost;
class TSprache;
struct TSystemSettings;

// Either a text id of the language file or a text itself.
class TXResId {
  public:
    TXResId(int id) : value_(id) {}
    TXResId(std::string text) : value_(std::move(text)) {}
    TXResId(const char* text) : value_(std::string(text ? text : "")) {}
    // The text: for an id the language text (a missing one is reported), else the text.
    std::string Text(TSprache& language) const;
    // The id, or -1 for a text.
    int Id() const { return std::holds_alternative<int>(value_) ? std::get<int>(value_) : -1; }

  private:
    std::variant<int, std::string> value_;
};

// The version strings of a file; a file without them has no block.
class TVersionInfo {
  public:
    explicit TVersionInfo(std::optional<std::map<std::string, std::string>> strings)
        : strings_(std::move(strings)) {}
    virtual ~TVersionInfo() = default;
    // The string `name`, or nothing.
    std::optional<std::string> GetString(const std::string& name) const;

  private:
    std::optional<std::map<std::string, std::string>> strings_;
};

// The version strings of the program itself.
std::map<std::string, std::string> ProgramVersionStrings();

class TSprache {
  public:
    static constexpr int kRingSize = 10;
    static constexpr int kTextSize = 256;

    // Runs the language choice and returns 1 after a language was stored, 2 when cancelled.
    using LanguageChooser = std::function<int()>;

    static constexpr int kChoiceCancelled = 2;

    // Reads [System] "SprachDll" of the settings file (`settings`.Profile.IniPath); when it is
    // empty, asks `choose` (the language dialog in the program; without one the choice counts as
    // cancelled) and reads it again. Loads that file; a file that cannot be loaded empties
    // "SprachDll", so the next start asks again. Texts whose placeholders do not fit their use
    // are formatted in a safe form (shown as they stand) and reported in one message to `host`,
    // which also hears of every missing text (nothing is reported without a host).
    TSprache(ui::TForm* parent, rt::EventLoop& loop, rt::UserInteraction& services,
             const TSystemSettings& settings, LanguageChooser choose = {},
             CoreHost* host = nullptr);
    virtual ~TSprache();
    TSprache(const TSprache&) = delete;
    TSprache& operator=(const TSprache&) = delete;

    // Null exactly when no language is available; the program then ends.
    const LanguageData* Library() const { return library_.get(); }
    // Why the file named in the settings could not be loaded; empty when it was.
    const std::string& LoadError() const { return loadError_; }
    // The ids whose texts are formatted in their safe form.
    const std::vector<int>& ReplacedTexts() const { return replaced_; }
    rt::UserInteraction& Services() { return services_; }
    ui::TForm* Parent() const { return parent_; }
    void SetParent(ui::TForm* parent) { parent_ = parent; }
    // Where the language reports its missing texts; null: nowhere.
    CoreHost* Host() const { return host_; }
    void SetHost(CoreHost* host) { host_ = host; }

    // The text of `id`. With `buffer` the text is copied there and `buffer` returned; a buffer
    // too small gets the empty text. Without, the next ring buffer receives it and stays valid
    // for the next nine ring results. A missing id gives "-" after message 1800 with `report`,
    // the empty text without. Never null.
    const char* LoadText(int id, char* buffer = nullptr, std::size_t size = 0, bool report = true);
    // The text of `id` as a string (through the ring).
    std::string Text(int id, bool report = true) { return LoadText(id, nullptr, 0, report); }
    // The text of `id` filled with `args` by the checked formatter.
    std::string Format(int id, std::initializer_list<TextArg> args);
    std::string Format(int id, const std::vector<TextArg>& args);

    // Text 13100 with `code`, two line feeds, and text 13117 - code for codes -54 to 0, else
    // text 13082; in a ring buffer.
    const char* CommErrorText(int code);
    // A version string by id (13901 to 13909, 13911 to 13923) in a ring buffer; null when the
    // block lacks it or the id is none of them.
    const char* VersionText(int id);

    // A message box owned by the main window: caption = text `captionId` with `number`.
    // Returns the result number (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No).
    int NumberedMessageBox(int captionId, int number, const TXResId& text, unsigned style);

    // Replaces the part of `text` before its first ';' (all of it when it has none) by text
    // `id`; false (and `text` unchanged) when the result would not fit 255 characters.
    bool ReplaceLeadingText(std::string& text, int id);

    const TVersionInfo& ProgramVersion() const { return programVersion_; }
    const TVersionInfo* LibraryVersion() const { return libraryVersion_.get(); }

  private:
    bool Load(const std::string& path);
    void CheckPlaceholders();
    std::optional<std::string> Lookup(int id) const;
    std::string BuiltIn(int id, bool& found);
    // The text of `id` as a format: its safe form when its placeholders were refused.
    std::string FormatOf(int id, bool report);
    std::string Missing(int id, bool report);
    const char* Deliver(const std::string& text, char* buffer, std::size_t size);

    ui::TForm* parent_;
    CoreHost* host_;
    rt::EventLoop& loop_;
    rt::UserInteraction& services_;
    std::unique_ptr<LanguageData> library_;
    std::string libraryPath_;
    std::string loadError_;
    std::vector<int> replaced_;
    std::map<int, std::string> safeFormats_;  // by id, for the replaced texts
    TVersionInfo programVersion_;
    std::unique_ptr<TVersionInfo> libraryVersion_;
    int ringIndex_ = 0;
    char ring_[kRingSize][kTextSize] = {};
    bool reporting_ = false;
};

}  // namespace korvane
