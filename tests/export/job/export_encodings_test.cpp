// Every row of the encodings table: its converter opens, and a Latin,
// Greek and Cyrillic sample written through it decodes with iconv, each
// character either itself or, where the encoding lacks it, its "[hex]"
// escape; and the escape form and converter of each export type.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "analysis/services/analysis_services.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_convert.h"
#include "core/text/istr_encoding.h"
#include "core/text/istr_escape.h"
#include "doc/annotitems/annot_item_services.h"
#include "export/job/export_job.h"
#include "export/output/style_output.h"
#include "export/services/export_services.h"
#include "export/sinks/file_nozzle.h"
#include "export/textstyle/encodings.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

constexpr char16_t kSample[] = u"Caf\u00e9 na\u00efve \u00c5 \u03a9\u03b1\u03b2 \u0416\u0438\u0437\u043d\u044c \u20ac";

// Where glibc's iconv spells a charset otherwise (its ISO-2022-JP-2 reads
// the JIS X 0212 letters of ISO-2022-JP-1). The Mac Greek and Turkish and
// the HZ tables it lacks, and the Mac Cyrillic whose euro sign its older
// table reads as the currency sign, are decoded by ICU's uconv.
const std::map<std::string, std::string> kIconvNames = {
    {"x-mac-ce", "MAC-CENTRALEUROPE"}, {"DOS-862", "CP862"},   {"iso-8859-8-i", "ISO-8859-8"},
    {"ks_c_5601-1987", "CP949"},       {"ibm861", "IBM861"}, {"iso-2022-jp", "ISO-2022-JP-2"}};
const std::map<std::string, std::string> kUconvNames = {{"x-mac-greek", "x-mac-greek"},
                                                        {"x-mac-turkish", "x-mac-turkish"},
                                                        {"x-mac-cyrillic", "x-mac-cyrillic"},
                                                        {"hz-gb-2312", "HZ-GB-2312"}};

class ExportEncodingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(trvExportJoinToolkit(), 0);
    ASSERT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), 0) << trvGetErrorMsg();
    ASSERT_EQ(loadEncodings(&job_), 0);
    scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    istrSetEncoding(nullptr);
    istrSetEscape(2, "", "");
    freeEncodings(&job_);
    while (ravlinIsStarted()) ravlinTerm();
    trvJoinExportServices(nullptr);
    std::filesystem::remove_all(scratch_);
  }

  // The sample written through row `row`'s converter into a file.
  std::filesystem::path writeSample(int row) {
    job_.type = kExportPlainText;
    job_.encodingIndex = row;
    EXPECT_EQ(exportSetEncoding(&job_), 0) << job_.encodings[row].converter << ": " << trvGetErrorMsg();
    const auto path = scratch_ / ("row" + std::to_string(row) + ".txt");
    Nozzle* sink = trvFileNozzleCreateAtomic(path.c_str(), 1);
    EXPECT_NE(sink, nullptr);
    EXPECT_EQ(trvNozzlePush(sink), 0);
    EXPECT_EQ(writeToSinks(nullptr, kSample, 0), 0) << trvGetErrorMsg();
    EXPECT_EQ(trvFileNozzleCommit(sink), 0);
    trvNozzlePop();
    return path;
  }

  ExportJob job_{};
  std::filesystem::path scratch_;
};

// The decoded output read back: each sample character itself or its escape.
bool matchesSample(const std::string& decoded, std::string* why) {
  std::size_t at = 0;
  for (const char16_t* c = kSample; *c; ++c) {
    const char16_t one[2] = {*c, 0};
    char* utf8 = istrtoUTF8Alloc(one);
    const std::string itself = utf8;
    std::free(utf8);
    char escape[16];
    std::snprintf(escape, sizeof escape, "[%04x]", static_cast<unsigned>(*c));
    if (decoded.compare(at, itself.size(), itself) == 0) at += itself.size();
    else if (decoded.compare(at, std::strlen(escape), escape) == 0) at += std::strlen(escape);
    else {
      *why = "at " + std::to_string(at) + " expected " + itself + " or " + escape + " in: " + decoded;
      return false;
    }
  }
  if (at != decoded.size()) *why = "left over: " + decoded.substr(at);
  return at == decoded.size();
}

TEST_F(ExportEncodingsTest, EveryRowWritesTheSampleThatIconvDecodes) {
  if (!programAvailable("iconv") || !programAvailable("uconv")) GTEST_SKIP() << "iconv or uconv missing";
  ASSERT_EQ(job_.encodingCount, kEncodingCount);
  for (int row = 0; row < job_.encodingCount; ++row) {
    const std::string charset = job_.encodings[row].charset;
    const auto path = writeSample(row);
    const bool viaUconv = kUconvNames.count(charset) != 0;
    const std::string name =
        viaUconv ? kUconvNames.at(charset) : kIconvNames.count(charset) ? kIconvNames.at(charset) : charset;
    const CommandResult decoded =
        runCommand(std::string(viaUconv ? "uconv" : "iconv") + " -f " + shellQuote(name) + " -t UTF-8 " + shellQuote(path.string()));
    EXPECT_EQ(decoded.status, 0) << "row " << row << " " << charset;
    std::string why;
    EXPECT_TRUE(matchesSample(decoded.output, &why)) << "row " << row << " " << charset << ": " << why;
  }
}

