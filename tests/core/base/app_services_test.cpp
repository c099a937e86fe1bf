/*
 * Checks the program-wide services: the program's folder, the stored document path and the
 * converter functions with a _3_6 suffix. Both path getters fill a caller's buffer and return a
 * status, and one that is too small gets an empty string instead of a shortened path. The document
 * path is shared state, so its test runs from unset through set to cleared again.
 */
#include "core/base/app_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/error_status.h"

TEST(AppServices, ProgramFolder) {
  const std::string expected = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  char folder[4096];
  ASSERT_EQ(getProgramFolder(folder, sizeof folder), 0);
  EXPECT_EQ(std::string(folder), expected);
  EXPECT_NE(std::string(folder).back(), '/');

  char small[4] = "x";
  EXPECT_EQ(getProgramFolder(small, sizeof small), kErrBufferTooSmall);
  EXPECT_STREQ(small, "");
  EXPECT_STREQ(trvGetErrorMsg(), "getProgramFolder");
  // The path's length plus one byte for the terminator is the smallest size that must succeed.
  std::string exact(expected.size() + 1, '#');
  EXPECT_EQ(getProgramFolder(exact.data(), exact.size()), 0);
}

TEST(AppServices, DocumentPath) {
  char path[32] = "junk";
  EXPECT_EQ(getDocumentPath(path, sizeof path), 0);
  EXPECT_STREQ(path, "");

  ASSERT_EQ(setDocumentPath("/tmp/r\xC3\xA9sum\xC3\xA9.pdf"), 0);
  EXPECT_EQ(getDocumentPath(path, sizeof path), 0);
  EXPECT_STREQ(path, "/tmp/r\xC3\xA9sum\xC3\xA9.pdf");

  char small[8] = "junk";
  EXPECT_EQ(getDocumentPath(small, sizeof small), kErrBufferTooSmall);
  EXPECT_STREQ(small, "");  // never a cut path
  EXPECT_EQ(getDocumentPath(small, 0), kErrBufferTooSmall);

  ASSERT_EQ(setDocumentPath(nullptr), 0);
  EXPECT_EQ(getDocumentPath(path, sizeof path), 0);
  EXPECT_STREQ(path, "");
}

TEST(AppServices, ConverterEntryPoints) {
  UErrorCode code = U_ZERO_ERROR;
  EXPECT_EQ(ucnv_open_3_6("no-such-encoding", &code), nullptr);
  EXPECT_TRUE(U_FAILURE(code));

  // ICU functions return at once when handed a failing code, so the failure left by the first open
  // must be cleared.
  code = U_ZERO_ERROR;
  UConverter* converter = ucnv_open_3_6("ISO-8859-1", &code);
  ASSERT_TRUE(U_SUCCESS(code));
  char out[8];
  EXPECT_EQ(ucnv_fromUChars_3_6(converter, out, sizeof out, u"\u00e9t\u00e9", -1, &code), 3);
  EXPECT_STREQ(out, "\xE9t\xE9");

  const UChar source[] = u"ab";
  const UChar* from = source;
  char* to = out;
  code = U_ZERO_ERROR;
  // The call advances both pointers and writes no terminator here, so the result is the range from
  // out to the moved pointer.
  ucnv_fromUnicode_3_6(converter, &to, out + sizeof out, &from, source + 2, nullptr, true, &code);
  EXPECT_TRUE(U_SUCCESS(code));
  EXPECT_EQ(std::string(out, to), "ab");
  ucnv_close_3_6(converter);
  ucnv_close_3_6(nullptr);

  char name[64];
  code = U_ZERO_ERROR;
  int32_t length = u_charName_3_6(0x20AC, U_UNICODE_CHAR_NAME, name, sizeof name, &code);
  EXPECT_TRUE(U_SUCCESS(code));
  EXPECT_EQ(std::string(name, length), "EURO SIGN");
}
