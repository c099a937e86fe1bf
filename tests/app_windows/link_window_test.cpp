// The page's links in the window (run under Xvfb): a click follows a link,
// a press released elsewhere does nothing, and Control with a click opens
// Link Properties, whose OK changes where the link leads in the saved file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/app.h>

#include "app/shell/app_test_helpers.h"
#include "wx/dialogs/link_dialog.h"
#include "doc/write/save.h"
#include "shell/app_profile.h"
#include "shell/sollex_doc.h"
#include "wx/frame/main_frame.h"
#include "support/page_oracle.h"
#include "support/pdf_oracle.h"
#include "support/test_paths.h"
#include "wx/view/sollex_view.h"

namespace {

namespace fs = std::filesystem;

// Two pages; the first holds a web link and a go-to link to page 2, both
// large enough to hit at any zoom.
fs::path writeWindowLinks(const fs::path& path) {
  return folvo::test::appPagesBuilder({"/MediaBox [0 0 400 300] /Annots [10 0 R 11 0 R]", "/MediaBox [0 0 400 300]"})
      .object(10, "<< /Type /Annot /Subtype /Link /Rect [20 200 180 280] /A << /S /URI /URI (http://old.example/) >> >>")
      .object(11, "<< /Type /Annot /Subtype /Link /Rect [220 20 380 100] /Dest [4 0 R /Fit] >>")
      .write(path);
}

class LinkWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setAppProfile(&profile);
    dir = folvo::test::scratchDir("frame-links");
    frame = new CMainFrame(&doc);
    frame->Show();
    ASSERT_EQ(doc.OnOpenDocument(writeWindowLinks(dir / "links.pdf").string()), 0);
    frame->ShowDocument(&doc);
    Settle();
    view = frame->GetView();
    ASSERT_EQ(view->GetLinks().Count(), 2u);
  }
  void TearDown() override {
    doc.OnCloseDocument();
    frame->Destroy();
    wxTheApp->ProcessIdle();
    setAppProfile(nullptr);
  }
  void Settle() {
    frame->Update();
    for (int i = 0; i < 5; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
  }
  // The index of the region of link `kind`.
  std::size_t RegionOf(int kind) const {
    for (std::size_t i = 0; i < view->GetLinks().Count(); ++i)
      if (view->GetLinks().Hit(i).Link().action.kind == kind) return i;
    return 0;
  }
  wxPoint Middle(std::size_t index) const {
    const ViewRect r = view->LinkClientRect(index);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Mouse(wxEventType type, wxPoint at, bool control = false) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetControlDown(control);
    event.SetEventObject(view);
    view->ProcessWindowEvent(event);
  }
  void Click(wxPoint down, wxPoint up, bool control = false) {
    Mouse(wxEVT_LEFT_DOWN, down, control);
    Mouse(wxEVT_LEFT_UP, up, control);
    Settle();
  }

  MemoryProfile profile;
  folvo::test::ScriptedPrompt prompt;  // Yes to every question
  CSollexVantaDoc doc;
  CMainFrame* frame = nullptr;
  CSollexVantaView* view = nullptr;
  fs::path dir;
};

TEST_F(LinkWindow, AClickFollowsAPressReleasedElsewhereDoesNot) {
  const std::size_t goTo = RegionOf(kLinkGoTo);
  Click(Middle(goTo), {2, 2});
  EXPECT_EQ(view->GetPageNumber(), 0);
  Click(Middle(goTo), Middle(goTo));
  EXPECT_EQ(view->GetPageNumber(), 1);
  EXPECT_TRUE(doc.HistoryBack());
  Settle();
  EXPECT_EQ(view->GetPageNumber(), 0);
}

TEST_F(LinkWindow, LinkPropertiesChangeTheWebAddressAndTheDestination) {
  Click(Middle(RegionOf(kLinkUri)), Middle(RegionOf(kLinkUri)), true);
  CLinkDialog* dialog = frame->GetLinkDialog();
  ASSERT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->Rules().State().type, kLinkTypeWebLink);
  EXPECT_EQ(dialog->GetTarget(), "http://old.example/");
  EXPECT_EQ(view->GetPageNumber(), 0);  // not followed
  dialog->Rules().SetUrl("https://edited.example/");
  dialog->OnOK();
  Settle();
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_TRUE(doc.IsModified());
  ASSERT_EQ(view->GetLinks().Count(), 2u);
  EXPECT_EQ(view->GetLinks().Hit(RegionOf(kLinkUri)).Link().action.target, "https://edited.example/");

  // The go-to link now leads to the second page's view at a fixed zoom.
  Click(Middle(RegionOf(kLinkGoTo)), Middle(RegionOf(kLinkGoTo)), true);
  ASSERT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->Rules().State().type, kLinkTypeGoToView);
  view->GoToPage(2);
  dialog->Rules().SelectMagnification(kMagnifyFixed);
  EXPECT_EQ(frame->GetLinkViewMode(), kMagnifyFixed);
  dialog->OnOK();
  Settle();

  const fs::path saved = dir / "saved.pdf";
  ASSERT_EQ(fpDocSave(saved.string().c_str(), doc.GetFPDoc(), 0, 0, 0), 0);
  if (!folvo::test::pageOraclesAvailable()) GTEST_SKIP() << "no qpdf/jq";
  const auto json = folvo::test::runQpdf({"--json"}, saved);
  ASSERT_TRUE(json.has_value());
  EXPECT_NE(json->find("https://edited.example/"), std::string::npos);
  EXPECT_EQ(json->find("http://old.example/"), std::string::npos);
  const auto targets = folvo::test::linkTargets(saved);
  ASSERT_TRUE(targets.has_value());
  ASSERT_EQ(targets->size(), 1u);
  EXPECT_EQ((*targets)[0], std::make_pair(1, 2));
  EXPECT_NE(json->find("/XYZ"), std::string::npos);
}

}  // namespace
