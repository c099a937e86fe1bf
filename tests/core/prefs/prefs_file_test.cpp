/*
 * Checks the preferences file format from both sides: what prefsSave writes, byte for byte, and
 * what prefsLoad accepts, refuses or reads back. Most tests write a small file into a scratch
 * folder or save a store there, then load it and compare values, error codes and messages. Other
 * tests cover included files, scrambled files and saves that fail, where the folder must hold
 * nothing but what was there before. The last test loads the preferences file kept in the source
 * tree.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "core/prefs/prefs.h"
#include "core/prefs/scramble.h"
#include "file_test_helpers.h"
#include "prefs_test_support.h"
#include "support/file_io.h"

using folvo::test::PrefsPtr;
using folvo::test::prefsHeader;
using folvo::test::readFile;
using folvo::test::storedString;
using folvo::test::writeFile;

namespace {

class PrefsFile : public folvo::test::ScratchTest {
 protected:
  // Saves `prefs` and returns the file's text.
  std::string saved(const Prefs* prefs) {
    EXPECT_EQ(prefsSave(prefs, at("out.cfg").c_str()), 0) << trvGetErrorMsg();
    return readFile(at("out.cfg"));
  }
  // A failed load is reported but does not end the test, so the pointer returned may be empty.
  PrefsPtr load(const std::string& name) {
    Prefs* prefs = nullptr;
    EXPECT_EQ(prefsLoad(&prefs, at(name).c_str(), nullptr, nullptr), 0) << trvGetErrorMsg();
    return PrefsPtr(prefs);
  }
  // Loading `text` fails with `code`, leaving no store.
  void expectLoadFails(const std::string& text, int code, const std::string& message) {
    writeFile(at("bad.cfg"), text);
    // The bogus start value shows that a failing load sets the pointer to null itself. The message
    // is matched as a part, since the full text may name paths.
    Prefs* prefs = reinterpret_cast<Prefs*>(1);
    EXPECT_EQ(prefsLoad(&prefs, at("bad.cfg").c_str(), nullptr, nullptr), code) << text;
    EXPECT_EQ(prefs, nullptr);
    EXPECT_NE(std::string(trvGetErrorMsg()).find(message), std::string::npos) << trvGetErrorMsg();
  }
};

TEST_F(PrefsFile, ValuesAreEscapedAndReadBack) {
  // Units above one byte become \x and exactly four hex digits, so the 5 after the euro sign is
  // not drawn into the escape. Smaller units outside plain text become three octal digits: U+00E9
  // is 233, written \351, and U+007F is 127, written \177. A tab stays as it is.
  const struct {
    std::u16string value;
    std::string written;
  } cases[] = {
      {u"a;b\\c", "a\\;b\\\\c"},
      {u"\u20ac5", "\\x20ac5"},
      {u"caf\u00e9", "caf\\351"},
      {u"tab\there", "tab\there"},
      {u"bell\u0007\u007f", "bell\\007\\177"},
      // A unit 1 is an octal escape: it never turns the digits after it into a \x escape.
      {u"\u000141", "\\00141"},
      {u"two\r\nlines\nend", "two\r\nlines\r\nend"},
  };
  for (const auto& c : cases) {
    PrefsPtr prefs(prefsCreate("Folvo", 3));
    ASSERT_EQ(prefsSetIstr(prefs.get(), "PREFS", "Key", c.value.c_str()), 0);
    std::string text = saved(prefs.get());
    EXPECT_NE(text.find("Key =" + c.written + ";\r\n"), std::string::npos) << text;
    PrefsPtr back = load("out.cfg");
    ASSERT_TRUE(back);
    // A lone line feed is written as CR LF and so comes back as CR LF, while an existing pair is
    // not doubled. This is the one case whose value changes on the way through the file.
    std::u16string expected = c.value == u"two\r\nlines\nend" ? u"two\r\nlines\r\nend" : c.value;
    EXPECT_EQ(std::u16string(prefsGetIstr(back.get(), "PREFS", "Key")), expected) << c.written;
  }
}

TEST_F(PrefsFile, HeaderAndSectionLayout) {
  PrefsPtr prefs(prefsCreate("Tarvel Folvo", 12));
  ASSERT_EQ(prefsSetString(prefs.get(), "PREFS", "Do Auto Save", "true"), 0);
  // The comparison covers the whole file, so the blank lines after the header and after the end
  // marker are part of the format, as is the space before the equals sign.
  EXPECT_EQ(saved(prefs.get()),
            "TARVEL PREFS\r\nOWNER:Tarvel Folvo\r\nVERSION:12\r\n\r\n"
            "[PREFS]\r\nDo Auto Save =true;\r\n[-- END --]\r\n\r\n");
  Prefs* back = nullptr;
  // The owner text is handed over to the caller, who releases it with free. The other loads pass
  // null because they do not want it.
  char* owner = nullptr;
  int version = 0;
  ASSERT_EQ(prefsLoad(&back, at("out.cfg").c_str(), &owner, &version), 0);
  EXPECT_STREQ(owner, "Tarvel Folvo");
  EXPECT_EQ(version, 12);
  EXPECT_EQ(back->sourcePath, at("out.cfg"));
  std::free(owner);
  prefsFree(back);
}

TEST_F(PrefsFile, LongValuesWrapAfter77Characters) {
  const std::string value(100, 'v');
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  ASSERT_EQ(prefsSetString(prefs.get(), "S", "k", value.c_str()), 0);
  // The 100 characters are split as 77 and 23. The backslash before the line break marks it as a
  // continuation, and the reader drops both when it joins the value again.
  EXPECT_NE(saved(prefs.get()).find("k =" + std::string(77, 'v') + "\\\r\n" + std::string(23, 'v') + ";\r\n"),
            std::string::npos);
  EXPECT_EQ(storedString(load("out.cfg").get(), "S", "k"), value);
}

TEST_F(PrefsFile, WrappingNeverSplitsAnEscape) {
  // After 76 characters there is still room, so the first six-character escape is written whole
  // and takes the line to 82. Only then does the line wrap, with the second escape starting the
  // next one. A break inside an escape would change the value read back.
  std::u16string value(76, u'x');
  value += u"\u20ac\u20acy";
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  ASSERT_EQ(prefsSetIstr(prefs.get(), "S", "k", value.c_str()), 0);
  EXPECT_NE(saved(prefs.get()).find(std::string(76, 'x') + "\\x20ac\\\r\n\\x20acy;"), std::string::npos);
  EXPECT_EQ(std::u16string(prefsGetIstr(load("out.cfg").get(), "S", "k")), value);
}

TEST_F(PrefsFile, SavingWritesSectionsNewestFirst) {
  // Each section loaded goes to the front of the list and the writer starts from the front, so A
  // then B is written as B then A. Saving again what was loaded therefore reverses the order.
  writeFile(at("in.cfg"), prefsHeader() + "[A]\r\na =1;\r\n[-- END --]\r\n\r\n[B]\r\nb =2;\r\n[-- END --]\r\n");
  PrefsPtr prefs = load("in.cfg");
  ASSERT_TRUE(prefs);
  const std::string text = saved(prefs.get());
  EXPECT_LT(text.find("[B]"), text.find("[A]"));
}

// Accepted here: bare line feeds, VERSION ahead of OWNER, a space before the version number and
// stray text between sections.
TEST_F(PrefsFile, ReaderIsLenient) {
  writeFile(at("in.cfg"),
            "TARVEL PREFS\nVERSION: 7\nOWNER:me\n"
            "free text outside sections is passed over\n"
            "[Empty]\n[-- END --]\n"
            "[S]\n  key one  =  spaced ; comment after the value\n"
            "two=multi\\\nline;\n"
            "three=raw\nline end;\n"
            "[-- END --]\n");
  Prefs* raw = nullptr;
  int version = 0;
  ASSERT_EQ(prefsLoad(&raw, at("in.cfg").c_str(), nullptr, &version), 0) << trvGetErrorMsg();
  PrefsPtr prefs(raw);
  EXPECT_EQ(version, 7);
  // Spaces around the key are dropped, but those of the value are kept up to the semicolon, which
  // ends it. The rest of that line is ignored.
  EXPECT_EQ(storedString(prefs.get(), "S", "KEY ONE"), "  spaced ");
  // A backslash before the line break joins the two lines. Without it, as in the next value, the
  // break becomes part of the value.
  EXPECT_EQ(storedString(prefs.get(), "S", "two"), "multiline");
  EXPECT_EQ(storedString(prefs.get(), "S", "three"), "raw\nline end");
  // The section read last is at the head of the list, so "Empty" comes second. It is kept although
  // it has no entries.
  ASSERT_TRUE(prefs->sections->next);
  EXPECT_STREQ(prefs->sections->next->name, "Empty");
}

TEST_F(PrefsFile, MalformedFilesFail) {
  const std::string end = "[-- END --]\r\n";
  expectLoadFails("TARVEL PREFZ\r\nOWNER:x\r\nVERSION:1\r\n", kErrUnexpectedFormat, "Bad configuration file");
  expectLoadFails("TARVEL PREFS\r\nOWNER:x\r\n", kErrUnexpectedFormat, "Bad configuration file");
  // A lost end marker, a value without its semicolon and a line without an equals sign all give
  // the same message, so the text alone does not tell which one happened. In the third case the
  // well-formed section that follows does not save the load.
  expectLoadFails(prefsHeader() + "[S]\r\nk =v;\r\n", kErrSyntax, "Missing '=' in config");
  expectLoadFails(prefsHeader() + "[S]\r\nk =v\r\n" + end, kErrSyntax, "Missing '=' in config");
  expectLoadFails(prefsHeader() + "[S]\r\nno equals here\r\n" + end + "[T]\r\nk =v;\r\n" + end, kErrSyntax,
                  "Missing '=' in config");
  // An empty file counts as unreadable, not as badly formatted, and shares its error code with a
  // file that does not exist.
  expectLoadFails("", kErrOpenFailed, "Cannot read prefs file");
  Prefs* prefs = nullptr;
  EXPECT_EQ(prefsLoad(&prefs, at("missing.cfg").c_str(), nullptr, nullptr), kErrOpenFailed);
  EXPECT_EQ(prefs, nullptr);
}

TEST_F(PrefsFile, IncludesComeFirstAndTheFileOwnValuesWin) {
  std::filesystem::create_directory(dir / "sub");
  writeFile(at("sub/base.cfg"), prefsHeader() + "[S]\r\na =base;\r\nb =base;\r\n[-- END --]\r\n");
  // Found beside the including file, written with either separator.
  writeFile(at("main.cfg"), prefsHeader() + "#include sub\\base.cfg  \r\n[S]\r\na =main;\r\n[-- END --]\r\n");
  // The included values go in first, so both keys start as "base". The file's own section of the
  // same name then adds to them: its a replaces the earlier one and b stays. The spaces after the
  // included name are not taken as part of it.
  PrefsPtr prefs = load("main.cfg");
  ASSERT_TRUE(prefs);
  EXPECT_EQ(storedString(prefs.get(), "S", "a"), "main");
  EXPECT_EQ(storedString(prefs.get(), "S", "b"), "base");
}

TEST_F(PrefsFile, IncludeFailuresFailTheLoad) {
  expectLoadFails(prefsHeader() + "#include nowhere.cfg\r\n", kErrOpenFailed, "Cannot open include file 'nowhere.cfg'");
  // The helper writes its text to bad.cfg, so this file includes itself directly. The case below
  // closes the circle further down, where a.cfg includes b.cfg, which includes a.cfg again.
  expectLoadFails(prefsHeader() + "#include bad.cfg\r\n", kErrLimitCheck, "includes itself");
  writeFile(at("a.cfg"), prefsHeader() + "#include b.cfg\r\n");
  writeFile(at("b.cfg"), prefsHeader() + "#include a.cfg\r\n");
  expectLoadFails(prefsHeader() + "#include a.cfg\r\n", kErrLimitCheck, "includes itself");
}

TEST_F(PrefsFile, IncludesNestOnlyAFewLevels) {
  // Each file includes the next, and level12.cfg, written after the loop, ends the chain without
  // an include. The failure can thus come only from the depth, not from a missing file or a
  // circle. Starting at level10.cfg leaves three nested files, which load.
  for (int level = 0; level < 12; ++level)
    writeFile(at("level" + std::to_string(level) + ".cfg"),
              prefsHeader() + "#include level" + std::to_string(level + 1) + ".cfg\r\n");
  writeFile(at("level12.cfg"), prefsHeader());
  expectLoadFails(prefsHeader() + "#include level0.cfg\r\n", kErrLimitCheck, "nest deeper");
  writeFile(at("shallow.cfg"), prefsHeader() + "#include level10.cfg\r\n");
  EXPECT_TRUE(load("shallow.cfg"));
}

TEST_F(PrefsFile, ScrambledFilesAreReadPlain) {
  std::string body = prefsHeader() + "[S]\r\nk =v;\r\n[-- END --]\r\n";
  // The descrambling routine is used here to scramble, as applying it to plain text gives what the
  // reader turns back. The marker is put in front afterwards and stays readable.
  trvDescrambleWordList(body.data(), body.size());
  // Guards the test itself: if the text had not changed, the loads below would prove nothing about
  // scrambling.
  ASSERT_NE(body.substr(0, 12), "TARVEL PREFS");
  writeFile(at("scrambled.cfg"), kScrambleMarker + body);
  writeFile(at("main.cfg"), prefsHeader() + "#include scrambled.cfg\r\n");
  EXPECT_EQ(storedString(load("scrambled.cfg").get(), "S", "k"), "v");
  EXPECT_EQ(storedString(load("main.cfg").get(), "S", "k"), "v");
}

TEST_F(PrefsFile, FailedSaveLeavesNoFile) {
  // A regular file stands where the path needs a folder, so creating the file fails whatever the
  // user's permissions are.
  writeFile(at("plain"), "a file, not a folder");
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  EXPECT_EQ(prefsSave(prefs.get(), at("plain/Folvo.cfg").c_str()), kErrOpenFailed);
  EXPECT_NE(std::string(trvGetErrorMsg()).find("plain/Folvo.cfg"), std::string::npos) << trvGetErrorMsg();
  // The exact list of entries also rules out a temporary file left behind.
  EXPECT_EQ(folvo::test::entries(dir), std::vector<std::string>{"plain"});
}

TEST_F(PrefsFile, SaveOntoAReadOnlyFolderKeepsTheOldFile) {
  std::filesystem::create_directory(dir / "locked");
  writeFile(at("locked/Folvo.cfg"), "old");
  chmod(at("locked").c_str(), 0555);
  // Root may write despite the mode bits, and the save would then succeed. The permissions are put
  // back before skipping so that the folder can be cleaned up.
  if (access(at("locked").c_str(), W_OK) == 0) {
    chmod(at("locked").c_str(), 0755);
    GTEST_SKIP() << "permissions do not stop this user's writes (root): the folder-is-a-file case covers the error";
  }
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  EXPECT_EQ(prefsSave(prefs.get(), at("locked/Folvo.cfg").c_str()), kErrOpenFailed);
  EXPECT_NE(std::string(trvGetErrorMsg()).find("Cannot create file"), std::string::npos) << trvGetErrorMsg();
  // Write permission returns before the last checks, as the scratch folder could not be emptied
  // without it.
  chmod(at("locked").c_str(), 0755);
  EXPECT_EQ(readFile(at("locked/Folvo.cfg")), "old");
  EXPECT_EQ(folvo::test::entries(dir / "locked"), std::vector<std::string>{"Folvo.cfg"});
}

TEST_F(PrefsFile, SaveReplacesTheOldFile) {
  // The old content is much longer than the new, so any part of it not replaced would show in the
  // comparison. A store without sections is written as the header alone.
  writeFile(at("out.cfg"), std::string(5000, 'z'));
  PrefsPtr prefs(prefsCreate("Folvo", 1));
  EXPECT_EQ(saved(prefs.get()), "TARVEL PREFS\r\nOWNER:Folvo\r\nVERSION:1\r\n\r\n");
  EXPECT_EQ(folvo::test::entries(dir), std::vector<std::string>{"out.cfg"});
}

TEST(DefaultPrefsFile, Loads) {
  const std::string path = (folvo::test::sourceDir() / "data" / "Folvo.cfg").string();
  Prefs* raw = nullptr;
  ASSERT_EQ(prefsLoad(&raw, path.c_str(), nullptr, nullptr), 0) << trvGetErrorMsg();
  PrefsPtr prefs(raw);
  // These expectations are tied to the values in data/Folvo.cfg, so changing either setting there
  // means changing it here.
  EXPECT_EQ(prefsGetBool(prefs.get(), "PREFS", "Do Auto Save"), 1);
  EXPECT_EQ(prefsGetInt(prefs.get(), "PREFS", "Auto Save Interval"), 9);
}

}  // namespace
