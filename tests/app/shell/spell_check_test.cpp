// The Spelling window's rules without a window, over a real paper whose
// nonsense words ("Huardest", "gefburn", "Kjift") the checker does not
// know: each stops the walk with suggestions, Ignore All and Add let it
// pass from then on, and Change All changes every occurrence, as pdftotext
// reads the saved file.
#include "shell/spell_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "app_test_helpers.h"
#include "british_spelling.h"
#include "edit/spell/spell_checker.h"
#include "shell/app_context.h"
#include "shell/sollex_doc.h"
#include "shell/spell_lookup.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

class SpellPaperHost : public FoundTextHost {
 public:
  explicit SpellPaperHost(CSollexVantaDoc* doc) : doc_(doc) {}
  TRVDoc* GetLayoutDoc() override { return doc_->GetTRVDoc(); }
  int GetPageNumber() const override { return 0; }
  void ShowMatch(int page, const FPRect& box) override {
    if (page >= 0) boxes.push_back(box);
  }
  void SetModified() override {
    ++changes;
    doc_->SetModifiedFlag(true);
  }
  std::vector<FPRect> boxes;
  int changes = 0;

 private:
  CSollexVantaDoc* doc_;
};

fs::path spellPaper() { return folvo::test::corpusDir() / "normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf"; }

int occurrences(const std::string& text, const std::string& word) {
  const std::regex pattern("\\b" + word + "\\b");
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

class SpellCheckRulesTest : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    if (folvo::test::corpusDir().empty() || !fs::exists(spellPaper())) GTEST_SKIP() << "no corpus on this machine";
    spelling_.emplace(dir);
    if (!folvo::test::BritishSpelling::Available()) GTEST_SKIP() << "no British dictionary for Aspell";
    fs::copy_file(spellPaper(), dir / "paper.pdf");
    OpenDocument(dir / "paper.pdf");
    host = std::make_unique<SpellPaperHost>(doc.get());
    rules = std::make_unique<SpellCheckRules>(host.get());
  }
  void TearDown() override {
    rules.reset();
    spelling_.reset();
    AppDocumentTest::TearDown();
  }
  // The suspect words met, each counted, answering each with `answer`.
  template <typename Answer>
  std::map<std::string, int> walk(Answer answer) {
    std::map<std::string, int> met;
    for (bool more = rules->Start(); more && met.size() < 50;) {
      ++met[rules->Suspect()];
      EXPECT_FALSE(rules->Suggestions().empty()) << rules->Suspect();
      more = answer();
    }
    return met;
  }

  // The document saved, as pdftotext reads it (empty when it cannot be saved).
  std::string savedText() {
    const fs::path saved = dir / "saved.pdf";
    EXPECT_TRUE(doc->OnSaveDocument(saved.string()));
    return folvo::test::runCommand("pdftotext " + saved.string() + " -", 60, false).output;
  }

  std::unique_ptr<SpellPaperHost> host;
  std::unique_ptr<SpellCheckRules> rules;
  std::optional<folvo::test::BritishSpelling> spelling_;
};

