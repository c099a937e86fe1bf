/*
 * Checks the text form of the current date and the formatting of PDF dates by strftime patterns,
 * including input that is no date.
 */
#include "core/text/pdf_date.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(PdfDate, NowHasPdfForm) {
  const std::string now = pdfDateNow();
  ASSERT_EQ(now.size(), 16u);
  EXPECT_EQ(now.substr(0, 2), "D:");
  // After D: come 14 digits and no time zone: 2 + 14 = 16 characters.
  EXPECT_EQ(now.find_first_not_of("0123456789", 2), std::string::npos);
  EXPECT_GE(now.substr(2, 4), "2024");
}

TEST(PdfDate, Format) {
  // The zone suffix does not shift the time. Fields out of range carry over: second 60 of 23:59 on
  // 29 February 2024 becomes midnight on 1 March.
  const struct {
    const char* date;
    const char* format;
    const char* out;
  } cases[] = {
      {"D:20240102030405+01'00'", "%Y-%m-%d %H:%M:%S", "2024-01-02 03:04:05"},
      {"20240102030405Z", "%Y-%m-%d %H:%M:%S", "2024-01-02 03:04:05"},
      {"D:20231301000000", "%Y-%m-%d", "2024-01-01"},  // month 13 normalised
      {"D:20240229235960", "%m-%d %H:%M", "03-01 00:00"},
      {"D:2024010203040", "%Y", "2024010203040"},       // 13 digits: copied
      {"D:Tuesday", "%Y", "Tuesday"},
      {"", "%Y", ""},
  };
  for (const auto& c : cases) {
    char out[200];
    pdfDateFormat(out, sizeof out, c.format, c.date);
    EXPECT_STREQ(out, c.out) << c.date;
  }
}

TEST(PdfDate, FormatRespectsSizeAndNulls) {
  char out[8] = "keep";
  pdfDateFormat(out, sizeof out, "%Y-%m-%d", "D:20240102030405");
  // Seven characters and the terminator fill the 8 bytes.
  EXPECT_STREQ(out, "2024-01");
  // A null format leaves the buffer as it was.
  pdfDateFormat(out, sizeof out, nullptr, "D:20240102030405");
  EXPECT_STREQ(out, "2024-01");
  pdfDateFormat(nullptr, sizeof out, "%Y", "D:20240102030405");
  pdfDateFormat(out, 4, "%Y", "a long text that is not a date");
  EXPECT_STREQ(out, "a l");
}
