// The Link Properties dialog without a window: the controls of each link
// type, the magnification's explanations, a link's own settings loaded,
// the address typed and the file chosen.
#include "shell/link_dialog_rules.h"

#include <gtest/gtest.h>

#include "app_test_helpers.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace {

TEST(LinkDialogRules, StartsOnGoToViewFittingTheWindow) {
  LinkDialogRules rules;
  const LinkDialogState& s = rules.State();
  EXPECT_EQ(s.type, kLinkTypeGoToView);
  EXPECT_EQ(s.magnification, kMagnifyFitWindow);
  EXPECT_EQ(s.explanation, "Use the toolbars or the mouse to go to the page and view to be displayed.");
  EXPECT_EQ(s.magnificationNote, "Fit the current page in the destination window.");
  EXPECT_TRUE(s.showMagnification);
  EXPECT_FALSE(s.showChooseButton);
  EXPECT_FALSE(s.showUrlNote);
  EXPECT_FALSE(s.showTarget);
}

// Web Link and Open File share the choose button and the target field. Only the web link adds the
// URL note, and neither offers a magnification.
TEST(LinkDialogRules, EachTypeShowsItsControls) {
  const struct {
    int type;
    const char* explanation;
    const char* button;
    const char* label;
    bool magnification, urlNote;
  } cases[] = {
      {kLinkTypeOpenFile, "Click the Select File button to choose any file to open, including other applications.",
       "Select File...", "File:", false, false},
      {kLinkTypeWebLink, "Link to a document using a World Wide Web URL.", "Edit URL...", "URL:", false, true},
  };
  // Each row gets fresh rules, so its type is reached from the starting Go To View and not from
  // whatever the row before it left behind.
  for (const auto& c : cases) {
    LinkDialogRules rules;
    rules.SelectType(c.type);
    const LinkDialogState& s = rules.State();
    EXPECT_EQ(s.type, c.type);
    EXPECT_EQ(s.explanation, c.explanation);
    EXPECT_EQ(s.chooseButton, c.button);
    EXPECT_EQ(s.targetLabel, c.label);
    EXPECT_EQ(s.showMagnification, c.magnification);
    EXPECT_EQ(s.showUrlNote, c.urlNote);
    EXPECT_TRUE(s.showChooseButton);
    EXPECT_TRUE(s.showTarget);
  }
  // Going back to Go To View has to undo what the web link showed: the magnification returns and
  // the target field is hidden again.
  LinkDialogRules rules;
  rules.SelectType(kLinkTypeWebLink);
  rules.SelectType(kLinkTypeGoToView);
  EXPECT_TRUE(rules.State().showMagnification);
  EXPECT_FALSE(rules.State().showTarget);
}

TEST(LinkDialogRules, ChoosingAnotherTypeEmptiesTheTargetTheSameKeepsIt) {
  LinkDialogRules rules;
  rules.SelectType(kLinkTypeOpenFile);
  rules.SetFile("/tmp/a.txt");
  rules.SelectType(kLinkTypeOpenFile);  // the same type: nothing happens
  EXPECT_EQ(rules.State().target, "/tmp/a.txt");
  // File path and address share the one target field, so a real change of type empties it;
  // otherwise /tmp/a.txt would stand there as a URL.
  rules.SelectType(kLinkTypeWebLink);
  EXPECT_EQ(rules.State().target, "");
}

TEST(LinkDialogRules, MagnificationExplanations) {
  const char* notes[] = {"Fit the current page in the destination window.",
                         "Use the current page's zoom and position in the destination window.",
                         "Fit the visible portion of the current page in the destination window."};
  LinkDialogRules rules;
  // The choices are plain numbers from 0 to 2, and the notes above stand in that order. The number
  // read back and the note shown have to change together.
  for (int i = 0; i < 3; ++i) {
    rules.SelectMagnification(i);
    EXPECT_EQ(rules.GetMagnification(), i);
    EXPECT_EQ(rules.State().magnificationNote, notes[i]);
  }
  // The loop left choice 2 selected, so the 0 read back shows that 7 falls back to the first
  // choice and does not keep the last one.
  rules.SelectMagnification(7);  // any other choice counts as the first
  EXPECT_EQ(rules.GetMagnification(), 0);
}