TEST_F(SpellCheckRulesTest, IgnoreStopsAtEveryOccurrence) {
  const auto met = walk([&] { return rules->Ignore(); });
  EXPECT_EQ(met, (std::map<std::string, int>{{"Huardest", 23}, {"Kjift", 23}, {"gefburn", 23}}));
  EXPECT_EQ(host->boxes.size(), 69u);
  EXPECT_EQ(prompt.messages.back().text, "The spelling check is complete");
  EXPECT_TRUE(rules->Finished());
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(SpellCheckRulesTest, IgnoreAllAndAddStopOncePerWord) {
  bool add = false;
  const auto met = walk([&] {
    add = !add;
    return add ? rules->Add() : rules->IgnoreAll();
  });
  EXPECT_EQ(met, (std::map<std::string, int>{{"Huardest", 1}, {"Kjift", 1}, {"gefburn", 1}}));
}

TEST_F(SpellCheckRulesTest, ChangeAllChangesEveryOccurrence) {
  if (folvo::test::runCommand("pdftotext -v", 30, false).status != 0) GTEST_SKIP() << "needs pdftotext";
  const auto met = walk([&] { return rules->Suspect() == "gefburn" ? rules->ChangeAll("geburn") : rules->IgnoreAll(); });
  EXPECT_EQ(met.at("gefburn"), 1) << "the later ones are changed without stopping";
  EXPECT_TRUE(doc->IsModified());
  const std::string text = savedText();
  EXPECT_EQ(occurrences(text, "geburn"), 23);
  EXPECT_EQ(occurrences(text, "gefburn"), 0);
  EXPECT_EQ(occurrences(text, "Huardest"), 23);
}

// A search paused before every seventh word keeps its place: resumed each
// time, it meets every word an unpaused search meets.
TEST_F(SpellCheckRulesTest, APausedSearchGoesOnWhereItStood) {
  int asked = 0, pauses = 0;
  rules->pauseBeforeWord = [&] { return ++asked % 7 == 0; };
  std::map<std::string, int> met;
  for (bool more = rules->Start(); more && pauses < 100000;) {
    if (rules->Searching()) {
      ++pauses;
      EXPECT_TRUE(rules->Suspect().empty() && rules->Suggestions().empty()) << "no word is shown while searching";
      more = rules->Resume();
    } else {
      ++met[rules->Suspect()];
      more = rules->Ignore();
    }
  }
  EXPECT_EQ(met, (std::map<std::string, int>{{"Huardest", 23}, {"Kjift", 23}, {"gefburn", 23}}));
  EXPECT_GT(pauses, 100);
  EXPECT_EQ(prompt.messages.back().text, "The spelling check is complete");
}

// Escape or Close while the search runs: it stops before the next word,
// says nothing, and the document keeps the changes made until then (one
// by hand, four automatic ones from Change All) and no more, as pdftotext
// reads the saved file.
TEST_F(SpellCheckRulesTest, StoppingASearchLeavesTheDocumentAsItStood) {
  if (folvo::test::runCommand("pdftotext -v", 30, false).status != 0) GTEST_SKIP() << "needs pdftotext";
  int askedAfter = 0;
  rules->pauseBeforeWord = [&] { return host->changes == 5 && ++askedAfter == 1; };
  bool more = rules->Start();
  while (more && !rules->Searching())
    more = rules->Suspect() == "gefburn" ? rules->ChangeAll("geburn") : rules->IgnoreAll();
  ASSERT_TRUE(rules->Searching());
  const std::size_t messages = prompt.messages.size();
  rules->Stop();
  EXPECT_TRUE(rules->Finished());
  EXPECT_FALSE(rules->Ignore()) << "nothing is left to check";
  EXPECT_EQ(askedAfter, 1) << "no word checked after the stop";
  EXPECT_EQ(prompt.messages.size(), messages) << "nothing said";
  const std::string text = savedText();
  EXPECT_EQ(occurrences(text, "geburn"), 5);
  EXPECT_EQ(occurrences(text, "gefburn"), 18);
}

// Spelling opens its window on the first suspect word, whose buttons then
// drive the rules; with every word known it opens no window.
TEST_F(SpellCheckRulesTest, SpellingOpensTheWindowOnlyOnASuspectWord) {
  std::map<std::string, int> met;
  prompt.spellingWindow = [&](SpellCheckRules* window) {
    do ++met[window->Suspect()];
    while (window->Add());
  };
  checkSpelling(host.get());
  EXPECT_EQ(prompt.spellingShown, 1);
  EXPECT_EQ(met, (std::map<std::string, int>{{"Huardest", 1}, {"Kjift", 1}, {"gefburn", 1}}));
  checkSpelling(host.get());
  EXPECT_EQ(prompt.spellingShown, 1) << "the words added are known";
}

}  // namespace
