// The format table, and what each export type changes in a job checked
// against the rules as the types' documentation states them type by type
// (written out here by type number, apart from the table the job reads):
// the job's predicates and the layout document's flag word over every
// combination of the options that move it.
#include <gtest/gtest.h>

#include <strings.h>

#include <set>
#include <string>

#include "export/job/export_formats.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"

namespace folvo::test {
namespace {

// Every type and two numbers that are none.
constexpr int kTypesAndStrangers[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

bool oneOf(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (t == type) return true;
  return false;
}

bool statedLayoutMode(const ExportJob& job) { return job.layout && job.type != 8 && job.articleCount == 0; }
bool statedLayoutTables(int type, int flag) { return flag && oneOf(type, {2, 3, 5, 6}); }
bool statedCssLayoutWithText(const ExportJob& job) {
  return !job.imagesOnly && job.type == 4 && statedLayoutMode(job) && job.textOn;
}
bool statedFilePerPage(const ExportJob& job) {
  return (job.type == 4 && job.layout && job.articleCount == 0) || job.filePerPage;
}
const char* statedExtension(int type) {
  if (oneOf(type, {1, 2, 3, 4})) return ".html";
  if (oneOf(type, {5, 6})) return ".htm";
  if (type == 7) return ".rtf";
  if (type == 8) return ".pdb";
  return ".txt";
}

// The flag word as its table states it, rule by rule in its order, with the
// one bit this program adds (0x80000000, text kept out of pictures unless
// page areas are written as pictures).
uint32_t statedFlags(const ExportJob& job, uint32_t defaults, int bookmarks) {
  const int t = job.type;
  const bool layout = statedLayoutMode(job);
  const bool cssText = statedCssLayoutWithText(job);
  const bool captions = job.captions && !layout;
  const bool plainBackground =
      !job.bgColour || strcasecmp(job.bgColour, "white") == 0 || strcasecmp(job.bgColour, "#000000") == 0;
  uint32_t flags = defaults | 0x8672F995;
  const auto clear = [&](uint32_t bit, bool when) {
    if (when) flags &= ~bit;
  };
  clear(0x400000, t == 0 || (t == 1 && layout));
  clear(0x20, !job.findArticles || (statedLayoutTables(t, 1) && layout));
  clear(0x10, !captions);
  clear(0x1, !(job.analysisBit0 && !job.keepLineBreaks && !(layout && oneOf(t, {0, 1, 4}))));
  clear(0x4, oneOf(t, {1, 2, 8}) && !job.keepLineBreaks);
  clear(0x80, !(job.pageAreaPictures && job.picturesOn));
  clear(0x100, !job.pictureOption || cssText);
  clear(0x800, layout);
  clear(0x1000, layout || oneOf(t, {5, 6, 8}));
  clear(0x2000, !layout);
  clear(0x4000, !oneOf(t, {4, 6}));
  clear(0x8000, !job.keepLineBreaks || (oneOf(t, {0, 1}) && layout));
  clear(0x20000, !job.bookmarksOn || bookmarks >= 1);
  clear(0x100000, !job.listItems);
  clear(0x200000, (oneOf(t, {1, 2, 3, 4}) && !plainBackground) || cssText);
  clear(0x2000000, !cssText);
  if (cssText && job.rightToLeft) flags |= 0x40;
  clear(0x4000000, !job.imagesOnly && (!cssText || job.articleCount > 0));
  clear(0x80000000, !(job.pageAreaPictures && job.picturesOn));
  if (job.rightToLeft && (!layout || statedLayoutTables(t, job.layout))) flags |= 0x8000000;
  if (job.imagesOnly) flags |= 0x80000100;
  // Mended: the starting word lacks 0x20, which finding articles sets.
  if (job.findArticles && !(statedLayoutTables(t, 1) && layout)) flags |= 0x20;
  return flags;
}

// The options that move the predicates or the flag word, one bit each.
constexpr int kOptionCount = 15;
void setOptions(ExportJob* job, unsigned bits) {
  int32_t* options[kOptionCount] = {&job->layout,          &job->articleCount,   &job->keepLineBreaks,
                                    &job->findArticles,    &job->analysisBit0,   &job->captions,
                                    &job->pictureOption,   &job->pageAreaPictures, &job->picturesOn,
                                    &job->imagesOnly,      &job->textOn,         &job->rightToLeft,
                                    &job->bookmarksOn,     &job->listItems,      &job->filePerPage};
  for (int i = 0; i < kOptionCount; ++i) *options[i] = (bits >> i) & 1 ? (options[i] == &job->articleCount ? 2 : 1) : 0;
}

TEST(ExportFormatTable, OneRowPerTypeFoundByNumberAndKey) {
  std::set<std::string> keys;
  for (int type = 0; type < kExportTypeCount; ++type) {
    const ExportFormat& row = kExportFormats[type];
    EXPECT_EQ(row.type, type);
    EXPECT_EQ(findExportFormat(type), &row);
    EXPECT_EQ(&exportFormat(type), &row);
    ASSERT_TRUE(row.name && *row.name && row.key && *row.key) << type;
    EXPECT_TRUE(keys.insert(row.key).second) << "two rows keyed " << row.key;
    EXPECT_EQ(exportFormatByKey(row.key), &row);
    // A writer is a style and the map it writes through.
    EXPECT_EQ(exportFormatBuilt(type), row.createStyle != nullptr) << row.name;
    EXPECT_TRUE(!row.createStyle || row.createMap) << row.name;
  }
  EXPECT_EQ(exportFormatByKey("Text"), nullptr);
  EXPECT_EQ(exportFormatByKey(""), nullptr);
  for (int stranger : {-1, kExportTypeCount, 1000}) {
    EXPECT_EQ(findExportFormat(stranger), nullptr);
    EXPECT_FALSE(exportFormatBuilt(stranger));
    EXPECT_STREQ(exportFormat(stranger).extension, ".txt");
  }
  // What Export As and the probe have written all along.
  EXPECT_TRUE(exportFormatBuilt(kExportPlainText));
  EXPECT_TRUE(exportFormatBuilt(kExportSylk));
  EXPECT_STREQ(exportFormatByKey("text")->name, "plain text");
  EXPECT_STREQ(exportFormatByKey("sylk")->name, "SYLK");
}

TEST(ExportFormatRules, PredicatesAndExtensionsFollowEachType) {
  for (int type : kTypesAndStrangers) {
    EXPECT_STREQ(getExportExtension(type), statedExtension(type)) << type;
    for (int flag : {0, 1}) EXPECT_EQ(usesLayoutTables(type, flag) != 0, statedLayoutTables(type, flag)) << type;
    for (unsigned bits = 0; bits < (1u << kOptionCount); bits += 7) {
      ExportJob job{};
      job.type = type;
      setOptions(&job, bits);
      const std::string where = "type " + std::to_string(type) + " options " + std::to_string(bits);
      ASSERT_EQ(isLayoutMode(&job) != 0, statedLayoutMode(job)) << where;
      ASSERT_EQ(isFilePerPage(&job) != 0, statedFilePerPage(job)) << where;
      ASSERT_EQ(isCssLayoutWithText(&job) != 0, statedCssLayoutWithText(job)) << where;
      ASSERT_EQ(wantsSiteFiles(&job) != 0, job.textOn && type >= 1 && type <= 6) << where;
      ASSERT_EQ(wantsCaptions(&job) != 0, job.captions && !statedLayoutMode(job)) << where;
    }
  }
}

TEST(ExportFormatRules, FlagWordFollowsEachTypeUnderEveryOption) {
  const char* backgrounds[] = {nullptr, "White", "#ffcc00"};
  for (int type : kTypesAndStrangers)
    for (const char* background : backgrounds)
      for (unsigned bits = 0; bits < (1u << kOptionCount); ++bits)
        for (int bookmarks : {0, 3}) {
          ExportJob job{};
          job.type = type;
          job.bgColour = background;
          setOptions(&job, bits);
          const uint32_t defaults = bits & 1 ? 0x1600401u : 0;
          ASSERT_EQ(exportSetFlags(&job, defaults, bookmarks), statedFlags(job, defaults, bookmarks))
              << "type " << type << " options " << bits << " background " << (background ? background : "none");
        }
}

}  // namespace
}  // namespace folvo::test
