// The Find & Replace window's rules without a window: over a real paper
// the hits, pages and counts agree with fvprobe find, Replace All saved is
// what pdftotext reads back, and the range, enabling and history rules.
#include "shell/find_replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_helpers.h"
#include "core/base/scoped_free.h"
#include "edit/format/replace_info.h"
#include "edit/layout/text_select.h"
#include "shell/app_profile.h"
#include "core/base/engine_settings.h"
#include "doc/fonts/system_font_dict.h"
#include "shell/sollex_doc.h"
#include "support/page_oracle.h"
#include "support/pdffonts_oracle.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// A place in a story, as the Text tool holds its caret.
struct StoryPlace {
  TLine* line = nullptr;
  int32_t index = 0;
};

// The frame and view as the rules see them: the pages shown and the marks,
// the matches as the Text tool's selection would take them (their ends),
// and the Text tool's caret and selection where a test sets them.
class RecordingFindHost : public FoundTextHost {
 public:
  explicit RecordingFindHost(CSollexVantaDoc* doc) : doc_(doc) {}
  TRVDoc* GetLayoutDoc() override { return doc_->GetTRVDoc(); }
  int GetPageNumber() const override { return page; }
  void ShowMatch(int shown, const FPRect& box) override {
    if (shown < 0) return;
    page = shown;
    boxes.push_back(box);
  }
  void SetModified() override { doc_->SetModifiedFlag(true); }
  bool MayEdit() const override { return mayEdit; }
  void SetStatus(const std::string& text) override {
    if (text.rfind("Changed:", 0) == 0) busyWhileCounting = busyWhileCounting && isFindReplaceBusy();
  }
  bool SelectFoundText(TLSelect* found) override {
    StoryPlace start, end;
    fpTLSelectGetStart(found, &start.line, &start.index);
    fpTLSelectGetEnd(found, &end.line, &end.index);
    found_.push_back({start, end});
    if (followFound) selection.reset(fpTLSelectDup(found));
    return followFound;
  }
  bool TextSearchStart(TLine** line, int32_t* index) const override {
    *line = caret.line;
    *index = caret.index;
    return caret.line != nullptr;
  }
  TLSelect* TextSelection() const override { return selection ? fpTLSelectDup(selection.get()) : nullptr; }
  // The ends of match `n` (from 0) shown so far.
  const std::pair<StoryPlace, StoryPlace>& Found(std::size_t n) const { return found_.at(n); }
  std::size_t FoundCount() const { return found_.size(); }

  int page = 0;
  StoryPlace caret;
  ScopedFree<TLSelect> selection;
  bool busyWhileCounting = true;
  bool mayEdit = true;
  // The Text tool's selection follows what is shown, as the real tool's does.
  bool followFound = false;
  std::vector<FPRect> boxes;

 private:
  CSollexVantaDoc* doc_;
  std::vector<std::pair<StoryPlace, StoryPlace>> found_;
};

