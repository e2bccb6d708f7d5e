#pragma once
// The customer data window: company, project, commissioning and unit data that go with a
// parameter file and head its printout.

#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"
#include "pultrix/parameters/CustomerData.h"

namespace pultrix {

class TFormData : public ui::TForm {
  public:
    explicit TFormData(ui::TForm& mdiParent);

    // The ten texts as the edits hold them, in the order of the parameter file.
    CustomerData Texts() const;
    void SetTexts(const CustomerData& data);
    // Names the address's second line by the address's label (again after a language is
    // applied).
    void NameAddressLines();

    ui::TGroupBox GroupBoxCompany{this, "GroupBoxCompany", "Company"};
    ui::TLabel Label1{&GroupBoxCompany, "Label1", "Name"};
    ui::TEdit EditCompanyName{&GroupBoxCompany, "EditCompanyName"};
    ui::TLabel Label2{&GroupBoxCompany, "Label2", "Address"};
    ui::TEdit EditAddressStreet{&GroupBoxCompany, "EditAddressStreet"};
    ui::TEdit EditAddressCity{&GroupBoxCompany, "EditAddressCity"};
    ui::TLabel Label3{&GroupBoxCompany, "Label3", "Country"};
    ui::TEdit EditCountry{&GroupBoxCompany, "EditCountry"};
    ui::TLabel Label4{&GroupBoxCompany, "Label4", "Telephone"};
    ui::TEdit EditTelephone{&GroupBoxCompany, "EditTelephone"};
    ui::TLabel Label10{&GroupBoxCompany, "Label10", "Contact"};
    ui::TEdit EditContactPerson{&GroupBoxCompany, "EditContactPerson"};

    ui::TGroupBox GroupBoxProject{this, "GroupBoxProject", "Project"};
    ui::TLabel Label9{&GroupBoxProject, "Label9", "Name"};
    ui::TEdit EditProjektName{&GroupBoxProject, "EditProjektName"};
    ui::TLabel Label16{&GroupBoxProject, "Label16", "Application"};
    ui::TEdit EditProjektApp{&GroupBoxProject, "EditProjektApp"};

    ui::TGroupBox GroupBoxCommission{this, "GroupBoxCommission", "Commissioned by"};
    ui::TLabel Label13{&GroupBoxCommission, "Label13", "Name"};
    ui::TEdit EditComName{&GroupBoxCommission, "EditComName"};

    ui::TGroupBox GroupBoxUnit{this, "GroupBoxUnit", "Unit"};
    ui::TLabel LabelSerialNumber{&GroupBoxUnit, "LabelSerialNumber", "Serial number"};
    ui::TEdit EditSerialNumber{&GroupBoxUnit, "EditSerialNumber"};
};

}  // namespace pultrix
