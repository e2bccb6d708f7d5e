#include "korvane/drive/TextIds.h"

#include "korvane/drive/CommentTextIds.h"
#include "korvane/drive/ToolbarLayout.h"

namespace korvane {

namespace {

std::vector<TextUse> MakeUsedTexts() {
    std::vector<TextUse> uses = {
        // Message captions: each holds the message number.
        {13000, "i"},
        {13100, "i"},
        {13952, "i"},
        {13953, "i"},
        // Start and connection.
        {13002, ""},
        {13003, ""},
        {13155, ""},
        // Unknown status code; missing text.
        {13082, ""},
        {13184, "i"},
        // Block selection.
        {13821, "ii"},
        {13841, ""},
        // The command editor, its block reading and its printout.
        {13182, ""},
        {13200, ""},
        {13201, ""},
        {13202, ""},
        {13204, "i"},
        {13806, "i"},
        {13807, ""},
        {13811, "i"},
        {13845, ""},
        {13858, ""},
        {13859, ""},
        {13860, ""},
        {13861, ""},
        // The configuration editor and its printout.
        {13509, "sssss"},
        {13510, "sss"},
        {13836, ""},
        {13869, ""},
        {13870, ""},
        // Parameter-set files and transfers.
        {13050, ""},
        {13051, ""},
        {13180, ""},
        {13855, ""},
        {13856, ""},
        {13857, ""},
        {13862, ""},
        // Command files and the command buffer.
        {13181, ""},
        {13218, ""},
        {13219, ""},
        {13220, ""},
        {13221, ""},
        {13222, ""},
        {13223, ""},
        {13226, ""},
        {13227, ""},
        {13228, ""},
        {13229, ""},
        {13230, ""},
        {13231, ""},
        {13232, ""},
        {13233, ""},
        {13235, ""},
        {13236, ""},
        // A parameter-set write stopped by a parameter; parameters a file leaves out; a value
        // of a parameter-set file that cannot be taken.
        {13237, "s"},
        {13238, ""},
        {13239, "i"},
        {13240, "s"},
        {13241, "s"},
        // A 208x set refused before its first write: the value, the parameter and the range
        // of its words; the parameter. A 207x description entry whose factor scales nothing.
        {13242, "ssss"},
        {13243, "s"},
        {13244, "ss"},
        // A 208x on/off value of a parameter-set file that is neither 0 nor 1.
        {13245, "s"},
        // A 208x write stopped part way: the parameters written before the one that stopped it.
        {13257, "s"},
        // A line of a parameter-set or command file that is not taken: its number, the line and
        // why; the whys. A parameter-set file without a block, one that cannot be read, a
        // variable without a place in the drive.
        {13270, "iss"},
        {13271, ""},
        {13272, ""},
        {13273, ""},
        {13274, ""},
        {13275, ""},
        {13276, ""},
        {13277, ""},
        {13278, ""},
        {13279, ""},
        {13280, ""},
        {13281, "s"},
        {13282, "s"},
        // A variable line the drive cannot take as it stands; one the drive did not take: its
        // number, the line and the drive's answer.
        {13283, ""},
        {13284, ""},
        {13285, ""},
        {13286, "iss"},
        // A 208x header value that is no number; a file of another rated voltage than the drive
        // connected.
        {13287, "ss"},
        {13288, "ii"},
        // The motor command file did not run through: the model was not written.
        {13289, ""},
        // A line of a command file that holds a line end inside it; a second variable part.
        {13290, ""},
        {13291, ""},
        // What a run or a load that failed after changing the drive had it store in its EEPROM:
        // nothing; the variables or parameters by a line (its number, and the line); both by the
        // stores after the lines; the rest is unstored.
        {13292, ""},
        {13293, "is"},
        {13294, "i"},
        {13295, ""},
        {13296, ""},
        {13297, ""},
        // A variable line that holds a NUL; the command buffer stored by a line (its number, and
        // the line) or by the store after the blocks.
        {13298, ""},
        {13299, "is"},
        {13305, ""},
        // A 208x file whose "nennspg" value and header disagree; the rated voltage a file gave
        // the drive before its other values.
        {13300, "siii"},
        {13301, "sii"},
        // The description a parameter-set file is read by did not load: none chosen, one that
        // cannot be read (its path and why), one that describes no parameter (its path).
        {13302, ""},
        {13303, "ss"},
        {13304, "s"},
        {13337, ""},
        {13338, "i"},
        {13339, "i"},
        {13340, ""},
        {13341, ""},
        {13342, ""},
        {13343, ""},
        {13346, ""},
        {13502, "i"},
        {13812, ""},
        {13849, "i"},
        {13850, "s"},
        {13851, "s"},
        {13852, "ss"},
        {13854, "i"},
        {13837, "s"},
        // Parameter editor, its printout and the motor data dialog.
        {13112, "i"},
        // The motor model: a value no drive word holds and the inputs it is computed from; the
        // values the drive did not take, which keep the EEPROM unwritten.
        {13255, "ss"},
        {13256, "s"},
        // A value below 0 that never is; the drive word 0x7A as an input; a computation for the
        // parameter editor refused; [Vorgaben] values the dialog did not take.
        {13262, "ss"},
        {13263, "s"},
        {13264, "s"},
        {13265, "ss"},
        {13113, ""},
        {13115, ""},
        {13116, ""},
        {13183, ""},
        {13344, ""},
        {13345, ""},
        {13503, "i"},
        {13513, "ss"},
        {13809, ""},
        {13820, ""},
        {13835, ""},
        {13838, ""},
        {13842, ""},
        {13846, "s"},
        {13872, ""},
        {13863, ""},
        {13864, ""},
        {13865, "s"},
        {13866, "s"},
        {13867, "s"},
        {13868, "i"},
        {13951, ""},
        // Start dialog, application commands, MDI client, terminal.
        {13001, ""},
        {13005, ""},
        {13006, ""},
        {13009, ""},
        {13010, "s"},
        {13011, ""},
        {13012, ""},
        {13013, "s"},
        {13014, "s"},
        {13015, "ss"},
        {13016, "ss"},
        {13017, "sss"},
        {13018, "ss"},
        // The same for a 207x parameter set, a command file by its form.
        {13020, "ss"},
        {13021, "sss"},
        {13019, "sss"},
        {13103, ""},
        {13108, ""},
        {13109, ""},
        {13185, ""},
        {13190, ""},
        {13191, ""},
        {13192, "sss"},
        {13843, ""},
        {13844, ""},
        {13871, "s"},
        {13950, ""},
        {13390, ""},
        {13391, "i"},
        {13393, ""},
        {13394, ""},
        {13395, ""},
    };
    for (int id : {13203, 13205, 13206, 13207, 13208, 13209, 13210, 13211, 13212, 13213, 13214,
                   13215, 13216, 13217, 13224, 13225})
        uses.push_back({id, ""});
    for (int id = 13823; id <= 13833; ++id)
        uses.push_back({id, ""});
    // The curve window and its printout.
    for (int id : {13110, 13111, 13350, 13351, 13352, 13353, 13354, 13358, 13359, 13362, 13368,
                   13369, 13370, 13371, 13372, 13375, 13392, 13880})
        uses.push_back({id, ""});
    uses.push_back({13357, "ii"});
    uses.push_back({13360, "f"});
    uses.push_back({13361, "i"});
    uses.push_back({13373, "is"});
    uses.push_back({13374, "is"});
    // The fault memory's columns: reset mark, fault texts, phases and flag markers.
    uses.push_back({10931, ""});
    for (int id = 10936; id <= 10960; ++id)
        uses.push_back({id, ""});
    // The status texts of the drive object, codes 0 to -54.
    for (int id = 13117; id <= 13171; ++id)
        uses.push_back({id, ""});
    // The comments of command programs.
    uses.insert(uses.end(), CommentTextUses().begin(), CommentTextUses().end());
    for (int id : {13500, 13501, 13504, 13505, 13506, 13507, 13508, 13511, 13512})
        uses.push_back({id, ""});
    for (int id = 13514; id <= 13520; ++id)
        uses.push_back({id, ""});
    // A configuration file created from the templates of Korvane.dat: its messages, the names
    // of the 207x entries, of the logical variables (the last two also name data sets 1 and 2)
    // and of data sets 3 and 4.
    uses.push_back({13007, "s"});
    for (int id : {13008, 13101})
        uses.push_back({id, ""});
    for (int id = 13611; id <= 13647; ++id)
        uses.push_back({id, ""});
    for (int id = 13650; id <= 13751; ++id)
        uses.push_back({id, ""});
    // The names of the file kinds in the file dialogs.
    for (int id = 13420; id <= 13430; ++id)
        uses.push_back({id, ""});
    // The menu and tool bar commands: their hints in the status bar.
    for (int command : MenuCommands())
        uses.push_back({command, ""});
    return uses;
}

}  // namespace

const std::vector<TextUse>& UsedTexts() {
    static const std::vector<TextUse> uses = MakeUsedTexts();
    return uses;
}

const TextUse* FindTextUse(int id) {
    for (const TextUse& use : UsedTexts())
        if (use.id == id)
            return &use;
    return nullptr;
}

bool IsBuiltInText(int id) {
    return id >= kFirstBuiltInFilter && id <= kLastBuiltInFilter;
}

const std::vector<int>& UsedDialogs() {
    static const std::vector<int> dialogs = {10120, 10150, 10170, 10260, 10266,
                                             10269, 10272, 10350, 10400, 10800};
    return dialogs;
}

const std::vector<int>& UsedPictures() {
    static const std::vector<int> pictures = [] {
        std::vector<int> ids;
        for (const ToolbarGadget& gadget : ToolbarGadgets())
            if (gadget.command != 0)
                ids.push_back(gadget.bitmap);
        ids.push_back(kLanguageIcon);
        return ids;
    }();
    return pictures;
}

}  // namespace korvane