// How many times the word stands in the text.
int countWord(const std::string& text, const char* word) {
  const std::regex pattern(std::string("\\b") + word + "\\b");
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// The characters page 1 of `pdf` draws in fonts whose name holds `font`,
// as mutool trace lists them, each run of them a line.
std::string textInFont(const fs::path& pdf, const std::string& font) {
  const auto trace = folvo::test::runCommand("mutool trace " + pdf.string() + " 1", 60, false);
  std::istringstream in(trace.output);
  std::string row, text;
  bool inFont = false;
  const std::regex span("<span font=\"([^\"]*)\""), glyph("<g unicode=\"([^\"]*)\"");
  std::smatch found;
  while (std::getline(in, row)) {
    if (std::regex_search(row, found, span)) {
      inFont = found[1].str().find(font) != std::string::npos;
      text += "\n";
    } else if (inFont && std::regex_search(row, found, glyph)) {
      text += found[1].str();
    }
  }
  return text;
}

fs::path paper() { return folvo::test::corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf"; }

class FindReplaceRulesTest : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    if (folvo::test::corpusDir().empty() || !fs::exists(paper())) GTEST_SKIP() << "no corpus on this machine";
    fs::copy_file(paper(), dir / "paper.pdf");
    OpenDocument(dir / "paper.pdf");
    host = std::make_unique<RecordingFindHost>(doc.get());
    rules = std::make_unique<FindReplaceRules>(host.get());
    rules->Criteria().findText = "nonsense";
    rules->Criteria().wholeWord = rules->Criteria().matchCase = true;
  }
  void TearDown() override {
    rules.reset();
    AppDocumentTest::TearDown();
  }
  // fvprobe find's lines "<page> <story>:<start>-<end>" for the word.
  static std::vector<std::string> probeHits(const std::string& extra) {
    if (folvo::test::probeProgram().empty()) return {};
    const auto r = folvo::test::runCommand(folvo::test::probeProgram().string() + " find " + paper().string() +
                                               " nonsense --word --case" + extra, 300, false);
    std::vector<std::string> hits;
    std::istringstream in(r.output);
    std::string line;
    while (std::getline(in, line)) hits.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
    return hits;
  }
  std::string shownHit() const {
    return std::to_string(rules->MatchPage() + 1) + " " + std::to_string(rules->MatchStory()) + ":" +
           std::to_string(rules->MatchStart()) + "-" + std::to_string(rules->MatchEnd());
  }

  std::unique_ptr<RecordingFindHost> host;
  std::unique_ptr<FindReplaceRules> rules;
};

TEST_F(FindReplaceRulesTest, FindNextWalksTheHitsFvprobeFinds) {
  const std::vector<std::string> expected = probeHits("");
  if (expected.empty()) GTEST_SKIP() << "needs fvprobe";
  std::vector<std::string> shown;
  while (rules->OnFindNext()) {
    shown.push_back(shownHit());
    EXPECT_EQ(host->page, rules->MatchPage()) << "the view goes to the page of the hit";
    const FPRect& box = host->boxes.back();
    EXPECT_GT(box.right - box.left, 10) << shown.back();
    EXPECT_GT(box.top - box.bottom, 3) << shown.back();
    ASSERT_LT(shown.size(), 500u);
  }
  ASSERT_GE(expected.size(), 3u);
  EXPECT_EQ(shown[2], expected[2]) << "the third hit";
  EXPECT_EQ(shown, expected);
  ASSERT_FALSE(prompt.messages.empty());
  EXPECT_EQ(prompt.messages.back().text, "Find reached the starting point of the search.");
  EXPECT_FALSE(rules->HasActiveSearch());
  EXPECT_FALSE(doc->IsModified()) << "finding changes nothing";
}

TEST_F(FindReplaceRulesTest, EvenPagesOnlyAndAPageSpan) {
  rules->Range().restriction = CPageRange::kEvenOnly;
  std::vector<std::string> shown;
  while (rules->OnFindNext() && shown.size() < 500) shown.push_back(shownHit());
  ASSERT_FALSE(shown.empty());
  for (const std::string& hit : shown) EXPECT_EQ(std::stoi(hit) % 2, 0) << hit;
  EXPECT_EQ(shown, probeHits(" --even").empty() ? shown : probeHits(" --even"));

  rules->Range().range = CPageRange::kPageSpan;
  rules->Range().restriction = CPageRange::kEvenAndOdd;
  rules->Range().fromText = rules->Range().toText = "3";
  rules->CriteriaChanged();
  shown.clear();
  while (rules->OnFindNext() && shown.size() < 500) shown.push_back(shownHit());
  for (const std::string& hit : shown) EXPECT_EQ(hit.substr(0, 2), "3 ");
  EXPECT_EQ(shown, probeHits(" --pages 3-3").empty() ? shown : probeHits(" --pages 3-3"));
}

