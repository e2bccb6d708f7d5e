#pragma once
// A 207x drive object on the simulated drive in the same process, with the English language,
// the drive's recorded progress display, the drive's write log and a small drive description for
// the command files.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DriveFixture.h"
#include "ModelComThread.h"
#include "korvane/drive/CommandFiles.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"

class CommandFileTest : public DriveTest {
  protected:
    void SetUp() override {
        DriveTest::SetUp();
        language_ = &LoadLanguage();
        settings.Session.SelectFamilyOf(2075);
        settings.Session.Choose(1, 2075);
        settings.Profile.CnfPath.Set("2075.cnf");
        drive_.SetWriteLog([this](const std::string& line) { writes_.push_back(line); });
        auto thread = std::make_unique<ModelComThread>(drive_, loop);
        thread_ = thread.get();
        // Made once the language is loaded, as the program makes it: with its progress display.
        qlt_ = std::make_unique<korvane::TQLT>(settings, language_, std::move(thread), loop, &host);
        progress_ = dynamic_cast<RecordedProgress*>(qlt_->ProgressDialog());
        files_.loadDescription = [this](const std::string& path) {
            descriptionLoads_.push_back(path);
            return description_;
        };
        services.Clear();
    }
    void TearDown() override {
        qlt_.reset();
        DriveTest::TearDown();
    }
    // The drive's write log from the first time the guard word 0x008E is set on (nothing when it
    // was not set): what a run's variable part and the steps after it changed.
    std::vector<std::string> WritesFromTheGuard() const {
        const auto set = std::find(writes_.begin(), writes_.end(), "word 008E 255");
        return std::vector<std::string>(set, writes_.end());
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& shown : services.Shown())
            captions.push_back(shown.caption);
        return captions;
    }

    sim207x::Drive207x drive_;
    // The drive's write log: every value it took.
    std::vector<std::string> writes_;
    ModelComThread* thread_ = nullptr;
    korvane::TSprache* language_ = nullptr;
    std::unique_ptr<korvane::TQLT> qlt_;
    RecordedProgress* progress_ = nullptr;
    korvane::CommandFileServices files_;
    std::optional<korvane::DescriptionTexts> description_ = korvane::DescriptionTexts{
        {{"F3", "Acceleration"}, {"I", "Speed gain"}}, {{0x0B32, "Floor count"}}};
    std::vector<std::string> descriptionLoads_;
};
