// Page-tree edits on real files, judged by other programs: qpdf checks the
// saved file, pdftotext says which page stands where, pdftoppm draws them,
// and every link and outline entry still leads to the page it led to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "core/base/engine_settings.h"
#include "doc/arrange/page_edits.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/page/page_resources.h"
#include "save_test_support.h"
#include "support/page_oracle.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Pictures of pages copied as they are may differ in 1 sample of 1000;
// pages written anew from their display lists in 1 of 100 (see the save's
// corpus test).
constexpr int kCopiedPerMille = 1;
constexpr int kRewrittenPerMille = 10;
constexpr int kDpi = 40;
constexpr int kRenderedPages = 6;

// Where a page of the edited document comes from.
struct Origin {
  enum Kind { kKept, kInserted, kBlank } kind;
  int page;  // from 0, in the document or in the inserted file
};

std::string characters(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) kept += c;
  std::sort(kept.begin(), kept.end());
  return kept;
}

// The dates of two saves differ: "D:" and 14 digits become "D:".
std::string withoutDates(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out += bytes[i];
    if (bytes.compare(i, 2, "D:") != 0 || i + 16 > bytes.size()) continue;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const bool date = std::all_of(bytes.begin() + i + 2, bytes.begin() + i + 16, digit);
    if (date) {
      out += ':';
      i += 15;
    }
  }
  return out;
}

class PageEditsCorpusTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (!pageOraclesAvailable()) GTEST_SKIP() << "qpdf, poppler's tools or jq are not installed";
  }
  void TearDown() override {
    fpSetOpenPassword(nullptr, 0);
    fpSetOpenOwnerPassword(nullptr, 0);
    SaveTest::TearDown();
  }

  static std::filesystem::path corpus(const std::string& relative) { return corpusDir() / relative; }

  OpenDocPtr openFile(const std::filesystem::path& path, const std::string& password = "") {
    fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
    fpSetOpenOwnerPassword(password.data(), static_cast<int>(password.size()));
    trvClearError();
    return OpenDocPtr(fpDocOpen(path.c_str()));
  }

  // Each page of `out` shows what its origin showed.
  void expectPages(const std::filesystem::path& in, const std::filesystem::path& inserted,
                   const std::filesystem::path& out, const std::vector<Origin>& origins) {
    EXPECT_TRUE(qpdfChecks(out)) << in;
    const auto before = pageTexts(in), other = pageTexts(inserted), after = pageTexts(out);
    ASSERT_TRUE(before && other && after) << in;
    ASSERT_EQ(after->size(), origins.size()) << in;
    for (std::size_t i = 0; i < origins.size(); ++i) {
      const Origin& origin = origins[i];
      const std::string& text = (*after)[i];
      const std::string expected = origin.kind == Origin::kKept       ? (*before)[origin.page]
                                   : origin.kind == Origin::kInserted ? (*other)[origin.page]
                                                                      : "";
      // Inserted pages are written anew, which may break the text's words
      // and lines elsewhere: only their characters must match.
      if (origin.kind == Origin::kKept) {
        EXPECT_EQ(text, expected) << in << " page " << i + 1;
      } else {
        EXPECT_EQ(characters(text), characters(expected)) << in << " page " << i + 1;
      }
      if (i < kRenderedPages && origin.kind != Origin::kBlank) {
        const auto& source = origin.kind == Origin::kKept ? in : inserted;
        const int perMille = origin.kind == Origin::kKept ? kCopiedPerMille : kRewrittenPerMille;
        expectSamePicture(source, origin.page + 1, out, static_cast<int>(i) + 1, perMille);
      }
    }
  }

  void expectSamePicture(const std::filesystem::path& a, int pageA, const std::filesystem::path& b, int pageB,
                         int perMille) {
    const auto pictureA = dir_ / "a.ppm", pictureB = dir_ / "b.ppm";
    ASSERT_TRUE(renderPage(a, pageA, kDpi, pictureA)) << a;
    ASSERT_TRUE(renderPage(b, pageB, kDpi, pictureB)) << b;
    EXPECT_EQ(comparePictures(readPnm(pictureA), readPnm(pictureB), perMille), "")
        << a << " page " << pageA << " as page " << pageB;
  }

  // Links and outline entries of `out` lead where those of `in` led, the
  // pages renumbered by `origins` (a page that is gone leads nowhere, and
  // the links on it are gone).
  static void expectDestinations(const std::filesystem::path& in, const std::filesystem::path& out,
                                 const std::vector<Origin>& origins) {
    auto newPage = [&](int oldPage) {
      for (std::size_t i = 0; i < origins.size(); ++i)
        if (origins[i].kind == Origin::kKept && origins[i].page + 1 == oldPage) return static_cast<int>(i) + 1;
      return 0;
    };
    const auto linksBefore = linkTargets(in), linksAfter = linkTargets(out);
    ASSERT_TRUE(linksBefore && linksAfter) << in;
    std::vector<std::pair<int, int>> expected;
    for (const auto& [from, to] : *linksBefore)
      if (newPage(from)) expected.emplace_back(newPage(from), newPage(to));
    std::vector<std::pair<int, int>> actual = *linksAfter;
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected) << in;
    const auto outlinesBefore = outlineTargets(in), outlinesAfter = outlineTargets(out);
    ASSERT_TRUE(outlinesBefore && outlinesAfter) << in;
    std::vector<int> outlines;
    for (int page : *outlinesBefore) outlines.push_back(page ? newPage(page) : 0);
    EXPECT_EQ(*outlinesAfter, outlines) << in;
  }
};