// The Text tool's story and selection as ranges: on page 2 a search of
// the story from its third "nonsense" comes round through the story's
// first two and stops there; a selection from the second to the fourth
// is searched alone. The hits are fvprobe's for that page and story.
TEST_F(FindReplaceRulesTest, TheCaretsStoryAndTheSelectionAreRanges) {
  std::vector<std::string> page2;
  for (const std::string& hit : probeHits(" --pages 2-2"))
    if (hit.rfind("2 1:", 0) == 0) page2.push_back(hit);
  if (page2.size() < 5) GTEST_SKIP() << "needs fvprobe";
  rules->Range().range = CPageRange::kPageSpan;
  rules->Range().fromText = rules->Range().toText = "2";
  std::vector<std::string> shown;
  while (rules->OnFindNext() && shown.size() < 50) shown.push_back(shownHit());
  ASSERT_EQ(shown, page2);

  // Without a caret or a selection the ranges are refused.
  for (const int range : {CPageRange::kCurrentStory, CPageRange::kSelectedText}) {
    rules->Range().range = range;
    rules->CriteriaChanged();
    prompt.messages.clear();
    EXPECT_FALSE(rules->OnFindNext());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, range == CPageRange::kCurrentStory
                                           ? "Cannot search within a story. Story not currently selected."
                                           : "Cannot search within a Selection. No text selected.");
    EXPECT_EQ(prompt.messages[0].caption, "Find");
    EXPECT_EQ(prompt.messages[0].icon, PromptIcon::Exclamation);
    EXPECT_FALSE(rules->HasActiveSearch());
  }

  host->caret = host->Found(2).first;
  rules->Range().range = CPageRange::kCurrentStory;
  rules->CriteriaChanged();
  shown.clear();
  while (rules->OnFindNext() && shown.size() < 50) shown.push_back(shownHit());
  std::vector<std::string> round(page2.begin() + 2, page2.end());
  round.insert(round.end(), page2.begin(), page2.begin() + 2);
  EXPECT_EQ(shown, round) << "from the caret to the story's end, then from its start";
  EXPECT_EQ(prompt.messages.back().text, "Find reached the starting point of the search.");

  const StoryPlace from = host->Found(1).first, to = host->Found(3).second;
  host->selection.reset(fpTLSelectFromPositions(from.line, from.index, to.line, to.index - 1));
  ASSERT_NE(host->selection, nullptr);
  rules->Range().range = CPageRange::kSelectedText;
  rules->CriteriaChanged();
  shown.clear();
  while (rules->OnFindNext() && shown.size() < 50) shown.push_back(shownHit());
  EXPECT_EQ(shown, std::vector<std::string>(page2.begin() + 1, page2.begin() + 4));
  EXPECT_FALSE(doc->IsModified());
}

// Find shown over the Text tool's selection: a short one is the text to
// find, one of 31 characters or more the range to search; a search still
// held keeps its criteria.
TEST_F(FindReplaceRulesTest, FindTakesTheSelectionAsItsTextOrItsRange) {
  rules->Range().range = CPageRange::kPageSpan;
  rules->Range().fromText = rules->Range().toText = "2";
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(rules->OnFindNext());
  EXPECT_FALSE(rules->PrepareFromSelection()) << "no selection";
  const StoryPlace wordStart = host->Found(0).first, wordEnd = host->Found(0).second;
  host->selection.reset(fpTLSelectFromPositions(wordStart.line, wordStart.index, wordEnd.line, wordEnd.index - 2));
  ASSERT_NE(host->selection, nullptr);
  EXPECT_FALSE(rules->PrepareFromSelection()) << "the search held stays";
  rules->CriteriaChanged();
  rules->Criteria().findText.clear();
  ASSERT_TRUE(rules->PrepareFromSelection());
  EXPECT_EQ(rules->Criteria().findText, "nonsens");
  EXPECT_EQ(rules->Range().range, CPageRange::kPageSpan);
  const StoryPlace far = host->Found(3).second;
  host->selection.reset(fpTLSelectFromPositions(wordStart.line, wordStart.index, far.line, far.index - 1));
  ASSERT_TRUE(rules->PrepareFromSelection());
  EXPECT_EQ(rules->Criteria().findText, "nonsens") << "the find text stays";
  EXPECT_EQ(rules->Range().range, CPageRange::kSelectedText);
  EXPECT_EQ(rules->Range().description, "Selected Text Only");
}

