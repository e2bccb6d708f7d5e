/*
 * Lays out the frame's tool bar and collects the main menu's commands, each list built once on
 * first call and held in a function-local static. A gadget with command 0 is a separator;
 * UsedPictures takes the bitmap of every other gadget.
 */
#include "korvane/drive/ToolbarLayout.h"

#include <algorithm>

namespace korvane {

const std::vector<ToolbarGadget>& ToolbarGadgets() {
    // Bitmap and command are mostly the same number, but not always: 10057, 10058, 10070 and 10019
    // show the pictures 24332, 24333, 24337 and 10018.
    static const std::vector<ToolbarGadget> gadgets = {
        {10057, 24332},
        {10058, 24333},
        {10070, 24337},
        {},
        {24322, 24322},
        {24323, 24323},
        {24324, 24324},
        {},
        {24321, 24321},
        {},
        {24351, 24351},
        {24353, 24353},
        {},
        {10032, 10032},
        {10031, 10031},
        {},
        {10011, 10011},
        {10012, 10012},
        {10013, 10013},
        {10019, 10018},
        {},
        {2001, 2001},
        {},
        {10064, 10064},
        {10065, 10065},
        {},
        {10080, 10080},
    };
    return gadgets;
}

const std::vector<int>& MenuCommands() {
    // The lambda runs once, at the first call, so the sort below is done only once.
    static const std::vector<int> commands = [] {
        std::vector<int> ids = {// Application commands.
                                2001, 2002, 2009, 10011, 10012, 10013, 10014, 10016, 10018, 10019,
                                10020, 10021, 10032, 10034, 10041, 10043, 10044, 10046, 10086,
                                10087, 10090, 10091, 10092, 10093, 10095, 10222,
                                // MDI client and editors.
                                10031, 10051, 10052, 10057, 10058, 10070, 10075, 10064, 10065,
                                10076, 10080, 10081,
                                // Standard editing commands.
                                24321, 24322, 24323, 24324, 24351, 24353,
                                // Exit and window arrangement.
                                24310, 24361, 24362, 24363, 24364};
        // The ids are written in groups; sorting puts them in ascending order across the groups.
        std::sort(ids.begin(), ids.end());
        return ids;
    }();
    return commands;
}

}  // namespace korvane
