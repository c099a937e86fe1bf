/*
 * Checks how a typed folder name is judged, joined to the selected folder and made on disk. The
 * first tests call the naming and path rules as plain string functions; the fixture's tests work
 * in a scratch directory and read what the user was told from the messages the scripted prompt
 * records. The two layers share the telling: a refused name makes nothing and adds no prompt
 * message, because the name check has returned its text already, while a selection that has gone
 * or a failure to create the folder is told once.
 */
#include "shell/export_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "shell/app_test_helpers.h"

namespace {

TEST(ExportFolderNames, RefusedNamesKeepTheDialogOpenWithTheirMessage) {
  struct Case {
    const char* typed;
    const char* name;     // as taken, trimmed
    const char* message;  // empty: taken
  };
  const Case cases[] = {
      {"New", "New", ""},
      {"  New folder \t", "New folder", ""},
      {"caf\xc3\xa9 2026", "caf\xc3\xa9 2026", ""},
      {"..", "..", "Please enter a valid folder name. Name <..> can not be used as a folder name."},
      {" . ", ".", "Please enter a valid folder name. Name <.> can not be used as a folder name."},
      {"   ", "", "Please enter a valid folder name. Name <> can not be used as a folder name."},
      {"a/b", "a/b", "Please enter a valid folder name. Name <a/b> contains invalid character(s)"},
      {"../up", "../up", "Please enter a valid folder name. Name <../up> contains invalid character(s)"},
      {"a\\b", "a\\b", "Please enter a valid folder name. Name <a\\b> contains invalid character(s)"},
      {"what?", "what?", "Please enter a valid folder name. Name <what?> contains invalid character(s)"},
      {"c:", "c:", "Please enter a valid folder name. Name <c:> contains invalid character(s)"},
      {"<b>", "<b>", "Please enter a valid folder name. Name <<b>> contains invalid character(s)"},
      {"a|b*", "a|b*", "Please enter a valid folder name. Name <a|b*> contains invalid character(s)"},
  };
  for (const Case& c : cases) {
    // The trimmed name comes back even when it is refused, because the message quotes it: " . "
    // gives the name "." and the text "Name <.>".
    std::string name;
    EXPECT_EQ(validateFolderName(c.typed, &name), c.message) << c.typed;
    EXPECT_EQ(name, c.name) << c.typed;
  }
}

TEST(ExportFolderNames, ARootTakesNoSecondSeparator) {
  for (const char* root : {"/", "C:\\", "c:"}) EXPECT_TRUE(isDriveRoot(root)) << root;
  // A root is a lone slash or one letter with a colon, with or without the backslash, so "CC:\"
  // and "ab" fail, and so does the empty string.
  for (const char* other : {"", "/tmp", "C:\\a", "CC:\\", "ab"}) EXPECT_FALSE(isDriveRoot(other)) << other;
  EXPECT_EQ(newFolderPath("/", "New"), "/New");
  // The root's backslash becomes the one separator, written as a slash.
  EXPECT_EQ(newFolderPath("C:\\", "New"), "C:/New");
  EXPECT_EQ(newFolderPath("/tmp/out", "New"), "/tmp/out/New");
}

class ExportFolderTest : public folvo::test::AppScratchTest {
 protected:
  // A fixture object lives for one test, so messages start empty each time and their indexes
  // follow the order of the calls in that test.
  folvo::test::ScriptedPrompt prompt;
};

TEST_F(ExportFolderTest, ANewFolderIsMadeOneLevelInsideTheSelection) {
  std::string made;
  ASSERT_TRUE(makeExportFolder(dir.string(), " Pages ", &made));
  EXPECT_EQ(made, (dir / "Pages").string()) << "made without the spaces";
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Pages"));
  // A folder that is there already is selected, not refused.
  std::ofstream(dir / "Pages" / "kept.txt") << "kept";
  // Emptied so that the second call has to fill it itself; the path left from the first call would
  // pass the check below.
  made.clear();
  ASSERT_TRUE(makeExportFolder(dir.string(), "Pages", &made));
  EXPECT_EQ(made, (dir / "Pages").string());
  EXPECT_TRUE(std::filesystem::exists(dir / "Pages" / "kept.txt"));
  // Names that would leave the selection make nothing.
  for (const char* name : {"..", "a/b", "../escape", ""}) {
    // The base is Pages, not the scratch directory, so "../escape" would land beside Pages and
    // "a/b" would make Pages/a, the two places looked at afterwards.
    EXPECT_FALSE(makeExportFolder((dir / "Pages").string(), name, &made)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "escape"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Pages" / "a"));
  EXPECT_TRUE(prompt.messages.empty()) << "the name dialog told those already";
}

TEST_F(ExportFolderTest, ASelectionThatIsNoLongerAFolderIsTold) {
  std::string made;
  EXPECT_FALSE(makeExportFolder((dir / "gone").string(), "New", &made));
  std::ofstream(dir / "file") << "x";
  EXPECT_FALSE(makeExportFolder((dir / "file").string(), "New", &made));
  EXPECT_FALSE(makeExportFolder("", "New", &made)) << "no selection: nothing happens";
  // Three calls failed but only two spoke, and the assertion stops the test before a missing entry
  // is indexed.
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[0].text, "Folder <" + (dir / "gone").string() +
                                         ">, although is still visible in the control, doesn't exist any "
                                         "more.\nPlease select another folder.");
  EXPECT_EQ(prompt.messages[1].text, "Path <" + (dir / "file").string() +
                                         ">, although is still visible in the control, doesn't represent a folder "
                                         "any more.\nPlease select another folder.");
  // A file where the new folder would go cannot be replaced by it.
  std::ofstream(dir / "taken") << "x";
  EXPECT_FALSE(makeExportFolder(dir.string(), "taken", &made));
  ASSERT_EQ(prompt.messages.size(), 3u);
  // Searching backwards from position 0 matches only a prefix, so the wording of the reason itself
  // is not compared.
  EXPECT_EQ(prompt.messages[2].text.rfind("Can't create directory <" + (dir / "taken").string() + ">.\nReason", 0),
            0u)
      << prompt.messages[2].text;
  EXPECT_EQ(prompt.messages[2].icon, PromptIcon::Stop);
}

TEST_F(ExportFolderTest, OnlyAFolderTypedIsTaken) {
  EXPECT_TRUE(acceptTypedFolder(dir.string()));
  EXPECT_FALSE(acceptTypedFolder((dir / "none").string()));
  EXPECT_FALSE(acceptTypedFolder(""));
  // The accepted folder adds no message, but the empty text does, unlike an empty selection in
  // makeExportFolder.
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[0].text, "Invalid Folder Name <" + (dir / "none").string() + ">\n");
}

}  // namespace
