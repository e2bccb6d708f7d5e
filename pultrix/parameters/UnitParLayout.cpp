// The parameter window's layout on every size change, and the "Internal Data" view's toggle.

#include <cmath>

#include "pultrix/parameters/UnitPar.h"

namespace pultrix {

namespace {

// The minimum size and the margins the tables leave, by user level.
struct LevelLayout {
    // FormResize never lets the window be smaller than these two sizes; it sets the bounds back up
    // to them.
    int minimumWidth;
    int minimumHeight;
    int widthMargin;
    // The tables are as wide as the window less widthMargin and as tall as it less heightMargin.
    int heightMargin;
    // Column width factors: column 0, 1, 2, columns 3 to 7, columns 8 to 11.
    double factors[5];
};

// At this level columns 8 to 11 get factor 0 and so width 0. At width 778 the table is 614 wide,
// and column 1 gets lround(614 × 0.1886792) = 116.
constexpr LevelLayout kStandardLayout{
    778, 495, 164, 141, {0.062893, 0.1886792, 0.062893, 0.1257861, 0}};
constexpr LevelLayout kAdvancedLayout{
    975, 622, 201, 268, {0.0502512, 0.1507537, 0.0502512, 0.1005025, 0.0502512}};

// Columns 0 to 2 have their own factor; columns 3 to 7 share factors[3], and any later column uses
// factors[4].
double FactorOf(const LevelLayout& layout, int column) {
    if (column <= 2)
        return layout.factors[column];
    return column <= 7 ? layout.factors[3] : layout.factors[4];
}

}  // namespace

void TFormPar::FormResize() {
    if (WindowState() != ui::TWindowState::Normal || resizing_)
        return;
    HideCellEditors();
    const LevelLayout& layout = userLevel_ == kStandardLevel ? kStandardLayout : kAdvancedLayout;
    const int width = std::max(Width(), layout.minimumWidth);
    const int height = std::max(Height(), layout.minimumHeight);
    if (width != Width() || height != Height()) {
        // resizing_ stops this handler from running again inside its own SetBounds.
        resizing_ = true;
        SetBounds(Left(), Top(), width, height);
        resizing_ = false;
    }

    const int right = width - 150;
    Bevel1.SetBounds(right, 104, Bevel1.Width(), Bevel1.Height());
    GroupBox4.SetLeft(right);
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             &PAR_BT_Import, &PAR_BT_Export, &PAR_BT_Print, &PAR_BT_Save, &PAR_BT_Open, &PAR_BT_New,
             &StaticText1, &PAR_CGauge, &CBOLE})
        control->SetLeft(right + 8);
    PAR_BT_Adv.SetLeft(right + 40);
    PAR_GBRANGE.SetLeft(width - 228);
    // "Communication" stands beside the range box, its right edge in line with the buttons.
    PAR_BT_Com.SetLeft(right + kCommunicationInset);

    // The source group box, the file list and the file text all shrink with the window from this
    // one width.
    const int sourceWidth = width - 247;
    PAR_GB_SRC.SetWidth(sourceWidth);
    PAR_LB_DF.SetWidth(sourceWidth - 120);
    PAR_ST_File.SetWidth(sourceWidth - 312);

    const int tableWidth = width - layout.widthMargin;
    for (ui::TStringGrid* grid : {&PAR_SG2, &PAR_SG4}) {
        grid->SetBounds(PAR_GB_SRC.Left(), grid->Top(), tableWidth, height - layout.heightMargin);
        for (int column = 0; column < kColumns; ++column)
            grid->SetColWidth(column,
                              static_cast<int>(std::lround(tableWidth * FactorOf(layout, column))));
    }
}

void TFormPar::PAR_BT_AdvClick() {
    if (Panel1.Visible()) {
        Panel1.Hide();
        if (PAR_RB_Conn.Checked())
            PAR_SG2.Show();
        if (PAR_RB_File.Checked())
            PAR_SG4.Show();
        return;
    }
    PAR_SG2.Hide();
    PAR_SG4.Hide();
    // Without a reader set, Panel1 still shows, but the internal view is not given new data.
    if (OnReadInternalData)
        InternalView.Show(OnReadInternalData());
    Panel1.Show();
}

}  // namespace pultrix
