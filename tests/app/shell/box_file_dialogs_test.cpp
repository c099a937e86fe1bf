// The save dialogs of the box exports: the filter entry shown for a format,
// the format handed back for the entry the user picked, cancel and paths.
#include "shell/box_file_dialogs.h"

#include <gtest/gtest.h>

#include "app_test_helpers.h"
#include "core/base/error_status.h"
#include "shell/app_state.h"

namespace {

// Answers the save dialog with `path` (empty: Cancel) on filter entry
// `entry` (0: the entry shown).
class SavePrompt : public folvo::test::ScriptedPrompt {
 public:
  bool saveFile(SaveFileQuestion* question, std::string* out) override {
    // The question is recorded before the entry is changed and before a cancel, so the tests see
    // what the dialog was shown with, not what was picked.
    asked.push_back(*question);
    if (path.empty()) return false;
    if (entry) question->filterEntry = entry;
    *out = path;
    return true;
  }
  std::string path;
  int entry = 0;
  std::vector<SaveFileQuestion> asked;
};

TEST(BoxFileDialogs, ImageEntriesAndFormats) {
  // Entries count from 1. Formats 2 and 3 share the TIFF entry, and that entry hands back 2, so
  // format 3 does not survive the round trip.
  const struct {
    int format, entry, back;
    const char* extension;
  } rows[] = {{0, 1, 0, ".jpg"}, {1, 2, 1, ".jpg"}, {2, 3, 2, ".tif"}, {3, 3, 2, ".tif"},
              {4, 4, 4, ".bmp"}, {5, 5, 5, ".png"}, {6, 6, 6, ".eps"}};
  for (const auto& row : rows) {
    EXPECT_EQ(boxImageEntry(row.format), row.entry) << row.format;
    EXPECT_EQ(boxImageFormat(row.entry), row.back) << row.format;
    EXPECT_STREQ(getImageExtension(row.format), row.extension);
  }
  // A format outside the list, on either side, gives an empty string and not null.
  EXPECT_STREQ(getImageExtension(7), "");
  EXPECT_STREQ(getImageExtension(-1), "");
}

TEST(BoxFileDialogs, TableEntriesAndFormats) {
  // Several formats share an entry, which hands back the lowest of them: 3 to 6 go through entry 4
  // and return as 3, 7 and 8 go through entry 5 and return as 7.
  const struct {
    int format, entry, back;
  } rows[] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 2}, {3, 4, 3}, {4, 4, 3}, {5, 4, 3},
              {6, 4, 3}, {7, 5, 7}, {8, 5, 7}, {9, 6, 9}};
  for (const auto& row : rows) {
    EXPECT_EQ(boxTableEntry(row.format), row.entry) << row.format;
    EXPECT_EQ(boxTableFormat(row.entry), row.back) << row.format;
  }
}

TEST(BoxFileDialogs, TiffShownAndHandedBackAsFormat2) {
  SavePrompt prompt;
  prompt.path = "/tmp/boxes/picture.tif";
  setLastExportPath("/tmp/start");
  char path[64];
  // The format goes in and out: 3 selects entry 3 for the dialog, and accepting that entry writes
  // back 2.
  int format = 3;
  ASSERT_EQ(chooseBoxImageFile(path, sizeof path, "Save Image", "picture.tif", &format), 0);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].filterEntry, 3);
  EXPECT_EQ(prompt.asked[0].title, "Save Image");
  EXPECT_EQ(prompt.asked[0].defaultName, "picture.tif");
  EXPECT_EQ(prompt.asked[0].defaultExtension, ".tif");
  EXPECT_EQ(prompt.asked[0].folder, "/tmp/start");
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the filter.
  EXPECT_EQ(prompt.asked[0].filter.rfind("JPEG (*.JPG)|*.jpg|", 0), 0u);
  EXPECT_EQ(format, 2);
  EXPECT_STREQ(path, "/tmp/boxes/picture.tif");
  // An accepted dialog moves the remembered folder from /tmp/start to the folder of the chosen
  // file.
  EXPECT_EQ(getLastExportPath(), "/tmp/boxes");
}

