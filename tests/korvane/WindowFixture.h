#pragma once
// The program folder of KorvaneTest with the English language file loaded, a 2075 on COM1 chosen
// in the start dialog and a 207x drive object whose far end is the simulated drive in the same
// process, on the virtual clock. Reads of the addresses in `silentAddresses` get no answer.
#include <memory>
#include <set>

#include "KorvaneFixture.h"
#include "ModelComThread.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/DialogHost.h"
#include "korvane/windows/TParaEditorDialog.h"

class SelectiveComThread : public ModelComThread {
  public:
    using ModelComThread::ModelComThread;
    int Send(const char* bytes, int length) override {
        const std::string text(bytes, static_cast<std::size_t>(length));
        for (const std::string& silent : silentReads)
            if (text == "l=" + silent + "\r") {
                ClearReceive();
                return length;
            }
        return ModelComThread::Send(bytes, length);
    }
    std::set<std::string> silentReads;  // "7002": the read of 0x7002 stays unanswered
};

class WindowTest : public KorvaneTest {
  protected:
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        ownLanguage_ = std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings());
        language = ownLanguage_.get();
        ASSERT_NE(language->Library(), nullptr);
        // The start dialog's choice: a 2075 on COM1.
        Settings().Session.SelectFamilyOf(2075);
        Settings().Session.Choose(1, 2075);
        MakeDrive();
    }
    void TearDown() override {
        drive.reset();
        app.reset();
        ownLanguage_.reset();
        KorvaneTest::TearDown();
    }
    // Hands the language to the application object, where the program's code finds it, and
    // gives the drive object a new one that reports in it.
    void ShareLanguage() {
        language = app->SetLanguage(std::move(ownLanguage_));
        MakeDrive();
    }
    void MakeDrive() {
        drive.reset();
        auto thread = std::make_unique<SelectiveComThread>(simulated, loop);
        link = thread.get();
        drive = std::make_unique<korvane::TQLT>(Settings(), app->Language(), std::move(thread),
                                                loop, &host);
    }
    // A 207x description of one entry, the motor current F0 (factor 0.1, whole amperes), the
    // simulated drive holding `raw` for it, and the drive's parameter editor on it: created, not
    // yet shown.
    std::unique_ptr<korvane::TParaEditorDialog> MotorCurrentEditor(int raw) {
        Write("Demo2075.cfg",
              "[Parameter]\r\nF0=Motor current;0x0000;A;0;1000;0.100000;0x00210000;g\r\n");
        Settings().Profile.CnfPath.Set(Path("Demo2075.cfg"));
        simulated.SetParameter("F0", raw);
        editorState.DriveEditorOpen = 1;
        auto editor = std::make_unique<korvane::TParaEditorDialog>(nullptr, *language, Settings(),
                                                                   &editorState, "", drive.get(),
                                                                   korvane::FileOperations{});
        editor->Create();
        return editor;
    }
    // Drops the language, for an application object that loads its own.
    void DropLanguage() {
        ownLanguage_.reset();
        language = nullptr;
    }

    korvane::DialogHost host{[this] { return app ? app->Language() : nullptr; }};
    sim207x::Drive207x simulated;
    SelectiveComThread* link = nullptr;
    std::unique_ptr<korvane::TQLT> drive;
    korvane::TSprache* language = nullptr;
    korvane::MdiWindowState editorState;  // what MotorCurrentEditor's editor reports open
    std::unique_ptr<korvane::TSprache> ownLanguage_;
};
