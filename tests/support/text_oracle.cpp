/*
 * Gets the words of PDF pages and their boxes from pdftotext by scanning its XHTML as plain text,
 * without an XML parser. pdftotextWords runs the tool and passes its output to parseBBoxPages,
 * which opens a page at each page tag and adds the words that follow to the latest one. parseWord
 * cuts out one element and moves the scan position on.
 */
#include "support/text_oracle.h"

#include <charconv>

#include "support/shell.h"

namespace folvo::test {

namespace {

float attribute(const std::string& tag, const char* name) {
  // The number ends at the closing quote, where from_chars stops; a missing attribute gives 0.
  std::string key = std::string(name) + "=\"";
  std::size_t at = tag.find(key);
  float value = 0;
  if (at == std::string::npos) return value;
  const char* first = tag.data() + at + key.size();
  std::from_chars(first, tag.data() + tag.size(), value);
  return value;
}

std::string unescape(const std::string& text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}};
  std::string out;
  // One pass over the source, never over what was already replaced: &amp;lt; comes out as &lt; and
  // not as a bare bracket.
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : kEntities) {
      std::string_view name(entity);
      if (text.compare(i, name.size(), name) == 0) {
        out += character;
        i += name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// Reads the word element starting at `at`. `next` receives the position of its closing tag, or
// npos when the element is cut short, which ends the caller's scan.
OracleWord parseWord(const std::string& xhtml, std::size_t at, std::size_t* next) {
  OracleWord word;
  std::size_t tagEnd = xhtml.find('>', at);
  std::size_t close = xhtml.find("</word>", at);
  if (tagEnd == std::string::npos || close == std::string::npos || close < tagEnd) {
    *next = std::string::npos;
    return word;
  }
  std::string tag = xhtml.substr(at, tagEnd - at);
  word.text = unescape(xhtml.substr(tagEnd + 1, close - tagEnd - 1));
  word.xMin = attribute(tag, "xMin");
  word.yMin = attribute(tag, "yMin");
  word.xMax = attribute(tag, "xMax");
  word.yMax = attribute(tag, "yMax");
  *next = close;
  return word;
}

}  // namespace

std::vector<OraclePage> parseBBoxPages(const std::string& xhtml) {
  std::vector<OraclePage> pages;
  std::size_t at = 0;
  while ((at = xhtml.find('<', at)) != std::string::npos) {
    // The trailing space in the pattern keeps out longer tag names that merely begin alike.
    if (xhtml.compare(at, 6, "<page ") == 0) {
      pages.emplace_back();
      ++at;
    } else if (xhtml.compare(at, 6, "<word ") == 0 && !pages.empty()) {
      pages.back().push_back(parseWord(xhtml, at, &at));
      if (at == std::string::npos) break;
    } else {
      ++at;
    }
  }
  return pages;
}

std::optional<std::vector<OraclePage>> pdftotextWords(const std::filesystem::path& pdf, int first, int last) {
  // A few pages take well under a second; a file that keeps pdftotext busy
  // longer (some crafted ones spin for minutes) is left out.
  CommandResult result = runCommand("pdftotext -q -raw -bbox -f " + std::to_string(first) + " -l " +
                                        std::to_string(last) + " " + shellQuote(pdf.string()) + " -",
                                    5);
  if (result.status != 0) return std::nullopt;
  return parseBBoxPages(result.output);
}

}  // namespace folvo::test
