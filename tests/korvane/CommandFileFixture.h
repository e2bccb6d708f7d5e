#pragma once
// A 207x drive object on the simulated drive in the same process, with the English language,
// the drive's progress dialog and a small drive description for the command files.
#include <memory>
#include <string>
#include <vector>

#include "KorvaneFixture.h"
#include "ModelComThread.h"
#include "korvane/core/CommandFiles.h"
#include "korvane/core/TFortschrittDialog.h"
#include "korvane/core/TQLT.h"
#include "korvane/core/TSprache.h"
#include "korvane/windows/DialogHost.h"
#include "platform/runtime/MessageBoxStyle.h"

class CommandFileTest : public KorvaneTest {
  protected:
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language_ = app->SetLanguage(
            std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings()));
        Settings().DriveFamily = 1;
        Settings().ComPortNumber = 1;
        Settings().ModelNumber = 2075;
        Settings().CnfPath = "2075.cnf";
        auto thread = std::make_unique<ModelComThread>(drive_, loop);
        thread_ = thread.get();
        // Made once the language is loaded, as the program makes it: with its progress dialog.
        qlt_ = std::make_unique<korvane::TQLT>(Settings(), app->Language(), std::move(thread), loop,
                                               &host_);
        progress_ = dynamic_cast<korvane::TFortschrittDialog*>(qlt_->ProgressDialog());
        files_.loadDescription = [this](const std::string& path) {
            descriptionLoads_.push_back(path);
            return description_;
        };
        services.Clear();
    }
    void TearDown() override {
        qlt_.reset();
        KorvaneTest::TearDown();
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& shown : services.Shown())
            captions.push_back(shown.caption);
        return captions;
    }

    korvane::DialogHost host_{[this] { return app ? app->Language() : nullptr; }};
    sim207x::Drive207x drive_;
    ModelComThread* thread_ = nullptr;
    korvane::TSprache* language_ = nullptr;
    std::unique_ptr<korvane::TQLT> qlt_;
    korvane::TFortschrittDialog* progress_ = nullptr;
    korvane::CommandFileServices files_;
    std::optional<korvane::DescriptionTexts> description_ = korvane::DescriptionTexts{
        {{"F3", "Acceleration"}, {"I", "Speed gain"}}, {{0x0B32, "Floor count"}}};
    std::vector<std::string> descriptionLoads_;
};