TEST_F(PageEditsCorpusTest, MovedDeletedAndInsertedPagesKeepWhatLeadsToThem) {
  const auto inserted = corpus("normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf");
  for (const char* relative : {"qpdf/deterministic-id-in.pdf", "qpdf/outlines-with-old-root-dests.pdf",
                               "pypdf/015-arabic/habibi-rotated.pdf",
                               "normalized/pypdf/006-pdflatex-outline/pdflatex-outline.pdf"}) {
    SCOPED_TRACE(relative);
    const auto in = corpus(relative);
    auto doc = openFile(in);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    const int n = doc->pageCount;
    ASSERT_GE(n, 4);
    // Pages 2 and 3 go to the end, page 1 goes, page 2 of the other file
    // comes before the second page, and a blank page closes the document.
    std::vector<Origin> origins;
    for (int page = 3; page < n; ++page) origins.push_back({Origin::kKept, page});
    origins.push_back({Origin::kKept, 1});
    origins.push_back({Origin::kKept, 2});
    origins.insert(origins.begin() + 1, {Origin::kInserted, 1});
    origins.push_back({Origin::kBlank, 0});
    PageRange second{};
    ASSERT_EQ(pageRangeParse(&second, "2"), 0);
    ASSERT_EQ(fpDocMovePages(doc.get(), 1, 2, n - 1, 0), 0) << trvGetErrorMsg();
    ASSERT_EQ(fpDocDeletePage(doc.get(), 0), 0) << trvGetErrorMsg();
    ASSERT_EQ(fpDocInsertPageRange(doc.get(), inserted.c_str(), &second, 1, 1, nullptr), 0) << trvGetErrorMsg();
    ASSERT_EQ(fpDocInsertBlankPages(doc.get(), doc->pageCount - 1, 0, 0), 0) << trvGetErrorMsg();
    const auto out = dir_ / "out.pdf";
    ASSERT_EQ(fpDocSave(out.c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    doc.reset();
    expectPages(in, inserted, out, origins);
    expectDestinations(in, out, origins);
  }
}

TEST_F(PageEditsCorpusTest, ExtractedPagesTakeWhatTheyInherit) {
  // pdkids inherits /Resources and /MediaBox, copy-foreign-objects-in
  // /Rotate 180, from their page-tree nodes.
  for (const char* relative : {"pdfjs/pdkids.pdf", "qpdf/copy-foreign-objects-in.pdf"}) {
    SCOPED_TRACE(relative);
    const auto in = corpus(relative);
    auto doc = openFile(in);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    const auto out = dir_ / "out.pdf";
    ASSERT_EQ(fpDocExtractPages(doc.get(), out.c_str(), 1, 2, 0), 0) << trvGetErrorMsg();
    expectPages(in, in, out, {{Origin::kKept, 1}, {Origin::kKept, 2}});
    auto copy = openFile(out);
    ASSERT_NE(copy, nullptr);
    for (int32_t i = 0; i < 2; ++i) {
      FPPage* page = fpDocGetPage(doc.get(), i + 1);
      FPPage* copied = fpDocGetPage(copy.get(), i);
      ASSERT_TRUE(page && copied);
      for (const char* key : {"Resources", "MediaBox", "CropBox", "Rotate"}) {
        if (fpPageGetInheritedAttr(page, key)) {
          EXPECT_NE(fpDictFindStored(copied->dict, key), nullptr) << key;
        }
      }
      EXPECT_EQ(copied->rotation, page->rotation);
      fpPageRelease(page);
      fpPageRelease(copied);
    }
    // Saved again, the source is what a save of the untouched file gives.
    ASSERT_EQ(fpDocSave((dir_ / "again.pdf").c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    auto fresh = openFile(in);
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fpDocSave((dir_ / "fresh.pdf").c_str(), fresh.get(), 0, 0, 0), 0);
    EXPECT_EQ(withoutDates(readFile(dir_ / "again.pdf")), withoutDates(readFile(dir_ / "fresh.pdf")));
  }
}

TEST_F(PageEditsCorpusTest, ProtectedDocumentsGiveNoPagesAway) {
  const auto restricted = corpus("encrypted/rc4-128-r3-nouser-noextract.pdf");
  const auto out = dir_ / "out.pdf";
  auto doc = openFile(restricted);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpDocExtractPages(doc.get(), out.c_str(), 0, 1, 0), kErrPermissionDenied);
  EXPECT_EQ(fpDocInsertBlankPages(doc.get(), 0, 1, 0), kErrPermissionDenied);
  EXPECT_EQ(fpDocDeletePage(doc.get(), 0), kErrPermissionDenied);
  EXPECT_FALSE(std::filesystem::exists(out));
  auto plain = openFile(corpus("normalized/pypdf/004-pdflatex-4-pages/pdflatex-4-pages.pdf"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(fpDocInsertPagesFromFile(plain.get(), restricted.c_str(), 0, 1, nullptr), kErrPermissionDenied);
  EXPECT_EQ(plain->pageCount, 4);
  // With the owner password the pages come out, deciphered.
  for (const char* relative :
       {"encrypted/rc4-128-r3-nouser-noextract.pdf", "encrypted/rc4-40-r2-nouser-restricted.pdf"}) {
    const std::string password = "owner";
    SCOPED_TRACE(relative);
    auto open = openFile(corpus(relative), password);
    ASSERT_NE(open, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(fpDocExtractPages(open.get(), out.c_str(), 0, 1, 0), 0) << trvGetErrorMsg();
    EXPECT_TRUE(qpdfChecks(out));
    const auto texts = pageTexts(out);
    ASSERT_TRUE(texts);
    ASSERT_EQ(texts->size(), 1u);
    CommandResult source = runCommand("pdftotext -q -l 1 -upw " + shellQuote(password) + " -opw " +
                                      shellQuote(password) + " " + shellQuote(corpus(relative).string()) + " -");
    EXPECT_EQ((*texts)[0] + "\f", source.output);
  }
}

}  // namespace
}  // namespace folvo::test
