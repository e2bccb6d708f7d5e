/*
 * Builds the customer data window from four group boxes of labelled edits, each placed by Row at
 * fixed pixel positions, and copies its ten texts to and from a CustomerData. Texts and SetTexts
 * both walk the array that EditsOf returns, so that array's order is the order of data.texts. A
 * field added to the window must go into that array and into kCustomerTextCount, or the
 * static_assert in Texts stops the build.
 */
#include "pultrix/parameters/UnitData.h"

#include <array>

namespace pultrix {

namespace {

// An edit starts at 80, so a long one ends at 80 + 233 = 313 inside the 337-wide group box. The
// short width serves country and telephone.
constexpr int kLongEdit = 233;
constexpr int kShortEdit = 137;

// The label sits 4 pixels below the edit's top so that its 13-pixel text lines up with the
// 21-pixel edit. With a null label only the edit is placed.
void Row(ui::TLabel* label, ui::TEdit& edit, int top, int width = kLongEdit) {
    if (label)
        label->SetBounds(8, top + 4, 70, 13);
    edit.SetBounds(80, top, width, 21);
}

// The edits of a (const or not) window in the order of the parameter file.
template <typename Form>
auto EditsOf(Form& form) {
    return std::array{&form.EditCompanyName, &form.EditAddressStreet, &form.EditAddressCity,
                      &form.EditCountry,     &form.EditTelephone,     &form.EditContactPerson,
                      &form.EditProjektName, &form.EditProjektApp,    &form.EditComName,
                      &form.EditSerialNumber};
}

}  // namespace

TFormData::TFormData(ui::TForm& mdiParent)
    : ui::TForm("FormData", ui::TFormStyle::MdiChild, &mdiParent) {
    SetCaption("Customer Data");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetClientWidth(355);
    SetClientHeight(424);

    GroupBoxCompany.SetBounds(8, 8, 337, 185);
    Row(&Label1, EditCompanyName, 24);
    Row(&Label2, EditAddressStreet, 48);
    // This line has no label of its own; NameAddressLines then gives it the address label's
    // caption as its accessible name.
    Row(nullptr, EditAddressCity, 72);
    NameAddressLines();
    Row(&Label3, EditCountry, 96, kShortEdit);
    Row(&Label4, EditTelephone, 120, kShortEdit);
    Row(&Label10, EditContactPerson, 144);

    GroupBoxProject.SetBounds(8, 200, 337, 89);
    Row(&Label9, EditProjektName, 24);
    Row(&Label16, EditProjektApp, 56);

    GroupBoxCommission.SetBounds(8, 296, 337, 57);
    Row(&Label13, EditComName, 24);

    GroupBoxUnit.SetBounds(8, 360, 337, 57);
    Row(&LabelSerialNumber, EditSerialNumber, 24);
}

// The address's second line has no label of its own: it is read by the address's label (which
// stays the first line's buddy).
void TFormData::NameAddressLines() {
    EditAddressCity.SetAccessibleName(Label2.Caption());
}

CustomerData TFormData::Texts() const {
    CustomerData data;
    const auto edits = EditsOf(*this);
    static_assert(edits.size() == kCustomerTextCount);
    for (std::size_t i = 0; i < kCustomerTextCount; ++i)
        data.texts[i] = edits[i]->Text();
    return data;
}

void TFormData::SetTexts(const CustomerData& data) {
    const auto edits = EditsOf(*this);
    for (std::size_t i = 0; i < kCustomerTextCount; ++i)
        edits[i]->SetText(data.texts[i]);
}

}  // namespace pultrix
