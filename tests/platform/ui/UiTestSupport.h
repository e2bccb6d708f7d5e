#pragma once
// A form with a manual event loop and an error reporter that records what it was given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/ui/Form.h"

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::SetApplication(&loop);
        rt::SetErrorReporter([this](const std::string& m) { reported.push_back(m); });
        form.Show();  // the user reaches only controls that are showing
    }
    void TearDown() override {
        rt::SetErrorReporter(nullptr);
        rt::SetApplication(nullptr);
    }
    rt::ManualLoop loop;
    std::vector<std::string> reported;
    ui::TForm form{"FormTest"};
};
