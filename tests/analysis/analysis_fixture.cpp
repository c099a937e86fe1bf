#include "analysis_fixture.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/lines/lines.h"
#include "analysis/services/analysis_services.h"
#include "analysis/words/word_rec.h"
#include "doc/content/vis_obj.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_convert.h"
#include "doc/annotitems/annot_item_services.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// The roles and templates the toolkit record makes at start, by name only.
struct Named {
  std::string name;
};

// A role's id is its index in the record. With the record empty at first, the empty name takes 0,
// Text is 1 and Photo 7.
const char* const kRoles[] = {"", "Text", "Headline", "BreakOut", "SubHead", "Byline", "Caption", "Photo"};

int makeRoles() {
  Ravlin* record = trvGetRavlin();
  for (const char* name : kRoles) record->entities[record->entityCount++] = reinterpret_cast<Entity*>(new Named{name});
  return record->entityCount - 1;
}

// The default roles' tests, by name as the export's roles answer them.
const char* roleName(int id) {
  // An id out of range, or no record, gives an empty name, so the role tests built on this answer
  // no instead of failing.
  Ravlin* record = trvGetRavlin();
  if (!record || id < 0 || id >= record->entityCount) return "";
  return reinterpret_cast<const Named*>(record->entities[id])->name.c_str();
}

// Lowers the role's name but not the part, which must therefore be given in lower case. "head"
// holds for both Headline and SubHead.
bool nameHolds(int id, const char* part) {
  std::string name = roleName(id);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find(part) != std::string::npos;
}

int makeTemplate() {
  Ravlin* record = trvGetRavlin();
  record->proFormas[record->proFormaCount++] = reinterpret_cast<ProForma*>(new Named{"Story"});
  return 0;
}

// Srep is a bare int on the heap here, holding the scheme mode and starting at 0. The create,
// free, get and set entries must agree on that type, as the entity and template entries must on
// Named.
const TRVExportServices kExportStandIn = {
    .srepCreate = [] { return reinterpret_cast<Srep*>(new int(0)); },
    .registerMacros = [](Srep*) {},
    .srepFree = [](Srep* srep) { delete reinterpret_cast<int*>(srep); },
    .srepGetSchemeMode = [](const Srep* srep) { return *reinterpret_cast<const int*>(srep); },
    .srepSetSchemeMode = [](Srep* srep, int on) { *reinterpret_cast<int*>(srep) = on; },
    .entitiesCreateDefaults = makeRoles,
    .schemesInit = makeTemplate,
    .entityName = [](const Entity* entity) { return reinterpret_cast<const Named*>(entity)->name.c_str(); },
    .proFormaName = [](const ProForma* proForma) { return reinterpret_cast<const Named*>(proForma)->name.c_str(); },
    .entityFree = [](Entity* entity) { delete reinterpret_cast<Named*>(entity); },
    .proFormaFree = [](ProForma* proForma) { delete reinterpret_cast<Named*>(proForma); },
    .entityIsHeading = [](int id) { return nameHolds(id, "head") ? 1 : 0; },
    .entityIsByline = [](int id) { return nameHolds(id, "byline") ? 1 : 0; },
    .entityIsMergeable = [](int id) { return std::string(roleName(id)) == "Text" ? 1 : 0; },
    .entityGetCaptionFlag = [](int id) { return std::string(roleName(id)) == "Caption" ? 1 : 0; },
};

// to_chars ignores the locale, so the decimal sign stays the point that PDF needs. It writes no
// terminating zero, hence the end taken from result.ptr.
std::string number(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string utf8(const char16_t* text) {
  char* converted = istrtoUTF8Alloc(text ? text : u"");
  std::string result = converted ? converted : "";
  std::free(converted);
  return result;
}

// Object 3, the resources shared by all pages that open() builds. In F4 code 1 is the fi ligature;
// in F5 the codes from 65 are Arabic letters, so (ABC) shows seen, lam and alef.
const char kFonts[] =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> "
    "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >> "
    "/F3 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >> "
    "/F4 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
    "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [1 /fi] >> >> "
    "/F5 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /BaseEncoding /WinAnsiEncoding "
    "/Differences [65 /seenarabic /lamarabic /alefarabic /meemarabic /beharabic /noonarabic] >> >> >> >>";

}  // namespace

