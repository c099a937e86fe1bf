/*
 * Checks the helpers that take a path apart and the one that shortens a long file name, mostly
 * through tables of inputs and expected parts. Splitting works on the last separator, and the
 * extension starts at the last dot; pathBaseName gives the result of doing both. The splitting
 * helpers write into buffers of a stated size and refuse a part that does not fit, while
 * pathShorten edits the path in place.
 */
#include "core/base/path_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/error_status.h"

// The last separator of either kind decides. A backslash is dropped, but a slash stays at the
// front of the name, so "a/b" gives "a" and "/b".
TEST(PathSplit, DirectoryAndName) {
  const struct {
    const char* path;
    const char* dir;
    const char* name;
  } cases[] = {
      {"a\\b.txt", "a", "b.txt"},
      {"a/b", "a", "/b"},
      {"b", "", "b"},
      {"/b", "", "/b"},  // position 0 is not examined
      {"\\b", "", "\\b"},
      {"c:\\x/y\\z", "c:\\x/y", "z"},
      {"dir/", "dir", "/"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // Filled beforehand so that an empty part has to be written, not merely left alone.
    char dir[32] = "junk", name[32] = "junk";
    EXPECT_EQ(pathSplit(dir, sizeof dir, name, sizeof name, c.path), 0) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
  }
  char name[8];
  // A null buffer means the caller does not want that part.
  EXPECT_EQ(pathSplit(nullptr, 0, name, sizeof name, "x/y"), 0);
  EXPECT_STREQ(name, "/y");
}

TEST(PathSplit, PartsThatDoNotFitAreRefused) {
  char dir[4] = "x", name[4] = "x";
  // "abcd" needs five bytes with its terminator. Both outputs are emptied, even the name, which
  // would have fitted.
  EXPECT_EQ(pathSplit(dir, sizeof dir, name, sizeof name, "abcd\\e"), kErrBufferTooSmall);
  EXPECT_STREQ(dir, "");
  EXPECT_STREQ(name, "");
  EXPECT_EQ(pathSplit(dir, sizeof dir, name, sizeof name, "abc\\defg"), kErrBufferTooSmall);
  EXPECT_STREQ(trvGetErrorMsg(), "pathSplit");
  // Three characters and the terminator fill each buffer exactly.
  EXPECT_EQ(pathSplit(dir, sizeof dir, name, sizeof name, "abc\\def"), 0);
}

TEST(PathSplit, WideText) {
  char16_t dir[16], name[16];
  EXPECT_EQ(istrPathSplit(dir, 16, name, 16, u"r\u00e9p/f\u20ac.pdf"), 0);
  EXPECT_EQ(std::u16string(dir), u"r\u00e9p");
  EXPECT_EQ(std::u16string(name), u"/f\u20ac.pdf");
  EXPECT_EQ(istrPathSplit(dir, 16, name, 16, u"a\\b"), 0);
  EXPECT_EQ(std::u16string(name), u"b");
  EXPECT_EQ(istrPathSplit(dir, 2, name, 16, u"ab\\c"), kErrBufferTooSmall);
  EXPECT_STREQ(trvGetErrorMsg(), "istrPathSplit");
}

// A dot in first position does not start an extension, so ".profile" stays whole.
TEST(PathSplitExtension, LastDotNotFirst) {
  const struct {
    const char* path;
    const char* base;
    const char* ext;
  } cases[] = {
      {"file.tar.gz", "file.tar", ".gz"},
      {".profile", ".profile", ""},
      {"noext", "noext", ""},
      {"dir.d/file", "dir", ".d/file"},  // separators do not stop the search
      {"a.", "a", "."},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    char base[32], ext[32];
    EXPECT_EQ(pathSplitExtension(base, sizeof base, ext, sizeof ext, c.path), 0);
    EXPECT_STREQ(base, c.base) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char base[4];
  EXPECT_EQ(pathSplitExtension(base, sizeof base, nullptr, 0, "long.x"), kErrBufferTooSmall);
}

// The name is cut off first and its extension second, which is why ".hidden" in "/.hidden" keeps
// its leading dot, and why "dir/" leaves nothing.
TEST(PathBaseName, NameWithoutLastExtension) {
  const struct {
    const char* path;
    const char* out;
  } cases[] = {
      {"c:\\dir\\file.tar.gz", "file.tar"},
      {"/home/u/report.pdf", "report"},
      {"dir/", ""},
      {"plain", "plain"},
      {"/.hidden", ".hidden"},
      {"a\\b/c.d", "c"},
  };
  for (const auto& c : cases) {
    char out[32] = "junk";
    EXPECT_EQ(pathBaseName(out, sizeof out, c.path), 0);
    EXPECT_STREQ(out, c.out) << c.path;
  }
  char small[4] = "x";
  EXPECT_EQ(pathBaseName(small, sizeof small, "/a/long.pdf"), kErrBufferTooSmall);
  EXPECT_STREQ(small, "");
}

namespace {

std::string toUtf8(const std::u32string& text);

// Deleting one character at a time, as the shortening is defined, until
// the name's bytes fit.
std::u32string shortenedByDeletion(std::u32string name) {
  while (toUtf8(name).size() > kMaxNameBytes) name.erase(name.size() / 2 - 1, 1);
  return name;
}

// Every character differs, so removing the wrong one shows. Even 1000 of them end at 0x4E7, below
// 0x800, so each takes two bytes in UTF-8.
std::u32string numbered(std::size_t count) {
  std::u32string name;
  for (std::size_t i = 0; i < count; ++i) name += static_cast<char32_t>(0x100 + i);
  return name;
}

// Handles one-byte and two-byte characters, which is enough for the names numbered() makes: 0x100
// becomes the bytes C4 80.
std::string toUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

TEST(PathShorten, ShortNamesStay) {
  // The whole path is longer than the limit but the name is exactly at it, so this shows that the
  // folder does not count.
  std::string path = "/dir/" + std::string(kMaxNameBytes, 'x');
  std::string copy = path;
  pathShorten(copy.data());
  EXPECT_EQ(std::string(copy.c_str()), path);
}

// Names of two-byte characters lose whole characters from their middle
// until their bytes fit: the start and the end stay.
TEST(PathShorten, LongNamesLoseTheirMiddle) {
  for (std::size_t count : {128u, 129u, 256u, 257u, 300u, 511u, 1000u}) {
    const std::u32string name = numbered(count);
    for (const char* dir : {"", "a/b/", "c:\\x\\"}) {
      std::string path = dir + toUtf8(name);
      pathShorten(path.data());
      // Reading through c_str() stops at the new terminator; the string object still has its old
      // length.
      EXPECT_EQ(std::string(path.c_str()), dir + toUtf8(shortenedByDeletion(name))) << count << " " << dir;
      EXPECT_LE(std::strlen(path.c_str()) - std::strlen(dir), kMaxNameBytes);
    }
  }
}

// A long name with a number and an extension at its end keeps them, and
// names that differ only there stay apart.
TEST(PathShorten, TheEndOfALongNameStays) {
  const std::string stem(248, 'd');
  std::string one = "out/" + stem + "01-00.png", two = "out/" + stem + "-BkMrk.html";
  pathShorten(one.data());
  pathShorten(two.data());
  // Cuts the string to its new terminator, so that the checks below can count back from the end.
  one.resize(std::strlen(one.c_str()));
  two.resize(std::strlen(two.c_str()));
  EXPECT_EQ(one.size(), 4 + kMaxNameBytes);
  EXPECT_EQ(one.substr(one.size() - 9), "01-00.png");
  EXPECT_EQ(two.substr(two.size() - 11), "-BkMrk.html");
  EXPECT_EQ(one.rfind("out/ddd", 0), 0u);
}
