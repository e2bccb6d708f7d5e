#pragma once
// The program started with the device files of two recorded units in its folder, and the
// oscilloscope window's "Load..." and "Save" answered with a file of that folder.

#include "../shell/ChannelSetupFixture.h"

namespace osctest {

class OscRecordingFixture : public shelltest::ChannelSetupFixture {
  protected:
    void SetUp() override {
        ChannelSetupFixture::SetUp();
        for (const char* name : {"QTRV4.10.csv", "QTRV4.11.csv"}) {
            std::ifstream in(std::string(SUITE_FIXTURES) + "/records/" + name, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            WriteFile(name, bytes.str());
        }
    }
    pultrix::TFormOsc& Osc() { return program->FormOsc; }
    pultrix::RecordValueTable& Table(int unit) { return program->Records.Values(unit); }
    std::string Bytes(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // "Load..." of `name`, read to its end.
    void Load(const std::string& name) {
        dialogs.AnswerFileDialog(Path(name));
        Osc().BTLoadClick();
        while (Osc().Loading())
            loop.WaitMessage();
    }
    void Save(const std::string& name) {
        dialogs.AnswerFileDialog(Path(name));
        Osc().BTSaveClick();
    }
};

}  // namespace osctest