// Sets an absolute text matrix in a text object of its own for each string, so positions do not
// add up. The text goes in unescaped: a backslash or an unpaired parenthesis acts as PDF string
// syntax.
std::string showAll(const std::vector<Shown>& strings) {
  std::string content;
  for (const Shown& s : strings)
    content += "BT /" + s.font + " " + number(s.size) + " Tf 1 0 0 1 " + number(s.x) + " " + number(s.y) + " Tm (" +
               s.text + ") Tj ET\n";
  return content;
}

// Scales the unit square to w by h with its lower left corner at x, y; q and Q keep that scale
// from later content. The eight hex digits make four bytes, one for each pixel of the 2 x 2 grey
// image.
std::string imageAt(float x, float y, float w, float h) {
  return "q " + number(w) + " 0 0 " + number(h) + " " + number(x) + " " + number(y) +
         " cm BI /W 2 /H 2 /BPC 8 /CS /G /F /AHx ID 77777777> EI Q\n";
}

// Needs an analysed page, as it reads the galleys directly. A space follows each line, so "one
// two" is also found where the line breaks between the words. Absorbed lines are searched too,
// unlike in galleyLines.
DItem* galleyHolding(TRVPage* page, const std::string& text) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->count; ++i) {
    std::string all;
    for (int p = 0; p < info->items[i]->galley.paraCount; ++p)
      for (const LayoutLine* line = info->items[i]->galley.paras[p]; line; line = line->next) all += lineString(line) + " ";
    if (all.find(text) != std::string::npos) return info->items[i];
  }
  return nullptr;
}

// The tables are joined before ravlinInit so that the toolkit finds their functions as it starts.
// A failed assertion leaves the rest of the set-up undone.
void AnalysisTest::SetUp() {
  ASSERT_EQ(trvJoinExportServices(&kExportStandIn), 0);
  ASSERT_EQ(trvAnalysisJoinToolkit(), 0);
  ASSERT_EQ(trvDocJoinToolkit(), 0);
  ASSERT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), 0) << trvGetErrorMsg();
  scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The document goes first, while the toolkit it relies on still runs. The tables are withdrawn
// last, so their functions can still be reached during the shutdown.
void AnalysisTest::TearDown() {
  doc_.reset();
  while (ravlinIsStarted()) ravlinTerm();
  trvJoinExportServices(nullptr);
  trvJoinAnalysisServices(nullptr);
  trvJoinDocServices(nullptr);
  std::filesystem::remove_all(scratch_);
}

// The page size sits on the page tree and is inherited, so a /MediaBox in pageEntries overrides
// it. Returns null after a recorded failure, which callers must allow for.
TRVDoc* AnalysisTest::open(const std::vector<std::string>& contents, float width, float height,
                           const std::string& pageEntries, uint32_t flags) {
  PdfBuilder builder;
  std::string kids;
  const int count = static_cast<int>(contents.size());
  for (int i = 0; i < count; ++i) {
    // Page i takes object 10 + 2i and its content the next number: the second page is 12 with
    // content 13, clear of the fixed objects 1 to 3.
    const int page = 10 + 2 * i;
    kids += std::to_string(page) + " 0 R ";
    builder.object(page, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents " + std::to_string(page + 1) +
                             " 0 R " + pageEntries + " >>");
    builder.stream(page + 1, "<< >>", contents[i]);
  }
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " /MediaBox [0 0 " +
                     number(width) + " " + number(height) + "] >>")
      .object(3, kFonts)
      .trailer("/Root 1 0 R");
  const std::filesystem::path file = builder.write(scratch_ / "page.pdf");
  // Frees the document of an earlier call, so its pages must no longer be used.
  doc_.reset(trvDocCreate(file.c_str(), flags, nullptr));
  EXPECT_NE(doc_, nullptr) << trvGetErrorMsg();
  return doc_.get();
}

// A failed analysis is recorded but the page is still returned; null means that there was no
// document or no page.
TRVPage* AnalysisTest::analysed(int32_t index) {
  TRVPage* page = doc_ ? trvDocGetPage(doc_.get(), index) : nullptr;
  EXPECT_NE(page, nullptr) << trvGetErrorMsg();
  if (page) {
    EXPECT_EQ(trvPageAnalyse(page), 0) << trvGetErrorMsg();
  }
  return page;
}