TEST_F(FindReplaceRulesTest, AWordNotThereIsTold) {
  rules->Criteria().findText = "zzqqxx";
  EXPECT_FALSE(rules->OnFindNext());
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "The specified text was not found.");
}

// The Options dialog's wildcards are the search's: "non?ense" finds the
// paper's "nonsense" only with them allowed.
TEST_F(FindReplaceRulesTest, TheOptionsWildcardsAreTheSearchs) {
  rules->Criteria().findText = "non?ense";
  EXPECT_FALSE(rules->OnFindNext()) << "a star of the text without wildcards";
  rules->Criteria().options.allowWildcards = true;
  rules->CriteriaChanged();
  EXPECT_TRUE(rules->OnFindNext()) << (prompt.messages.empty() ? "" : prompt.messages.back().text);
}

TEST_F(FindReplaceRulesTest, ReplaceAllThenSaveShowsTheNewWords) {
  if (folvo::test::runCommand("pdftotext -v", 30, false).status != 0) GTEST_SKIP() << "needs pdftotext";
  const auto textOf = [](const fs::path& pdf) {
    return folvo::test::runCommand("pdftotext -cropbox " + pdf.string() + " -", 60, false).output;
  };
  const int before = countWord(textOf(paper()), "nonsense");
  ASSERT_GT(before, 0);
  rules->Criteria().replaceText = "rubbish";
  EXPECT_FALSE(isFindReplaceBusy());
  EXPECT_EQ(rules->OnReplaceAll(), before);
  EXPECT_TRUE(host->busyWhileCounting) << "busy while it replaced";
  EXPECT_FALSE(isFindReplaceBusy());
  EXPECT_EQ(prompt.messages.back().text, "Replaced " + std::to_string(before) + " occurances");
  EXPECT_TRUE(doc->IsModified());
  ASSERT_TRUE(doc->OnSaveDocument((dir / "saved.pdf").string()));
  const std::string after = textOf(dir / "saved.pdf");
  EXPECT_EQ(countWord(after, "rubbish"), before);
  EXPECT_EQ(countWord(after, "nonsense"), 0);
}

