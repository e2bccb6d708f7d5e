#include "flash/Unit1.h"

#include <exception>
#include <utility>

#include "platform/runtime/MessageBoxStyle.h"

namespace flash {

TForm1::TForm1(rt::UserInteraction& dialogs, std::string programDirectory)
    : ui::TForm("Form1"), ProgramDirectory(std::move(programDirectory)), dialogs_(dialogs) {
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

    Open1.OnClick = [this] { Open1Click(); };
    Exit1.OnClick = [this] { Exit1Click(); };
    Setup2.OnClick = [this] { Setup2Click(); };
    Label1.OnClick = [this] { Label1Click(); };
    Label1.OnDblClick = [this] { Label1DblClick(); };
    OnKeyUp = [this](int key) { FormKeyUp(key); };
    SkipFlashFileCheck1.OnClick = [this] { SkipFlashFileCheck1Click(); };
    AlwaysFlashSlow1.OnClick = [this] { AlwaysFlashSlow1Click(); };
    AlwaysFlashFast1.OnClick = [this] { AlwaysFlashFast1Click(); };
    MegaFlash1.OnClick = [this] { MegaFlash1Click(); };
    FlashPLC1.OnClick = [this] { FlashPLC1Click(); };
    FlashProduction1.OnClick = [this] { FlashProduction1Click(); };
    Timer1.Name = "Timer1";
    Timer1.OnTimer = [this] { Timer1Timer(); };
    OnClose = [this](ui::TCloseAction& action) { FormClose(action); };

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::PlaceControls() {
    Panel1.SetBounds(0, 0, 337, 107);
    Panel1.SetBevelOuter(ui::TBevelKind::Lowered);
    const int rows[] = {16, 32, 48, 64, 80};
    ui::TLabel* left[] = {&Label1, &Label9, &Label2, &Label3, &Label4};
    ui::TLabel* right[] = {&Label5, &Label10, &Label6, &Label7, &Label8};
    for (int n = 0; n < 5; ++n) {
        left[n]->SetBounds(12, rows[n], 90, 13);
        right[n]->SetBounds(106, rows[n], 225, 13);
    }
    Label8.SetBounds(107, 80, 224, 13);
}

void TForm1::FormCreate() {
    std::vector<std::string> problems;
    Settings = LoadFlashSettings(problems);
    for (const std::string& problem : problems)
        dialogs_.MessageBox(problem, "Flash", rt::MB_OK);
}

void TForm1::FormClose(ui::TCloseAction&) {
    // A store that cannot be written is reported; the window still closes and the port with it.
    if (!NoSettingsSave) {
        try {
            SaveFlashSettings(Settings);
        } catch (const std::exception& error) {
            dialogs_.MessageBox(error.what(), "Flash", rt::MB_OK);
        }
    }
    Port.Close();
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
