#pragma once
// The parameter window's file work: "Open File", "Save To File" (also from the main menu's open
// and save items) and the new-file wizard, over the program's parameter data and customer data.

#include <optional>
#include <string>
#include <vector>

#include "pultrix/parameters/NewParameterFile.h"
#include "pultrix/parameters/ParameterFile.h"

namespace pultrix {

class PultrixProgram;

class ParameterFiles : public ParameterFileHost {
  public:
    // Connects the parameter window's file buttons and the wizard's size list.
    explicit ParameterFiles(PultrixProgram& program);

    // Asks for a parameter file and reads it into the file source, which is then shown.
    void Open();
    // Asks for a file name and saves the checked source's table with the customer data. A file
    // that cannot be written is reported and an existing file under that name stays as it was.
    void Save();
    // "New": asks for a device description file and lists its drive sizes.
    void ChooseDescription();
    // A row of the size list was selected: "OK" can create a file of that size.
    void SelectSize(int row);
    // "OK": the file source becomes a new file of the chosen description and size.
    void CreateNewFile();

    // Opening a file's host.
    std::string ProgramDirectory() const override;
    void ShowMessage(const std::string& text) override;
    bool LoadFileDescriptions() override;
    void BuildFileTable(bool build) override;
    void LookUpFileRatings() override;
    FormContext FileFormContext() const override;

  private:
    // The source that a save writes, none with neither source button checked.
    std::optional<ParameterFileSource> CheckedSource() const;
    // True (with a hint in the status line) while an import or export runs.
    bool TransferRunning();
    // The file source can be used: "File" enabled and checked, its identity shown, the menu's
    // file items offered and its table shown.
    void OfferFileSource();
    void ShowFileIdentity();

    PultrixProgram& program_;
    // The wizard's description file, the sizes it offers and the selected one. The file source
    // changes only on "OK", so a cancelled wizard leaves the open file as it was.
    std::string descriptionPath_;
    std::vector<DriveSize> sizes_;
    std::optional<DriveSize> chosenSize_;
};

}  // namespace pultrix
