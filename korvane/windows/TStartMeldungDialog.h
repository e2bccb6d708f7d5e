#pragma once
// The start dialog, run before anything talks to a drive: the user picks the drive model, the
// port (or "Offline") and the drive description; the dialog shows the start picture, the
// program and language versions and the date of the last update, and can start the update
// program, the interface driver setup or the companion program instead. OK stores the choices
// in the settings record and the settings file; Cancel and every program that starts close it
// with Cancel.

#include <string>

#include "korvane/drive/TSprache.h"
#include "korvane/windows/FileOperations.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Image.h"

namespace korvane {

inline constexpr int kStartDialog = 10180;

// The operating-system class the port list and the driver check depend on: 1 to 3 for the old
// consumer systems, 4 and 5 for the two server lines; 0 for every other system, this one too.
int GetOsClass();

class TStartMeldungDialog : public ui::TDialog {
  public:
    static constexpr int kModel = 10188, kPort = 110, kDescription = 10192, kUpdateDate = 10194,
                         kVersion = 10190, kOk = 10185, kCancel = 10186, kHelp = 10187,
                         kChooseDescription = 10191, kUpdater = 10193, kCompanion = 10195;
    static constexpr int kPictureX = 12, kPictureY = 7;

    // The choices go into `settings` and the settings file it names.
    TStartMeldungDialog(ui::TForm* parent, TSprache& language, TSystemSettings& settings,
                        FileOperations files, int osClass = GetOsClass(),
                        int templateId = kStartDialog);
    ~TStartMeldungDialog() override;

    void FillModelList();
    void ModelChanged();
    void FillPortList();
    void PortChanged();
    void ChooseDescription();
    void CmOk();
    void CmHelp();
    void StartUpdater();
    void StartDriverSetup();
    void StartCompanion();
    void CheckInterfaceDriver();

    int PortNumber() const { return portNumber_; }
    int ModelNumber() const { return modelNumber_; }
    const ui::TImage& Picture() const { return picture_; }

  protected:
    void SetupWindow() override;

  private:
    std::string Ini(const std::string& key, const std::string& fallback) const;
    std::string ModelText(int model) const;
    void ShowDescription();
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::string& folder, const char* failure);
    void StoreStartChoices();

    TSprache& language_;
    TSystemSettings& settings_;
    FileOperations files_;
    int osClass_;
    int portNumber_ = -1;
    int modelNumber_ = -1;
    ui::TImage picture_;
};

}  // namespace korvane
