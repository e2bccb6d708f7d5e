#pragma once
// The drive, file and text code without the application object: a program folder in a temporary
// directory, a manual loop, scripted dialogs and a bare settings record that points into the
// folder. Messages become numbered message boxes in the loaded language (one of the shipped
// files from the source tree); progress displays record what they are told.

#include <memory>
#include <string>
#include <vector>

#include "ProgramFolderFixture.h"
#include "korvane/drive/MessageBoxHost.h"
#include "korvane/drive/ProgressSink.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"

// A progress display that keeps its caption, its lines (the newest last) and whether it is shown.
class RecordedProgress : public korvane::ProgressSink {
  public:
    RecordedProgress(korvane::TSprache& language, bool shown)
        : language_(language), visible_(shown) {}

    void SetCaption(const korvane::TXResId& text) override {
        lines_.clear();
        caption_ = text.Text(language_);
    }
    void SetText(const korvane::TXResId& text) override { lines_.push_back(text.Text(language_)); }
    void SetVisible(bool visible) override { visible_ = visible; }
    void BringToFront() override {}

    const std::string& Caption() const { return caption_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Visible() const { return visible_; }

  private:
    korvane::TSprache& language_;
    std::string caption_;
    std::vector<std::string> lines_;
    bool visible_;
};

// Numbered message boxes in the language, and recorded progress displays.
class DriveHost : public korvane::MessageBoxHost {
  public:
    using MessageBoxHost::MessageBoxHost;

    std::unique_ptr<korvane::ProgressSink> OpenProgress(ui::TForm*, bool shown) override {
        korvane::TSprache* language = Language();
        if (!language)
            return nullptr;
        return std::make_unique<RecordedProgress>(*language, shown);
    }
};

class DriveTest : public ProgramFolderTest {
  protected:
    DriveTest() {
        settings.Profile.UseSettingsFile(Path("Korvane.ini"));
        settings.Profile.DataFilePath.Set(Path("Korvane.dat"));
        settings.Profile.HelpPath.Set(Path("englisch.hlp"));
    }
    void TearDown() override {
        language.reset();
        ProgramFolderTest::TearDown();
    }

    // Names the shipped language file `name` in the settings file and loads it, reporting to the
    // host; the scripted dialogs are emptied.
    korvane::TSprache& LoadLanguage(const std::string& name = "englisch.lng") {
        UseLanguage(ShippedLanguage(name));
        language.reset();
        language = std::make_unique<korvane::TSprache>(nullptr, loop, services, settings,
                                                       korvane::TSprache::LanguageChooser(), &host);
        services.Clear();
        return *language;
    }

    // Names a language file in the settings, as a chosen language is stored.
    void UseLanguage(const std::string& path) const {
        os::WriteProfileString(settings.Profile.IniPath, "System", "SprachDll", path);
    }

    rt::ManualLoop loop;
    rt::ScriptedInteraction services;
    korvane::TSystemSettings settings;
    std::unique_ptr<korvane::TSprache> language;
    DriveHost host{[this] { return language.get(); }};
};