// Replace All on page 1 with a replace format (an installed font the
// paper does not use, 14 points): saved, pdffonts lists that font
// embedded, pdftotext reads the new words as many times as
// the old ones stood there, and qpdf finds the file sound.
TEST_F(FindReplaceRulesTest, ReplaceAllWithAFormatGivesTheNewWordsItsFont) {
  if (!folvo::test::pageOraclesAvailable()) GTEST_SKIP() << "needs poppler, qpdf and jq";
  // Installed fonts take the encoding CMap of the source's data folder.
  ASSERT_EQ(fpSetCMapDir((folvo::test::sourceDir() / "data" / "cmaps").c_str()), 0);
  if (!fpFindSystemFont(nullptr, 0, doc->GetFPDoc(), "DejaVu Sans Bold")) GTEST_SKIP() << "no DejaVu Sans Bold";
  const auto pageText = [](const fs::path& pdf) {
    return folvo::test::runCommand("pdftotext -f 1 -l 1 " + pdf.string() + " -", 60, false).output;
  };
  const int old = countWord(pageText(paper()), "nonsense");
  ASSERT_GT(old, 0);
  rules->Range().range = CPageRange::kPageSpan;
  rules->Range().fromText = rules->Range().toText = "1";
  rules->Criteria().replaceText = "rubbish";
  rules->Criteria().SetFormat(false, {"DejaVu Sans Bold", 14});
  EXPECT_EQ(rules->ReplaceFormatSummary(), "font, size, reflow para");
  EXPECT_EQ(rules->OnReplaceAll(), old);
  ASSERT_TRUE(doc->OnSaveDocument((dir / "formatted.pdf").string()));
  const auto fonts = folvo::test::runPdffonts(dir / "formatted.pdf");
  ASSERT_TRUE(fonts.has_value());
  const auto dejaVu = std::find_if(fonts->begin(), fonts->end(), [](const folvo::test::PdffontsRow& row) {
    return row.name.find("DejaVu Sans Bold") != std::string::npos;
  });
  std::string names;
  for (const folvo::test::PdffontsRow& row : *fonts) names += " " + row.name;
  ASSERT_NE(dejaVu, fonts->end()) << "the replacement's font is not in the file:" << names;
  EXPECT_TRUE(dejaVu->embedded);
  EXPECT_EQ(countWord(pageText(dir / "formatted.pdf"), "rubbish"), old);
  if (folvo::test::runCommand("mutool -v", 30, false).status == 0) {
    EXPECT_EQ(countWord(textInFont(dir / "formatted.pdf", "DejaVu"), "rubbish"), old) << "the new words carry the font";
    EXPECT_EQ(countWord(textInFont(dir / "formatted.pdf", "DejaVu"), "nonsense"), 0);
  }
  const auto check = folvo::test::runCommand("qpdf --check " + (dir / "formatted.pdf").string(), 60, false);
  EXPECT_EQ(check.status, 0) << check.output;
}

TEST_F(FindReplaceRulesTest, ReplaceReplacesTheHitShownThenFindsTheNext) {
  rules->Criteria().replaceText = "rubbish";
  EXPECT_FALSE(rules->OnReplace()) << "the first press finds";
  const std::string first = shownHit();
  EXPECT_TRUE(rules->OnReplace());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_NE(shownHit(), first) << "the next hit is shown";
  EXPECT_EQ(rules->ReplaceHistory().front(), "rubbish");
}

// 'THE' is not in the paper's subset of CMR10: each replacement asks, and
// No stops with nothing changed.
TEST_F(FindReplaceRulesTest, AReplacementTheFontCannotShowIsAsked) {
  rules->Criteria().findText = "the";
  rules->Criteria().replaceText = "THE";
  prompt.answers = {PromptAnswer::Ok, PromptAnswer::No};
  EXPECT_EQ(rules->OnReplaceAll(), 0);
  ASSERT_GE(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[1].text, "Some characters are not available in this font.\n\nSkip & continue?");
  EXPECT_EQ(prompt.messages.back().text, "Replaced 0 occurances");
  EXPECT_FALSE(doc->IsModified());
}

// The Options' "Stop if new text collides with existing" reaches the
// replacement; on the paper's page 1 no new word lies over other text, so
// every match is still replaced.
TEST_F(FindReplaceRulesTest, TheOptionsStopIfCollidesReachesTheReplacement) {
  rules->Criteria().replaceText = "rubbish";
  for (const bool stop : {true, false}) {
    rules->Criteria().options.stopIfCollides = stop;
    EXPECT_GT(rules->OnReplaceAll(), 0);
    ASSERT_NE(rules->LastReplaceInfo(), nullptr);
    EXPECT_EQ(rules->LastReplaceInfo()->stopIfCollides, stop ? 1 : 0);
    EXPECT_EQ(prompt.messages.back().text.rfind("Replaced ", 0), 0u) << "no collision told";
    rules->Criteria().findText = "rubbish";
    rules->Criteria().replaceText = "nonsense";
  }
}

