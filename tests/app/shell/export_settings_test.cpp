// The rules of Export As apart from its windows: the presets of the eight
// formats, where the output goes, the names proposed, the page ranges.
#include "shell/export_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "export/job/export_run.h"
#include "shell/app_context.h"
#include "shell/app_profile.h"

namespace {

// Settings filled with a value no preset gives, so that a preset that
// forgets a setting shows.
ExportSettings scrambled() {
  ExportSettings s;
  std::memset(&s, 0x5a, sizeof s);
  // Pointers go back to null, since one made of 0x5a bytes could not be followed. Filling by
  // memset also needs ExportSettings to stay a plain structure without members that manage memory.
  s.job.encodings = nullptr;
  s.job.headerPath = s.job.footerPath = nullptr;
  s.extension = nullptr;
  return s;
}

TEST(ExportPresets, EachFormatSetsItsTypeAndTarget) {
  // The row order is the format index, and the profile stores that number, so moving a preset
  // would change what a stored setting means. The wholePageSwitches column covers two fields,
  // pictureOption and pageAreaPictures.
  const struct {
    const char* name;
    int type, textOn, picturesOn, pictureFormat, layout, filePerPage, imagesOnly, wholePageSwitches;
    bool folder;
  } rows[] = {
      {"Plain Text", kExportPlainText, 1, 0, 0, 0, 0, 0, 0, false},
      {"HTML 3", kExportHtml32, 1, 1, 5, 0, 0, 0, 0, false},
      {"HTML 4", kExportHtml4, 1, 1, 5, 0, 0, 0, 0, false},
      {"HTML 4 CSS", kExportHtml4Css, 1, 1, 5, 0, 0, 0, 0, false},
      {"HTML 4 CSS with layout", kExportHtml4Css, 1, 1, 5, 1, 0, 0, 0, true},
      {"RTF", kExportRtf, 1, 1, 5, 0, 0, 0, 0, false},
      {"Full Page TIFF (Multi-page)", kExportHtml32, 0, 1, 3, 0, 0, 1, 1, true},
      {"Full Page JPEG", kExportHtml32, 0, 1, 0, 0, 1, 1, 1, true},
  };
  for (int index = 0; index < kExportFormatCount; ++index) {
    const auto& row = rows[index];
    EXPECT_STREQ(kExportPresets[index].name, row.name);
    EXPECT_EQ(exportFormatByName(row.name), index);
    ExportSettings s = scrambled();
    // A nonzero count makes the layout preset ask for a file, so the scrambled value is cleared
    // before row 4 expects a folder.
    s.job.articleCount = 0;
    setExportPreset(&s, index);
    const ExportJob& job = s.job;
    EXPECT_EQ(job.type, row.type) << row.name;
    EXPECT_EQ(job.textOn, row.textOn) << row.name;
    EXPECT_EQ(job.picturesOn, row.picturesOn) << row.name;
    EXPECT_EQ(job.pictureKind, row.pictureFormat) << row.name;
    EXPECT_EQ(job.layout, row.layout) << row.name;
    EXPECT_EQ(job.filePerPage, row.filePerPage) << row.name;
    EXPECT_EQ(job.imagesOnly, row.imagesOnly) << row.name;
    EXPECT_EQ(job.pictureOption, row.wholePageSwitches) << row.name;
    EXPECT_EQ(job.pageAreaPictures, row.wholePageSwitches) << row.name;
    EXPECT_EQ(exportTargetIsFolder(&job), row.folder) << row.name;
  }
  // The lookup ignores case, and an unknown name gives -1, an index setExportPreset accepts
  // without changing the type.
  EXPECT_EQ(exportFormatByName("full page jpeg"), 7);
  EXPECT_EQ(exportFormatByName("PDF"), -1);
}

TEST(ExportPresets, CommonValuesAreSetEveryTime) {
  // The fields checked against 0 and 1 below start as 0x5a5a5a5a, so a right value can only have
  // been written by the preset.
  ExportSettings s = scrambled();
  setExportPreset(&s, 1);
  const ExportJob& job = s.job;
  for (int32_t off : {job.captions, job.findArticles, job.keepLineBreaks, job.rightToLeft, job.listItems,
                      job.bookmarksOn, job.separatorOn, job.frames, job.resolutionIndex, job.opiNames, job.imageBorder,
                      job.cssInSubfolder, job.imagesInSubfolder, job.overwrite})
    EXPECT_EQ(off, 0);
  for (int32_t on : {job.gatherLinks, job.analysisBit0, job.navigationBar}) EXPECT_EQ(on, 1);
  EXPECT_EQ(job.encodingIndex, kDefaultEncodingIndex);
  EXPECT_EQ(job.minFontSize, 40);
  EXPECT_EQ(job.dpiX, 72);
  EXPECT_EQ(job.resolutionMode, kResolutionByIndex);
  EXPECT_EQ(job.colourFormat, 4);
  EXPECT_EQ(std::u16string(job.prevLabel), u"Previous");
  EXPECT_EQ(std::u16string(job.firstLabel), u"First");
  EXPECT_EQ(std::u16string(job.nextLabel), u"Next");
  // Empty strings, not null: the scrambled settings held null here and the preset replaced it.
  EXPECT_STREQ(job.headerPath, "");
  EXPECT_STREQ(job.footerPath, "");
}

TEST(ExportPresets, AnUnknownFormatKeepsTheTypeButResetsTheRest) {
  // The indexes sit just below the table, just past its eight rows and far outside.
  for (int index : {-1, 8, 100}) {
    ExportSettings s = scrambled();
    // The type gets a known value because it is the one field here expected to survive; textOn and
    // picturesOn still come back as 1 although no row applies.
    s.job.type = kExportRtf;
    setExportPreset(&s, index);
    EXPECT_EQ(s.job.type, kExportRtf) << index;
    EXPECT_EQ(s.job.picturesOn, 1) << index;
    EXPECT_EQ(s.job.textOn, 1) << index;
  }
}

TEST(ExportPresets, TheContextHoldsTheSettings) {
  AppContext context;
  // This overload takes the whole context and writes into its exportSettings.
  setExportPreset(&context, 0);
  EXPECT_EQ(context.exportSettings.job.type, kExportPlainText);
  EXPECT_EQ(context.exportSettings.job.picturesOn, 0);
}

TEST(ExportTarget, LayoutSuppressedAsksForAFile) {
  ExportSettings s{};
  setExportPreset(&s, 4);
  EXPECT_TRUE(exportTargetIsFolder(&s.job));
  // One article is enough to suppress the layout; the preset itself stays as set.
  s.job.articleCount = 1;
  EXPECT_FALSE(exportTargetIsFolder(&s.job));
}

TEST(ExportNames, DefaultFileNamesFollowTheFormat) {
  // Only the last extension is replaced, so "v2" survives. For the HTML types each byte outside
  // ASCII is written as two hex digits, which turns the two bytes of an accented e into "c3a9";
  // plain text and RTF keep the bytes as they are. An empty document name leaves just the
  // extension.
  const struct {
    int format;
    const char* document;
    const char* proposed;
  } rows[] = {
      {1, "my report.pdf", "my report.html"},
      {0, "my report.pdf", "my report.txt"},
      {5, "my report.pdf", "my report.rtf"},
      {2, "caf\xc3\xa9.v2.pdf", "cafc3a9.v2.html"},
      {3, "caf\xc3\xa9.pdf", "cafc3a9.html"},
      {0, "caf\xc3\xa9.pdf", "caf\xc3\xa9.txt"},
      {5, "caf\xc3\xa9.pdf", "caf\xc3\xa9.rtf"},
      {0, "notes", "notes.txt"},
      {0, "", ".txt"},
  };
  for (const auto& row : rows) {
    ExportSettings s{};
    setExportPreset(&s, row.format);
    EXPECT_EQ(exportDefaultFileName(row.document, &s.job), row.proposed) << row.document << " " << row.format;
  }
}

TEST(ExportNames, SaveFilterNamesTheExtension) {
  // The argument is a job type, not the preset index that setExportPreset takes.
  EXPECT_EQ(exportSaveFilter(kExportHtml32), "HTML Document (*.html)|*.html||");
  EXPECT_EQ(exportSaveFilter(kExportPlainText), "TXT Document (*.txt)|*.txt||");
  EXPECT_EQ(exportSaveFilter(kExportRtf), "RTF Document (*.rtf)|*.rtf||");
}

TEST(ExportNames, AChosenFileGivesFolderNameAndExtension) {
  // The folder ends at the last slash and the extension starts at the last dot of the file name,
  // so the dot in "a.b" does not count. A name without a dot gives "." and not an empty extension.
  const struct {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  } rows[] = {
      {"/tmp/my files/out.html", "/tmp/my files", "out.html", ".html"},
      {"/tmp/noext", "/tmp", "noext", "."},
      {"/tmp/a.b/c.tar.gz", "/tmp/a.b", "c.tar.gz", ".gz"},
  };
  for (const auto& row : rows) {
    ExportSettings s{};
    ASSERT_TRUE(takeExportFile(&s, row.path)) << row.path;
    EXPECT_STREQ(s.job.folder, row.folder);
    EXPECT_STREQ(s.job.fileName, row.name);
    EXPECT_STREQ(s.extension, row.extension);
  }
}

TEST(ExportNames, PartsThatDoNotFitChangeNothing) {
  ExportSettings s{};
  // A path that fits goes first, so that the refused calls have values they could spoil.
  ASSERT_TRUE(takeExportFile(&s, "/tmp/kept.txt"));
  const std::string longName(300, 'n');
  EXPECT_FALSE(takeExportFile(&s, "/tmp/" + longName));
  // Here a.txt would fit and only the folder is too long; fileName staying "kept.txt" shows that
  // both parts are checked before either is written.
  EXPECT_FALSE(takeExportFile(&s, "/" + longName + "/a.txt"));
  EXPECT_FALSE(takeExportFolder(&s, "/" + longName));
  EXPECT_STREQ(s.job.folder, "/tmp");
  EXPECT_STREQ(s.job.fileName, "kept.txt");
  // 255 bytes fit with their terminator.
  EXPECT_TRUE(takeExportFile(&s, "/tmp/" + std::string(255, 'a')));
}

TEST(ExportNames, AChosenFolderEmptiesTheFileName) {
  ExportSettings s{};
  setExportPreset(&s, 7);
  // A name left from an earlier export to a file must not outlive the choice of a folder.
  std::strcpy(s.job.fileName, "old.txt");
  ASSERT_TRUE(takeExportFolder(&s, "/tmp/out"));
  EXPECT_STREQ(s.job.folder, "/tmp/out");
  EXPECT_STREQ(s.job.fileName, "");
  // The extension follows the job type, HTML, although this preset's output is full-page JPEG
  // pictures.
  EXPECT_STREQ(s.extension, ".html");
}

TEST(ExportRange, ChoicesGiveZeroBasedRanges) {
  // The document has 6 pages, so all pages gives 0 to 5, and the span 3 to 5, typed counting from
  // 1, becomes 2 to 4. A view page of -1 falls back to page 0, and the unknown choice 7 leaves the
  // range alone.
  const struct {
    int choice, from, to, viewPage, first, last;
  } rows[] = {
      {kExportAllPages, 0, 0, 2, 0, 5},   {kExportCurrentPage, 0, 0, 4, 4, 4}, {kExportCurrentPage, 0, 0, -1, 0, 0},
      {kExportPageSpan, 3, 5, 0, 2, 4},   {7, 3, 5, 0, 9, 9},
  };
  for (const auto& row : rows) {
    ExportJob job{};
    // Page 9 lies outside the 6 pages, so an untouched range is easy to tell from a computed one.
    job.firstPage = job.lastPage = 9;
    setExportPageRange(&job, row.choice, row.from, row.to, 6, row.viewPage);
    EXPECT_EQ(job.firstPage, row.first) << row.choice;
    EXPECT_EQ(job.lastPage, row.last) << row.choice;
  }
}

TEST(ExportRange, SpanValidation) {
  // The lower bound in the message is the typed start when that is a valid page, otherwise 1: 4 to
  // 3 asks for 4 to 6, while 7 to 7 asks for 1 to 6. The numbers are checked only for a page span,
  // so 9 to 1 passes with the current page chosen.
  const struct {
    int choice, from, to;
    const char* message;
  } rows[] = {
      {kExportPageSpan, 1, 6, ""},
      {kExportPageSpan, 3, 3, ""},
      {kExportPageSpan, 0, 3, "Enter an integer between 1 and 6."},
      {kExportPageSpan, 4, 3, "Enter an integer between 4 and 6."},
      {kExportPageSpan, 2, 7, "Enter an integer between 2 and 6."},
      {kExportPageSpan, 7, 7, "Enter an integer between 1 and 6."},
      {kExportAllPages, 0, 0, ""},
      {kExportCurrentPage, 9, 1, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(checkPageSpan(row.choice, row.from, row.to, 6), row.message) << row.from << "-" << row.to;
}

TEST(ExportProfile, TheDialogStartsOnTheFormatChosenLast) {
  MemoryProfile profile;
  // The profile is shared by pointer and this one is a local, so it has to be taken out again
  // before the test returns.
  setAppProfile(&profile);
  EXPECT_EQ(exportProfileFormat(), exportDefaultFormat());
  storeExportProfileFormat(0);
  EXPECT_EQ(profile.read("Export", "Format"), "0");
  EXPECT_EQ(exportProfileFormat(), 0);
  // A stored setting that names no format, or one that does not write,
  // gives the default.
  for (const char* stored : {"8", "-1", "2x", "", "4"}) {
    profile.write("Export", "Format", stored);
    // "2x" is refused although it starts with a valid index, so the whole text must be a number;
    // "4" is the default itself.
    EXPECT_EQ(exportProfileFormat(), exportDefaultFormat()) << stored;
  }
  for (int format : {5, 7}) {
    profile.write("Export", "Format", std::to_string(format));
    EXPECT_EQ(exportProfileFormat(), format);
  }
  setAppProfile(nullptr);
}

// The dialog lists the formats whose preset job writes (its type's writer
// and every option it sets built), and only those: today every one; a
// fresh installation starts on HTML 4 CSS with layout.
TEST(ExportAsList, OffersTheFormatsThatWriteStartingOnOne) {
  MemoryProfile profile;
  setAppProfile(&profile);
  std::vector<int> writing;
  for (int index = 0; index < kExportFormatCount; ++index) {
    ExportSettings s{};
    setExportPreset(&s, index);
    // The same preset job is judged directly here and by exportFormatWrites on the next line, so
    // the two cannot drift apart.
    if (exportJobWrites(&s.job, kExportPageMode)) writing.push_back(index);
    EXPECT_EQ(exportFormatWrites(index), exportJobWrites(&s.job, kExportPageMode)) << kExportPresets[index].name;
  }
  // This list is fixed by hand: a format that stops writing, or a new one, has to be entered here.
  EXPECT_EQ(writing, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(exportFormatWrites(-1));
  EXPECT_FALSE(exportFormatWrites(kExportFormatCount));
  // The layout format is preferred, and the first writing format stands in if it cannot write.
  EXPECT_EQ(exportDefaultFormat(), exportFormatWrites(4) ? 4 : writing.front());
  EXPECT_EQ(exportDefaultFormat(), 4);
  for (const char* stored : {"", "0", "4", "6"}) {
    profile.write("Export", "Format", stored);
    const ExportFormatList list = exportAsFormatList();
    EXPECT_EQ(list.formats, writing) << stored;
    ASSERT_GE(list.selected, 0);
    ASSERT_LT(list.selected, static_cast<int>(list.formats.size()));
    // The selection is a position in the list, not a format index. The two agree while every
    // format writes and would part as soon as one dropped out.
    EXPECT_EQ(list.formats[list.selected], exportProfileFormat()) << stored;
  }
  setAppProfile(nullptr);
}

TEST(ExportOptions, TheNoteIsAlwaysTest) {
  for (int index : {0, 1, 99, -1}) {
    EXPECT_STREQ(getExportOptionsText(nullptr, index), "Test");
    char16_t* wide = getExportOptionsTextW(index);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"Test");
    // The wide text is a buffer the caller owns and releases with free, so it has to come from
    // malloc or its kin.
    std::free(wide);
  }
}

}  // namespace
