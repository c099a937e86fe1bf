#pragma once
// The main window of a test on an X display: made on a document opened
// from a file, with a profile in memory and a prompt that answers Yes;
// destroyed with the document closed after each test.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/app.h>

#include "app/shell/app_test_helpers.h"
#include "shell/app_profile.h"
#include "shell/sollex_doc.h"
#include "wx/frame/main_frame.h"

class FrameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { setAppProfile(&profile); }
  void TearDown() override {
    if (frame) {
      doc.OnCloseDocument();
      frame->Destroy();
      wxTheApp->ProcessIdle();
    }
    setAppProfile(nullptr);
  }
  void Open(const std::filesystem::path& pdf) {
    frame = new CMainFrame(&doc);
    frame->Show();
    ASSERT_EQ(doc.OnOpenDocument(pdf.string()), 0);
    frame->ShowDocument(&doc);
    wxTheApp->ProcessIdle();
  }

  MemoryProfile profile;
  folvo::test::ScriptedPrompt prompt;  // Yes to every question
  CSollexVantaDoc doc;
  CMainFrame* frame = nullptr;
};