// Replace All cannot be undone step by step: the user is asked first, and
// Cancel changes nothing.
TEST_F(FindReplaceRulesTest, ReplaceAllAsksFirst) {
  rules->Criteria().replaceText = "rubbish";
  prompt.answers = {PromptAnswer::Cancel};
  EXPECT_EQ(rules->OnReplaceAll(), -1);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "You will not be able to Undo these changes.\n\nAre you sure you want to continue?");
  EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::OkCancel);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(rules->ReplaceHistory().empty());
  prompt.answers = {PromptAnswer::Ok};
  EXPECT_GT(rules->OnReplaceAll(), 0);
  EXPECT_TRUE(doc->IsModified());
}

// Replace over a selection the user made in the Text tool (no search held):
// a selection that is a match is replaced and the match after it shown; one
// that is not (part of a word, with whole words) is left and the first match
// after it shown; the same part taken as the find text when the window was
// shown is replaced, but not once the selection moved. The replacement
// "sonsense" keeps the story's positions and the letters of its font.
TEST_F(FindReplaceRulesTest, ReplaceTakesTheUsersSelection) {
  struct Hit {
    std::string shown;
    StoryPlace from, to;
  };
  // The whole words "nonsense" of page 2, found afresh.
  const auto hitsOfPage2 = [&] {
    rules->CriteriaChanged();
    rules->Criteria().findText = "nonsense";
    rules->Range().range = CPageRange::kPageSpan;
    rules->Range().fromText = rules->Range().toText = "2";
    std::vector<Hit> hits;
    for (std::size_t n = 0; rules->OnFindNext() && n < 50; ++n)
      hits.push_back({shownHit(), host->Found(host->FoundCount() - 1).first, host->Found(host->FoundCount() - 1).second});
    rules->Range() = CPageRange{};
    prompt.messages.clear();
    return hits;
  };
  rules->Criteria().replaceText = "sonsense";
  host->followFound = true;
  struct Case {
    const char* what;
    int32_t endCut;  // characters left out of the selection's end
    bool takeAsFindText;
    bool moveAway;
    bool replaced;
  } cases[] = {
      {"a match", 0, false, false, true},
      {"part of a word", 1, false, false, false},
      {"part of a word taken as the find text", 1, true, false, true},
      {"taken, then moved", 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Hit> hits = hitsOfPage2();
    ASSERT_GE(hits.size(), 3u);
    ASSERT_EQ(hits[1].shown.substr(0, 4), hits[2].shown.substr(0, 4)) << "one story";
    const Hit& target = hits[1];
    host->page = 1;
    host->selection.reset(
        fpTLSelectFromPositions(target.from.line, target.from.index, target.to.line, target.to.index - 1 - c.endCut));
    ASSERT_NE(host->selection, nullptr);
    if (c.takeAsFindText) {
      ASSERT_TRUE(rules->PrepareFromSelection());
      EXPECT_EQ(rules->Criteria().findText, "nonsens");
    }
    if (c.moveAway)
      host->selection.reset(fpTLSelectFromPositions(target.from.line, target.from.index + 1, target.to.line,
                                                    target.to.index - 1 - c.endCut));
    doc->SetModifiedFlag(false);
    EXPECT_EQ(rules->OnReplace(), c.replaced);
    EXPECT_EQ(doc->IsModified(), c.replaced);
    if (!c.takeAsFindText) {
      EXPECT_EQ(shownHit(), hits[2].shown) << "the match after the selection";
      EXPECT_TRUE(prompt.messages.empty());
    }
    EXPECT_EQ(hitsOfPage2().size(), hits.size() - (c.replaced ? 1 : 0));
  }
}

// The hidden boxes decide whether the formats count: a find format no
// match has finds nothing while it is in use, and everything once its box
// is cleared; an empty format's box ticked asks for the format, and a
// format dialog cancelled takes an empty format out of use.
TEST_F(FindReplaceRulesTest, TheFormatBoxesDecideWhetherAFormatCounts) {
  rules->Criteria().SetFormat(true, {"", 99});
  EXPECT_TRUE(rules->Criteria().findFormatInUse);
  EXPECT_EQ(rules->FindFormatSummary(), "size");
  EXPECT_FALSE(rules->OnFindNext());
  EXPECT_EQ(prompt.messages.back().text, "The specified text was not found.");
  EXPECT_FALSE(rules->SetFormatInUse(true, false)) << "clearing asks nothing";
  EXPECT_TRUE(rules->OnFindNext());
  EXPECT_FALSE(rules->SetFormatInUse(true, true)) << "a format is there";
  EXPECT_FALSE(rules->HasActiveSearch()) << "the search goes with the criteria";
  rules->Criteria().SetFormat(true, {});
  EXPECT_FALSE(rules->Criteria().findFormatInUse);
  EXPECT_TRUE(rules->SetFormatInUse(true, true)) << "an empty format is asked for";
  rules->Criteria().FormatCancelled(true);
  EXPECT_FALSE(rules->Criteria().findFormatInUse);
  rules->Criteria().SetFormat(false, {"", 20});
  rules->Criteria().FormatCancelled(false);
  EXPECT_TRUE(rules->Criteria().replaceFormatInUse) << "a format kept stays in use";
}

TEST_F(FindReplaceRulesTest, ADocumentThatForbidsEditingIsNotChanged) {
  host->mayEdit = false;
  rules->Criteria().replaceText = "rubbish";
  EXPECT_EQ(rules->OnReplaceAll(), -1);
  EXPECT_FALSE(rules->OnReplace());
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[0].text, "Can not replace. The permissions set for\nthis document do not allow editing.");
  EXPECT_FALSE(doc->IsModified());
}