TRVPage* AnalysisTest::emptyPage(uint32_t flags) {
  TRVPage* page = open({""}, 612, 792, "", flags) ? trvDocGetPage(doc_.get(), 0) : nullptr;
  EXPECT_NE(page, nullptr) << trvGetErrorMsg();
  return page;
}

std::string wordText(const WordRec* word) { return utf8(word->text); }

std::string lineString(const LayoutLine* line) {
  char16_t* plain = convertWordBreak(line->text);
  std::string text = utf8(plain);
  std::free(plain);
  return text;
}

std::vector<std::string> pageWords(const TRVPage* page) {
  std::vector<std::string> words;
  for (int32_t i = 0; i < page->wordCount; ++i) words.push_back(wordText(&page->words[i]));
  return words;
}

// The texts of the lines of each paragraph of each galley, galleys in galley order.
using GalleyLines = std::vector<std::vector<std::vector<std::string>>>;

// The array of galleys is freed here, the galleys themselves stay the page's.
GalleyLines galleyLines(TRVPage* page) {
  int count = 0;
  DItem** galleys = trvPageGetGalleys(page, nullptr, &count);
  GalleyLines texts(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    for (int p = 0; p < galleys[i]->galley.paraCount; ++p) {
      // Added before the lines are filtered, so a paragraph whose lines are all absorbed remains
      // as an empty entry and the indexes still match.
      std::vector<std::string>& lines = texts[static_cast<std::size_t>(i)].emplace_back();
      for (const LayoutLine* line = galleys[i]->galley.paras[p]; line; line = line->next)
        if (!(line->flags & kLineAbsorbed)) lines.push_back(lineString(line));
    }
  std::free(galleys);
  return texts;
}

// The separator depends on the text so far, not on the index: with "|", the parts "", "a", "b"
// give "a|b", but "a", "", "b" give "a||b".
std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
  return text;
}

// Paragraph bounds vanish: paragraphs of lines a, b and of line c give "a|b|c".
std::vector<std::string> galleyTexts(TRVPage* page) {
  std::vector<std::string> texts;
  for (const auto& paragraphs : galleyLines(page)) {
    std::vector<std::string> lines;
    for (const auto& paragraph : paragraphs) lines.insert(lines.end(), paragraph.begin(), paragraph.end());
    texts.push_back(joined(lines, "|"));
  }
  return texts;
}

std::vector<std::string> paragraphTexts(TRVPage* page) {
  std::vector<std::string> texts;
  for (const auto& paragraphs : galleyLines(page))
    for (const auto& paragraph : paragraphs) texts.push_back(joined(paragraph, " "));
  return texts;
}

}  // namespace folvo::test

namespace folvo::test {

// Storage behind one word. The record points at its neighbours here (text, node, glyphs), so a
// Made must stay at its address once linked.
struct HandWords::Made {
  std::u16string text;
  VisText node;
  FPCharString glyphs;
  WordRec word;
};

// Defaulted here, where Made is complete, because destroying its unique_ptrs needs the full type.
HandWords::HandWords() = default;
HandWords::~HandWords() = default;

// The returned record stays valid as more words are added, since the vector moves pointers and not
// the Made objects; it ends with the HandWords.
WordRec* HandWords::add(const std::u16string& text, float left, float baseline, float width, float size,
                        const char* font) {
  auto made = std::make_unique<Made>();
  made->text = text;
  std::memset(&made->node, 0, sizeof made->node);
  made->node.obj.kind = kVisText;
  made->node.textMatrix = {size, 0, 0, size, left, baseline};
  made->node.textHeight = size;
  made->node.glyphs = &made->glyphs;
  // A single glyph spans the word's whole width whatever the text's length, which is why endGlyph
  // is 1.
  made->glyphs = {1, {{'x', left, baseline, left + width, baseline}}};
  WordRec& w = made->word;
  std::memset(&w, 0, sizeof w);
  w.fontName = font;
  w.node = &made->node.obj;
  w.size = size;
  w.role = kWordNoRole;
  w.text = made->text.data();
  w.endGlyph = 1;
  // Size 10 on baseline 100 gives a bottom of 98 and a top of 110.
  const float bottom = baseline - size / 5, top = baseline + size;
  w.quad = {{{left, bottom}, {left, top}, {left + width, top}, {left + width, bottom}}};
  w.box = {top, left, bottom, left + width};
  made_.push_back(std::move(made));
  return &made_.back()->word;
}

}  // namespace folvo::test
