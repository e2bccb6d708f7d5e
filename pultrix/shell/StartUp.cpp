// The start-up routine of the main window: program directory, check of general.csv, language
// menu, company data, port scan, settings file and the placing of the windows.

#include <filesystem>

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "platform/text/Windows1252.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/GeneralLookup.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/shell/Pictures.h"
#include "pultrix/shell/PultrixProgram.h"
#include "pultrix/shell/WindowPlace.h"

namespace pultrix {

namespace {

// Absorbs the rounding of decimal versions read as doubles: with a required 2,0, a file version of
// 1,9995 still passes (difference −0,0005) while 1,998 fails.
constexpr double kVersionTolerance = 0.001;

// An error gives an empty string, so the program directory is then empty and general.csv is looked
// for by its bare name.
std::string CurrentDirectory() {
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    return error ? std::string() : txt::Utf8ToAnsi(path.generic_string());
}

}  // namespace

// Returns false only when general.csv cannot be opened or its version fails, and startedUp_ stays
// false on both of those paths. The about box stays up, without its OK button, until the windows
// are placed.
bool TFormMain::RunStartUp() {
    // Decimal numbers are read and written with ',' throughout (platform/text).
    startedUp_ = false;
    for (ui::TForm* window :
         {static_cast<ui::TForm*>(&program_.FormPanel), static_cast<ui::TForm*>(&program_.FormPar),
          static_cast<ui::TForm*>(&program_.FormOsc)})
        window->SetBorderStyle(ui::TFormBorderStyle::Sizeable);

    TAboutBox& about = program_.AboutBox;
    about.Version.SetCaption(kVersionText);
    about.RequiredVersion.SetCaption(kRequiredGeneralVersion);
    about.OKButton.Hide();
    about.Show();
    rt::ProcessMessages();

    // The program directory is the working directory of the process, not necessarily where the
    // executable lies.
    ProgramDirectory = CurrentDirectory();
    std::vector<std::string> lines;
    txt::TextFileReader reader(kDescriptionFiles, kGeneralLineLimit);
    if (!reader.Open(txt::JoinPath(ProgramDirectory, "general.csv"))) {
        rt::ShowMessage("File not found : general.csv" + txt::ReasonNote(reader.Error()) +
                        ". Program aborted!");
        return false;
    }
    // The whole file is held in memory so that the section readers below can scan it by index,
    // sharing one position.
    for (std::string line; reader.ReadLine(line);)
        lines.push_back(line);
    reader.Close();

    // The version is looked up through the host rather than from `lines`, so it does not depend on
    // the section order read here.
    if (!CheckGeneralFileVersion()) {
        rt::ShowMessage("Incorrect general.csv file version");
        return false;
    }

    // After the language section `next` stands at its end, so the company section is only found
    // below it (or from the top when no language section exists).
    std::size_t next = 0;
    FillLanguageMenu(lines, next);
    ReadCompanyData(lines, next);

    // The port lists are built before the settings are read, since a stored port is its place in
    // the port list.
    program_.FormSet.ScanPorts('0');

    // The defaults apply only when the settings file cannot be read; either way the setup window
    // is then put at 1,1.
    if (!ReadStartUpSettings())
        ApplyStartUpDefaults();
    PlaceWindow(program_.FormSet, 1, 1);
    DockCommLog();

    program_.FormSet.SetWindowState(ui::TWindowState::Normal);
    about.OKButton.Show();
    about.Hide();
    program_.FormSet.Show();
    program_.FormSet.BringToFront();
    startedUp_ = true;
    return true;
}

// The file version must be at least the required version less the tolerance. A version that is
// no number (also a missing section) fails the check, so the program ends with the version
// message rather than half started.
bool TFormMain::CheckGeneralFileVersion() {
    // A missing or non-numeric entry yields a text that TryStrToFloat turns into no value.
    const std::string version = GeneralLookup(program_.Host, '5', 1, 1);
    const std::optional<double> file = txt::TryStrToFloat(version);
    const double required = txt::StrToFloat(kRequiredGeneralVersion);
    return file && *file - required >= -kVersionTolerance;
}

void TFormMain::FillLanguageMenu(const std::vector<std::string>& lines, std::size_t& next) {
    while (next < lines.size() && CsvField(lines[next], 1) != "[LANGUAGES]")
        ++next;
    if (next >= lines.size()) {
        // Without the section the company data are still looked for from the top.
        next = 0;
        return;
    }
    // When these two skipped rows run past the end, the loop below does not run and no item is
    // shown.
    next += 2;  // the section head and the key row
    int item = 0;
    for (; next < lines.size(); ++next) {
        const std::string& line = lines[next];
        if (line.empty() || CsvField(line, 1) == "[LANGUAGES]END")
            break;
        // Rows beyond kLanguageItems are still counted but are given no menu item.
        if (++item <= kLanguageItems) {
            LanguageItem(item).SetCaption(CsvField(line, 1));
            LanguageItem(item).SetVisible(true);
        }
    }
}

void TFormMain::ReadCompanyData(const std::vector<std::string>& lines, std::size_t& next) {
    while (next < lines.size() && CsvField(lines[next], 1) != "[COMPANY]")
        ++next;
    if (next >= lines.size())
        return;
    ++next;
    // Each call consumes one line even when its key does not match, so the three rows must follow
    // the section head in this order. An "APPLICATION NAME" row placed first is used up by the
    // "COMPANY NAME" test and never applied.
    auto take = [&](const char* name, std::string& target) -> bool {
        if (next >= lines.size())
            return false;
        const std::string& line = lines[next++];
        if (CsvField(line, 1) != name)
            return false;
        target = CsvField(line, 2);
        return true;
    };
    TAboutBox& about = program_.AboutBox;
    if (take("COMPANY NAME", Company.CompanyName))
        about.Copyright.SetCaption(Company.CompanyName);
    if (take("COMPANY LOGO", Company.BrandKey))
        about.BrandKey = Company.BrandKey;
    if (take("APPLICATION NAME", Company.ApplicationName)) {
        about.ProductName.SetCaption(Company.ApplicationName);
        SetCaption(Company.ApplicationName + "     " + kVersionText);
        rt::SetApplicationTitle(Company.ApplicationName);
        // The picture is swapped only for that one application name and only when Image3 holds a
        // picture; the icon is shown in any case once the name row is found.
        if (Company.ApplicationName == kPictureIconApplication && !Image3.Picture().Empty()) {
            about.ProgramIcon.SetPicture(Image3.Picture());
            about.ProgramIcon.SetBounds(about.ProgramIcon.Left(), about.ProgramIcon.Top(), 70, 25);
        }
        about.ProgramIcon.Show();
    }
}

void TFormMain::ApplyStartUpDefaults() {
    ApplyLanguage(LanguageItem(1).Caption());
    for (int channel = 1; channel <= TFormSet::kChannels; ++channel)
        program_.FormSet.Channel(channel).LineFormat.SetItemIndex(1);
    TFormPar& par = program_.FormPar;
    PlaceWindow(par, 1, 164);
    TFormOsc& osc = program_.FormOsc;
    // Centres the oscilloscope window across the main window: with a width of 1000 and a window
    // 600 wide, its left edge is 200.
    PlaceWindow(osc, (Width() - osc.Width()) / 2, 1);
    for (ui::TForm* window :
         {static_cast<ui::TForm*>(&program_.FormSet), static_cast<ui::TForm*>(&program_.FormData)})
        PlaceWindow(*window, 1, 1);
}

// A window whose right edge passes the main window's width goes back to left 1, keeping its top;
// then one whose bottom passes the height goes to top 1. With a width of 800, a window 300 wide at
// left 600 gives 500 < 600 and moves.
void TFormMain::StartUpPullBack() {
    ui::TForm* windows[] = {&program_.FormSet, &program_.FormPar, &program_.FormOsc,
                            &program_.FormData, &program_.FormPanel};
    for (ui::TForm* window : windows)
        if (Width() - window->Width() < window->Left())
            PlaceWindow(*window, 1, window->Top());
    for (ui::TForm* window : windows)
        if (Height() - window->Height() < window->Top())
            PlaceWindow(*window, window->Left(), 1);
}

}  // namespace pultrix