TEST(FindReplaceControls, EnablingFollowsTheTexts) {
  FindReplaceRules rules(nullptr);
  EXPECT_FALSE(rules.FindNextEnabled()) << "an empty find text";
  rules.Criteria().SetFormat(true, {"Helvetica"});
  EXPECT_FALSE(rules.FindNextEnabled()) << "the find text is in use but empty";
  rules.SetTextInUse(true, false);
  EXPECT_TRUE(rules.FindNextEnabled()) << "a format alone";
  rules.Criteria().replaceText = "kept";
  rules.SetTextInUse(false, false);
  EXPECT_EQ(rules.Criteria().replaceText, "") << "set aside";
  EXPECT_FALSE(rules.ReplaceEnabled());
  rules.SetTextInUse(false, true);
  EXPECT_EQ(rules.Criteria().replaceText, "kept") << "back";
  rules.SetTextInUse(false, false);
  rules.Criteria().SetFormat(false, {"", 14});
  EXPECT_TRUE(rules.ReplaceEnabled()) << "a replace format alone reformats the match";
  EXPECT_EQ(rules.FindFormatSummary(), "font");
  rules.Criteria().findSize = 12;
  EXPECT_EQ(rules.FindFormatSummary(), "font, size");
  rules.Criteria().findFont.clear();
  EXPECT_EQ(rules.FindFormatSummary(), "size");
  struct Row {
    const char* text;
    bool wildcards;
    bool wholeWord;
  } rows[] = {{"", false, true}, {"a-b", false, false}, {"ab12", false, true}, {"a*b", false, false}, {"a*b", true, true}};
  for (const Row& row : rows) {
    rules.Criteria().findText = row.text;
    rules.Criteria().wildcards = row.wildcards;
    EXPECT_EQ(rules.WholeWordEnabled(), row.wholeWord) << row.text;
  }
}