TEST_F(ExportEncodingsTest, EncodingsHoldTheirScripts) {
  const struct {
    int row;
    const char* expected;  // in the decoded output
  } rows[] = {{17, "\u03a9\u03b1\u03b2"}, {19, "\u03a9\u03b1\u03b2"}, {13, "\u0416\u0438\u0437\u043d\u044c"},
              {16, "\u0416\u0438\u0437\u043d\u044c"}, {37, "Caf\u00e9 na\u00efve \u00c5"}, {33, "\u20ac"},
              {3, "Caf[00e9]"}};
  for (const auto& row : rows) {
    const auto path = writeSample(row.row);
    const CommandResult decoded = runCommand("iconv -f " + shellQuote(job_.encodings[row.row].charset) + " -t UTF-8 " +
                                             shellQuote(path.string()));
    EXPECT_NE(decoded.output.find(row.expected), std::string::npos) << "row " << row.row << ": " << decoded.output;
  }
}

TEST_F(ExportEncodingsTest, IndexesAndUnicodeRows) {
  EXPECT_TRUE(isUnicodeEncoding(&job_, 33));
  EXPECT_FALSE(isUnicodeEncoding(&job_, 37));
  EXPECT_FALSE(isUnicodeEncoding(&job_, kEncodingCount));
  EXPECT_FALSE(isUnicodeEncoding(&job_, -1));
  EXPECT_STREQ(job_.encodings[14].charset, "koi8-r");
  EXPECT_STREQ(job_.encodings[10].charset, "hz-gb-2312");
  EXPECT_STREQ(job_.encodings[31].charset, "x-mac-turkish");
}

// The escape of a character the encoding cannot hold, by type, for a row
// that is Unicode and one that is not, and the converter opened.
TEST_F(ExportEncodingsTest, EscapesAndConvertersFollowEachType) {
  constexpr int kUtf8Row = 33, kWindows1252Row = 37;
  const struct {
    int type;
    int flag;
    const char* start;
    const char* end;
  } single[] = {{0, 2, "[", "]"},     {1, 2, "&#x", ";"}, {2, 2, "&#x", ";"},           {3, 2, "&#x", ";"},
                {4, 2, "&#x", ";"},   {5, 16, "", ""},    {6, 16, "", ""},              {7, 106, "\\uc1\\u", "\\'2a"},
                {8, 2, "[", "]"},     {9, 2, "[", "]"},   {12, 2, "[", "]"}};
  for (const auto& row : single)
    for (int encoding : {kWindows1252Row, kUtf8Row}) {
      job_.type = row.type;
      job_.encodingIndex = encoding;
      ASSERT_EQ(exportSetEncoding(&job_), 0) << row.type;
      // A Unicode row writes UTF-8 for plain text and HTML.
      const bool utf8 = encoding == kUtf8Row && row.type >= 0 && row.type <= 4;
      int flag = 0;
      char start[kEscapeSequenceSize] = {}, end[kEscapeSequenceSize] = {};
      istrGetEscape(&flag, start, end);
      EXPECT_EQ(flag, utf8 ? 16 : row.flag) << row.type << " row " << encoding;
      EXPECT_STREQ(start, utf8 ? "" : row.start) << row.type << " row " << encoding;
      EXPECT_STREQ(end, utf8 ? "" : row.end) << row.type << " row " << encoding;
      // Open eBook is UTF-8 whatever the row; RTF escapes itself rather
      // than convert to UTF-8; a Palm document is bytes whatever the row,
      // and SYLK with a Unicode row (its readers take no UTF-8).
      const bool unconverted = ((row.type == 7 || row.type == 9) && encoding == kUtf8Row) || row.type == 8;
      EXPECT_EQ(istrConverterOpen() != 0, !unconverted) << row.type << " row " << encoding;
      char converted[8] = {};
      const bool utf8Converter = encoding == kUtf8Row || row.type == 5 || row.type == 6;
      if (unconverted) continue;
      istrConvert(u"\u00e9", converted, sizeof converted);
      // RTF writes the code page's bytes above 127 in its own form.
      EXPECT_STREQ(converted, utf8Converter ? "\xc3\xa9" : row.type == 7 ? "\\'e9" : "\xe9") << row.type << " row " << encoding;
    }
}

}  // namespace
}  // namespace folvo::test
