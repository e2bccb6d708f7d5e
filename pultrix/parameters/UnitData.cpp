#include "pultrix/parameters/UnitData.h"

namespace pultrix {

namespace {

void Row(ui::TLabel& label, ui::TEdit& edit, int top) {
    label.SetBounds(8, top + 4, 80, 13);
    edit.SetBounds(96, top, 257, 21);
}

}  // namespace

TFormData::TFormData(ui::TForm& mdiParent)
    : ui::TForm("FormData", ui::TFormStyle::MdiChild, &mdiParent) {
    SetCaption("Customer Data");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetBounds(1, 1, 385, 520);

    GroupBoxCompany.SetBounds(8, 8, 361, 185);
    Row(Label1, EditCompanyName, 16);
    Row(Label2, EditAddressStreet, 44);
    EditAddressCity.SetBounds(96, 72, 257, 21);
    Row(Label3, EditCountry, 100);
    Row(Label4, EditTelephone, 128);
    Row(Label10, EditContactPerson, 156);

    GroupBoxProject.SetBounds(8, 200, 361, 81);
    Row(Label9, EditProjektName, 16);
    Row(Label16, EditProjektApp, 44);

    GroupBoxCommission.SetBounds(8, 288, 361, 53);
    Row(Label13, EditComName, 16);

    GroupBoxUnit.SetBounds(8, 348, 361, 53);
    Row(LabelSerialNumber, EditSerialNumber, 16);
}

}  // namespace pultrix