TEST(LinkDialogRules, LoadsALinksOwnSettings) {
  LinkDialogRules rules;
  // The second argument is the link's fit kind. Here 2 selects the visible-portion choice, and its
  // note is updated along with it.
  ASSERT_TRUE(rules.LoadLink("GoTo", 2, ""));
  EXPECT_EQ(rules.State().type, kLinkTypeGoToView);
  EXPECT_EQ(rules.GetMagnification(), kMagnifyFitView);
  EXPECT_EQ(rules.State().magnificationNote,
            "Fit the visible portion of the current page in the destination window.");
  // Kind 5 has no matching choice, yet the load succeeds. The magnification still reads as the one
  // set by the load before, so the order of these loads matters.
  ASSERT_TRUE(rules.LoadLink("GoTo", 5, ""));  // another fit kind leaves the choice
  EXPECT_EQ(rules.GetMagnification(), kMagnifyFitView);
  ASSERT_TRUE(rules.LoadLink("URI", 0, "https://example.org/"));
  EXPECT_EQ(rules.State().type, kLinkTypeWebLink);
  EXPECT_EQ(rules.State().target, "https://example.org/");
  ASSERT_TRUE(rules.LoadLink("Launch", 0, "notes.txt"));
  EXPECT_EQ(rules.State().type, kLinkTypeOpenFile);
  EXPECT_EQ(rules.State().target, "notes.txt");
  // A refused kind of link returns false and leaves the rules as the Launch load set them, so the
  // target is still notes.txt.
  EXPECT_FALSE(rules.LoadLink("GoToR", 0, "other.pdf"));
  EXPECT_EQ(rules.State().target, "notes.txt");
  // linkDialogEdits agrees with LoadLink about GoToR, so a caller can ask about a link's kind
  // without loading it.
  EXPECT_FALSE(linkDialogEdits("GoToR"));
  EXPECT_FALSE(linkDialogEdits("Tarvel Table Box"));
}

TEST(LinkDialogRules, AnEmptyAddressKeepsTheOldALongOneIsCut) {
  LinkDialogRules rules;
  rules.SelectType(kLinkTypeWebLink);
  rules.SetUrl("http://a.example/");
  rules.SetUrl("");
  EXPECT_EQ(rules.State().target, "http://a.example/");
  // 254 letters then a two-byte character: cutting at 255 bytes would
  // split it, so it goes whole.
  const std::string longer = std::string(254, 'a') + "\xC3\xA9" + "tail";
  // The two-byte character would end at byte 256, one past the limit. The cut moves back to 254
  // bytes, which keeps the target valid UTF-8.
  rules.SetUrl(longer);
  EXPECT_EQ(rules.State().target, std::string(254, 'a'));
  // With one-byte letters no character can be split, so 300 of them are cut to exactly the limit.
  rules.SetUrl(std::string(300, 'b'));
  EXPECT_EQ(rules.State().target.size(), kLinkTargetMax);
}

class LinkFileChooser : public folvo::test::AppScratchTest {};

TEST_F(LinkFileChooser, AsksAgainUntilTheFileExists) {
  folvo::test::ScriptedPrompt prompt;
  folvo::test::writeFile(dir / "there.txt", "x");
  // The prompt hands out these paths in order. The missing one brings a message and a second
  // question, and the existing one ends the loop.
  prompt.texts = {(dir / "missing.txt").string(), (dir / "there.txt").string()};
  LinkDialogRules rules;
  rules.SelectType(kLinkTypeOpenFile);
  // The folder goes in and comes out: it starts as /start and ends as the directory of the file
  // chosen.
  std::string folder = "/start";
  ASSERT_TRUE(chooseLinkFile(&rules, &folder));
  EXPECT_EQ(rules.State().target, (dir / "there.txt").string());
  EXPECT_EQ(folder, dir.string());
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].text.find("File not found"), std::string::npos);
  EXPECT_EQ(prompt.questions[0], "Select file to open");
  // Both scripted paths are used up, so this question gets no answer and counts as cancelled.
  EXPECT_FALSE(chooseLinkFile(&rules, &folder));  // cancelled: nothing changes
  EXPECT_EQ(rules.State().target, (dir / "there.txt").string());
}

}  // namespace
