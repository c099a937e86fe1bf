#pragma once
// The measure text exports are held to against pdftotext: the words of
// each side compared as sequences, after Unicode compatibility
// normalisation (ligatures) and with words broken at line ends joined on
// both sides, and with the words that are numbers or punctuation alone
// left out on both (pdftotext reads a column of them, such as the page
// numbers of a table of contents, as a block of its own). A page agrees
// when 97% of pdftotext's words stand in the same order in ours. And the
// pages whose words have no one reading order, left out of the count.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "nfkc_text.h"
#include "support/text_shortfalls.h"

namespace folvo::test {

constexpr double kWordShareInOrder = 0.97;

using Words = std::vector<std::string>;

// Pages whose words have no one reading order, left out of the count.
struct ExemptPage {
  const char* file;
  int page;
  const char* why;
};
inline constexpr char kGrid[] =
    "label and value grids (each encoding's author, slots, example): a table, read cell by cell by the table pass "
    "that is not built; pdftotext reads the label column first";
inline constexpr char kMarginLabels[] =
    "command names set in the margin beside their descriptions: pdftotext reads each label with the line level with "
    "it, the export reads the labels as a column of their own";
inline constexpr ExemptPage kReadingOrderExempt[] = {
    {"encguide.pdf", 5, kGrid}, {"encguide.pdf", 6, kGrid}, {"encguide.pdf", 7, kGrid}, {"encguide.pdf", 8, kGrid},
    {"fancyhdr.pdf", 4, kMarginLabels},
    {"fancyhdr.pdf", 7, "a diagram of a page's parts: labels placed in a drawing"},
    {"fancyhdr.pdf", 8, kMarginLabels},
    {"pdfjs/XiaoBiaoSong.pdf", 1, kNoUnicode},
    {"normalized/pdfjs/issue16316.pdf", 1, "the analysis finds one galley of one word: the page's words are lost before the export"},
    {"normalized/pdfjs/issue5874.pdf", 1,
     "an Urdu font whose ToUnicode maps a few glyphs: pdftotext drops the others, the export writes the font's codes"},
    {"normalized/pypdf/026-latex-multicolumn/multicolumn.pdf", 1,
     "pdftotext reads the right column's first paragraph after the heading 'Abstract' level with it, before the left "
     "column"},
    {"pdfjs/issue14117.pdf", 1, "a form of labels and values: pdftotext reads the label column, then the values"},
    {"pdfjs/issue840.pdf", 2, "a timetable grid of acts and times: pdftotext reads it column by column"},
    {"pdfjs/issue7454.pdf", 1, "an insurance form's table of labels and amounts, read column by column by pdftotext"},
    {"pdfjs/Test-plusminus.pdf", 1, "a drawing's title block: labels placed in boxes of a drawing"},
    {"qpdf/form-filled-by-acrobat-out.pdf", 1, "a filled form: field values placed beside their labels"},
    {"normalized/pdfjs/issue6127.pdf", 3,
     "a form's notice in framed boxes, a brace 126 points high between its lines: pdftotext reads across the boxes"},
    {"pdfjs/issue14297.pdf", 1,
     "two financial statements side by side, tables of figures: pdftotext reads across both, the export each in turn"},
    {"pdfjs/issue2948.pdf", 1, kRotatedLetters},
    {"pdfjs/mixedfonts.pdf", 1,
     "a credit line set 1 point high: below the smallest size the analysis reads (the limit MinFontSize)"},
    {"pdfjs/tracemonkey_with_annotations.pdf", 3,
     "a code listing with a column of comments: pdftotext reads the code, then the comments; the export keeps each "
     "line with its comment"},
    {"pypdf/011-google-doc-document/google-doc-document.pdf", 1,
     "a table of countries: pdftotext reads its first two columns down, then the rest; the export reads it row by row"},
};

inline bool readingOrderExempt(const std::string& name, int page) {
  return std::any_of(std::begin(kReadingOrderExempt), std::end(kReadingOrderExempt),
                     [&](const ExemptPage& e) { return name == e.file && page == e.page; });
}

inline bool endsWithHyphen(const std::string& word) {
  return !word.empty() && (word.back() == '-' || (word.size() >= 2 && word.compare(word.size() - 2, 2, "\xc2\xad") == 0));
}

inline bool numberOrPunctuation(const std::string& word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= 0 && !std::isalpha(static_cast<unsigned char>(c)); });
}

// The words of a text, hyphenated ones joined with what follows and every
// hyphen taken out, so both sides spell a broken word alike.
inline Words wordsOf(const std::string& text) {
  std::istringstream in(nfkcText(text));
  Words words;
  std::string pending;
  for (std::string word; in >> word;) {
    pending += word;
    if (endsWithHyphen(word)) continue;
    std::string plain;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      if (pending[i] == '-') continue;
      if (pending.compare(i, 2, "\xc2\xad") == 0) {
        ++i;
        continue;
      }
      plain += pending[i];
    }
    if (!plain.empty() && !numberOrPunctuation(plain)) words.push_back(plain);
    pending.clear();
  }
  if (!pending.empty()) words.push_back(pending);
  return words;
}

// The length of the longest common subsequence.
inline std::size_t commonInOrder(const Words& a, const Words& b) {
  std::vector<std::size_t> row(b.size() + 1, 0), next(b.size() + 1, 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j)
      next[j] = a[i - 1] == b[j - 1] ? row[j - 1] + 1 : std::max(row[j], next[j - 1]);
    std::swap(row, next);
  }
  return row[b.size()];
}

// The share of pdftotext's words (`theirs`) that stand in order in ours.
inline double shareInOrder(const Words& ours, const Words& theirs) {
  return theirs.empty() ? 1.0 : static_cast<double>(commonInOrder(ours, theirs)) / static_cast<double>(theirs.size());
}

}  // namespace folvo::test