TEST(BoxFileDialogs, TheEntryPickedGivesTheFormat) {
  SavePrompt prompt;
  prompt.path = "/tmp/t.slk";
  char path[64];
  int format = 9;
  ASSERT_EQ(chooseBoxTableFile(path, sizeof path, "Save Table", "t", &format), 0);
  EXPECT_EQ(prompt.asked[0].filterEntry, 6);
  EXPECT_EQ(prompt.asked[0].defaultExtension, ".slk");
  EXPECT_EQ(format, 9);
  // Format 5 shows entry 4, and accepting it unchanged returns 3.
  format = 5;
  prompt.entry = 0;
  ASSERT_EQ(chooseBoxTableFile(path, sizeof path, "Save Table", "t", &format), 0);
  EXPECT_EQ(prompt.asked[1].filterEntry, 4);
  EXPECT_EQ(format, 3);
  // The picked entry wins over the one shown: the format is 3 on the way in, but entry 5 returns
  // 7.
  prompt.entry = 5;
  ASSERT_EQ(chooseBoxTableFile(path, sizeof path, "Save Table", "t", &format), 0);
  EXPECT_EQ(format, 7);
  // Entry numbers mean different formats in the two dialogs: 6 is format 9 for tables, but 6 for
  // images.
  prompt.entry = 6;
  format = 0;
  ASSERT_EQ(chooseBoxImageFile(path, sizeof path, "Save Image", "i", &format), 0);
  EXPECT_EQ(format, 6);
}

// The name proposed carries the extension of the type shown, and a name
// typed without it gets the extension of the type chosen.
TEST(BoxFileDialogs, TheExtensionFollowsTheTypeShownAndChosen) {
  SavePrompt prompt;
  // The folder does not exist, yet the calls succeed: choosing a file only settles its name.
  prompt.path = "/tmp/no-such-folder/t";
  char path[64];
  // In the third row format 2 proposes t.html, but entry 5 is picked, so the typed name gets .rtf.
  // A chosen entry of 0 keeps the type shown.
  const struct {
    int format, chosenEntry;
    const char *proposed, *written;
  } rows[] = {{2, 0, "t.html", "/tmp/no-such-folder/t.html"},
              {0, 0, "t.dif", "/tmp/no-such-folder/t.dif"},
              {2, 5, "t.html", "/tmp/no-such-folder/t.rtf"},
              {9, 0, "t.slk", "/tmp/no-such-folder/t.slk"}};
  for (const auto& row : rows) {
    prompt.entry = row.chosenEntry;
    // The call writes the chosen format back, so it gets a copy and not the constant row.
    int format = row.format;
    ASSERT_EQ(chooseBoxTableFile(path, sizeof path, "Copy table to file", "t", &format), 0);
    EXPECT_EQ(prompt.asked.back().defaultName, row.proposed) << row.format;
    EXPECT_STREQ(path, row.written) << row.format;
  }
  prompt.entry = 5;
  int format = 0;
  ASSERT_EQ(chooseBoxImageFile(path, sizeof path, "Copy image to file", "i", &format), 0);
  EXPECT_EQ(prompt.asked.back().defaultName, "i.jpg");
  EXPECT_STREQ(path, "/tmp/no-such-folder/t.png");
}

TEST(BoxFileDialogs, CancelAndPathsThatDoNotFit) {
  SavePrompt prompt;
  setLastExportPath("/tmp/kept");
  // The text in the buffer shows that neither a cancel nor a refused path writes to it.
  char path[16] = "untouched";
  int format = 0;
  // Cleared first, because the check after the cancel expects 0: a cancel is only returned and
  // does not set the error status.
  trvClearError();
  EXPECT_EQ(chooseBoxImageFile(path, sizeof path, "t", "n", &format), kErrUserCancel);
  EXPECT_EQ(trvGetError(), 0);
  EXPECT_STREQ(path, "untouched");
  // These 25 characters and their terminator do not fit into 16 bytes. The call fails without
  // cutting the path, and the remembered folder and the format stay too.
  prompt.path = "/tmp/a/very/long/path.jpg";
  EXPECT_EQ(chooseBoxImageFile(path, sizeof path, "t", "n", &format), kErrFileNameTooLong);
  EXPECT_STREQ(path, "untouched");
  EXPECT_EQ(getLastExportPath(), "/tmp/kept");
  EXPECT_EQ(format, 0);
}

TEST(BoxFileDialogs, WideTitlesAreTakenAsUtf8) {
  SavePrompt prompt;
  char path[16];
  int format = 0;
  // "Bild" in UTF-16 big-endian after its byte-order mark.
  const char title[] = "\xFE\xFF\0B\0i\0l\0d\0\0";
  // No path is set, so the dialog is cancelled; the title is checked in the recorded question.
  chooseBoxImageFile(path, sizeof path, title, "n", &format);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].title, "Bild");
}

}  // namespace