// The Options dialog's reflow choice bounds the replace format's: Normal
// keeps it, Single Lines Only re-flows at most the line, None the new
// text alone; its wildcards allow whole words with "*", "+" and "?".
TEST(FindReplaceControls, TheOptionsReflowChoiceAndWildcards) {
  FindCriteria criteria;
  const struct {
    int reflowChoice;
    int formatReflow;
    int mode;
  } rows[] = {{0, kReflowParagraph, kReflowParagraph}, {0, kReflowNewText, kReflowNewText},
              {1, kReflowParagraph, kReflowLine},       {1, kReflowNewText, kReflowNewText},
              {2, kReflowParagraph, kReflowNewText},    {2, kReflowLine, kReflowNewText}};
  for (const auto& row : rows) {
    criteria.options.reflowChoice = row.reflowChoice;
    criteria.after.reflow = row.formatReflow;
    EXPECT_EQ(criteria.ReflowMode(), row.mode) << row.reflowChoice << " over " << row.formatReflow;
  }
  FindReplaceRules rules(nullptr);
  rules.Criteria().findText = "a*b";
  EXPECT_FALSE(rules.WholeWordEnabled());
  rules.Criteria().options.allowWildcards = true;
  EXPECT_TRUE(rules.WholeWordEnabled());
}

TEST(FindReplaceControls, TheTwentyFirstTextPushesTheOldestOut) {
  std::deque<std::string> history;
  for (int i = 1; i <= 21; ++i) FindReplaceRules::AddToHistory(&history, "text " + std::to_string(i));
  ASSERT_EQ(history.size(), 20u);
  EXPECT_EQ(history.front(), "text 21");
  EXPECT_EQ(history.back(), "text 2");
  FindReplaceRules::AddToHistory(&history, "text 5");
  EXPECT_EQ(history.size(), 20u);
  EXPECT_EQ(history.front(), "text 5");
}

TEST(FindReplaceControls, HistoriesAndOptionsAreKeptInTheProfile) {
  MemoryProfile profile;
  {
    FindReplaceRules rules(nullptr);
    rules.Criteria().matchCase = true;
    rules.SaveSettings(profile);
  }
  EXPECT_EQ(profile.read("Find Replace", "Match Case"), "1");
  EXPECT_EQ(profile.read("Find Replace", "Whole Word"), "0");
  profile.write("Find Replace", "Find Save", "cat\ndog\n");
  FindReplaceRules rules(nullptr);
  rules.LoadSettings(profile);
  EXPECT_EQ(rules.FindHistory(), (std::deque<std::string>{"cat", "dog"}));
  EXPECT_TRUE(rules.Criteria().matchCase);
  rules.SaveSettings(profile);
  EXPECT_EQ(profile.read("Find Replace", "Find Save"), "cat\ndog\n");
}

TEST(SearchRange, DescriptionsAndPageChecks) {
  folvo::test::ScriptedPrompt prompt;
  CPageRange range;
  range.Prepare(10);
  EXPECT_EQ(range.fromText, "1");
  EXPECT_EQ(range.toText, "10");
  range.restriction = CPageRange::kOddOnly;
  ASSERT_TRUE(range.Accept());
  EXPECT_EQ(range.description, "All Odd Pages Only");
  range.range = CPageRange::kCurrentPage;
  ASSERT_TRUE(range.Accept());
  EXPECT_EQ(range.description, "Current Page Only");
  range.range = CPageRange::kPageSpan;
  for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{{"3", "2"}, {"0", "2"}, {"2", "11"}, {"x", "2"}}) {
    range.fromText = from;
    range.toText = to;
    EXPECT_FALSE(range.Accept()) << from << "-" << to;
  }
  EXPECT_EQ(prompt.messages.back().text, "Invalid page values");
  range.fromText = "2";
  range.toText = "4";
  range.restriction = CPageRange::kEvenOnly;
  ASSERT_TRUE(range.Accept());
  EXPECT_EQ(range.description, "Pages from 2 to 4 Even Pages Only");
  range.Prepare(10);
  EXPECT_EQ(range.fromText, "2") << "a span keeps its numbers";
}

}  // namespace
