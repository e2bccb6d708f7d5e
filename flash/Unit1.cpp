#include "flash/Unit1.h"

#include <exception>
#include <utility>

#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/Layout.h"

namespace flash {

TForm1::TForm1(rt::EventLoop& loop, rt::UserInteraction& dialogs, std::string programDirectory)
    : ui::TForm("Form1"),
      Timer1(&loop, 10, false),
      Run(loop, Timer1, *this, Settings, Image),
      Sequencer(Run.Sequencer()),
      ProgramDirectory(std::move(programDirectory)),
      loop_(loop),
      dialogs_(dialogs) {
    SetCaption(kFlashCaption);
    SetMainForm(true);
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetMenu(&MainMenu1);
    SetClientWidth(337);
    SetClientHeight(107);
    PlaceControls();

    OpenDialog1.filter = kOpenFilter;
    OpenDialog1.fileMustExist = true;

    Save1.SetEnabled(false);
    SaveAs1.SetEnabled(false);
    SetFlashItems(false, false, false);
    Guru.SetVisible(false);

    ui::Wire(*this, {
                        {Open1.OnClick, &TForm1::Open1Click},
                        {Exit1.OnClick, &TForm1::Exit1Click},
                        {Setup2.OnClick, &TForm1::Setup2Click},
                        {Label1.OnClick, &TForm1::Label1Click},
                        {Label1.OnDblClick, &TForm1::Label1DblClick},
                        {SkipFlashFileCheck1.OnClick, &TForm1::SkipFlashFileCheck1Click},
                        {AlwaysFlashSlow1.OnClick, &TForm1::AlwaysFlashSlow1Click},
                        {AlwaysFlashFast1.OnClick, &TForm1::AlwaysFlashFast1Click},
                        {MegaFlash1.OnClick, &TForm1::MegaFlash1Click},
                        {FlashPLC1.OnClick, &TForm1::FlashPLC1Click},
                        {FlashProduction1.OnClick, &TForm1::FlashProduction1Click},
                        {Timer1.OnTimer, &TForm1::Timer1Timer},
                    });
    OnKeyUp = [this](int key) { FormKeyUp(key); };
    Timer1.Name = "Timer1";
    OnClose = [this](ui::TCloseAction& action) { FormClose(action); };

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::PlaceControls() {
    ui::Place({
        {Panel1, 0, 0, 337, 107},
        // Each row: its caption, then its value.
        {Label1, 12, 16, 90, 13},
        {Label5, 106, 16, 225, 13},
        {Label9, 12, 32, 90, 13},
        {Label10, 106, 32, 225, 13},
        {Label2, 12, 48, 90, 13},
        {Label6, 106, 48, 225, 13},
        {Label3, 12, 64, 90, 13},
        {Label7, 106, 64, 225, 13},
        // The status line runs on below its detail line: its long texts come with an empty
        // detail ("Waiting for inverter to restart."), its short ones with the mode or progress.
        // The detail takes a second line, at the panel's foot, for the longest reason a file
        // cannot be read for.
        {Label4, 12, 80, 319, 13},
        {Label8, 107, 80, 224, 26},
    });
    Label8.SetWordWrap(true);
    Panel1.SetBevelOuter(ui::TBevelKind::Lowered);
}

void TForm1::FormCreate() {
    std::vector<std::string> problems;
    Settings = LoadFlashSettings(problems);
    for (const std::string& problem : problems)
        dialogs_.MessageBox(problem, "Flash", rt::MB_OK);
}

void TForm1::FormClose(ui::TCloseAction&) {
    // A run in progress ends first, so that nothing more goes to the drive, not even while a
    // message about the store is up; this also closes the port.
    Run.Stop();
    // A store that cannot be written is reported; the window still closes.
    if (!NoSettingsSave) {
        try {
            SaveFlashSettings(Settings);
        } catch (const std::exception& error) {
            dialogs_.MessageBox(error.what(), "Flash", rt::MB_OK);
        }
    }
}

void TForm1::CreateForm2() {
    Form2 = std::make_unique<TForm2>(Settings, dialogs_);
}

void TForm1::Setup2Click() {
    if (!Form2)
        CreateForm2();
    Form2->ShowModal();
}

void TForm1::Exit1Click() {
    Close();
}

void TForm1::SetFlashItems(bool plc, bool mega, bool production) {
    FlashPLC1.SetEnabled(plc);
    MegaFlash1.SetEnabled(mega);
    FlashProduction1.SetEnabled(production);
}

}  // namespace flash
