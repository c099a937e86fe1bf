// The entry reader of Type 1 programs against the interpreter alone: each
// program, read both ways, gives the same font, the same result and error,
// and the same work and memory, whether the reader takes its entries (the
// shapes it knows, however the program spells its words) or leaves them
// (anything else), and wherever a budget runs out.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "program_read_outcome.h"
#include "support/interp_helpers.h"
#include "support/type1_builder.h"

using namespace folvo::test;
using namespace std::string_literals;

namespace {

const char kStandardWords[] =
    "/RD {string currentfile exch readstring pop} executeonly def "
    "/NP {noaccess put} executeonly def /ND {noaccess def} executeonly def\n";

// A program whose encrypted part defines `words`, fills a Subrs array of
// `subrCount` from `subrs` and a CharStrings dictionary from `glyphs`, then
// a font of them.
Type1Program programText(const std::string& words, int subrCount, const std::string& subrs,
                         const std::string& glyphs) {
  Type1Program program;
  program.secret = words + "/Subrs " + std::to_string(subrCount) + " array\n" + subrs + "/Subs exch def\n" +
                   "/CharStrings 20 dict dup begin\n" + glyphs + "end /Glyphs exch def\n" +
                   "/Secret << /FontName /Secret /Encoding StandardEncoding /CharStrings Glyphs "
                   "/Private << /Subrs Subs >> >> definefont pop mark currentfile closefile";
  return program;
}

class ProgramEntries : public InterpTest {
 protected:
  // The program's read with the reader and without: both outcomes, after a
  // first read that leaves the font defined in the document for both.
  std::pair<ProgramReadOutcome, ProgramReadOutcome> readBoth(const Type1Program& program,
                                                             const FPRunLimits& limits = kRunLimitsProgram) {
    readOnce(program, false, kRunLimitsProgram);
    ProgramReadOutcome fast = readOnce(program, true, limits);
    return {fast, readOnce(program, false, limits)};
  }

 private:
  ProgramReadOutcome readOnce(const Type1Program& program, bool withReader, const FPRunLimits& limits) {
    TextFile file(doc, program.text());
    file.stream()->dict = fpDictCreate(doc);
    fpDictPutKey(file.stream()->dict, "Length2", fpObjInt(program.length2()));
    return readProgramOutcome(doc, file.stream(), withReader, limits);
  }
};

TEST_F(ProgramEntries, ShapesTakenOrLeftReadTheSame) {
  const std::string subrs = "dup 0 3 RD a}c NP\ndup 1 0 RD  NP\ndup 2 4 RD \x80\r\n% NP\n";
  const std::string glyphs = "/.notdef 3 RD x y ND\n/A 2 RD \xff\x01 ND\n";
  const struct {
    const char* what;
    Type1Program program;
    bool taken;
  } cases[] = {
      {"the usual words", programText(kStandardWords, 3, subrs, glyphs), true},
      {"the short words, an end right after the bytes",
       programText("/-| {string currentfile exch readstring pop} executeonly def /| {noaccess put} executeonly def "
                   "/|- {noaccess def} executeonly def\n",
                   2, "dup 0 3 -| abc|\ndup 1 3 -| de |\n", "/A 3 -| xyz|-\n/B 1 -| q|-\n"),
       true},
      {"store words of no-op words or none",
       programText("/RD {string currentfile exch readstring pop} def /NP {put} def "
                   "/ND {readonly noaccess executeonly def} def\n",
                   2, "dup 0 3 RD abc NP dup 1 3 RD def NP ", "/A 3 RD xyz ND /B 1 RD q ND "),
       true},
      {"other spacing: tabs, line ends, runs of spaces, a NUL, leading zeros",
       programText(kStandardWords, 3, "dup\t0  3 RD\r\nabc NP\r\n\r\ndup 001 2 RD  x NP\0dup 2 1 RD \n NP\n"s,
                   "  /A\t3\tRD\tabc\tND\r\n"),
       true},
      {"a CR alone after a word",
       programText(kStandardWords, 2, "dup 0 3 RD abc NP\ndup 1 3 RD abc NP\r", "/A 3 RD xyz ND\r"), true},
      {"comments between entries", programText(kStandardWords, 2, "dup 0 1 RD a NP %x\ndup 1 1 RD b NP\n", ""), true},
      {"store words written out",
       programText(kStandardWords, 2, "dup 0 3 RD abc noaccess put\ndup 1 3 RD abc put\n",
                   "/A 3 RD xyz noaccess def\n"),
       false},
      {"a reading word that does more",
       programText("/RD {string currentfile exch readstring pop pop} def /NP {put} def /ND {def} def\n", 1,
                   "dup 0 3 RD abc 0 NP\n", ""),
       false},
      {"too many no-op words",
       programText("/RD {string currentfile exch readstring pop} def /NP {noaccess noaccess noaccess noaccess put} "
                   "def\n",
                   1, "dup 0 3 RD abc NP\n", ""),
       false},
      {"a charstring that redefines the reading word",
       programText(kStandardWords, 0, "", "/RD 3 RD abc ND\n/B 3 RD xyz ND\n"), true},
      {"a subroutine defined into a dictionary",
       programText(kStandardWords, 0, "pop 3 dict dup 0 3 RD abc NP\n", ""), false},
      {"names and words the scanner reads otherwise",
       programText(kStandardWords, 1, "dup 0 3 RD abc NP/x pop\n", "/A#42 3 RD abc ND\n"), false},
      {"numbers that are no counts",
       programText(kStandardWords, 2, "dup 1.0 3 RD abc NP\n", "/A +3 RD abc ND\n/B 3.0 RD abc ND\n"), false},
      {"an index past the array", programText(kStandardWords, 2, "dup 2 3 RD abc NP\n", ""), false},
      {"a negative length", programText(kStandardWords, 2, "dup 0 -3 RD abc NP\n", ""), false},
      {"a length past the string limit", programText(kStandardWords, 2, "dup 0 70000 RD abc NP\n", ""), false},
      {"a length past the end of the data", programText(kStandardWords, 2, "dup 0 5000 RD ab", ""), false},
      {"a count past any array", programText(kStandardWords, 999999999, "dup 0 3 RD abc NP\n", ""), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [fast, general] = readBoth(c.program);
    EXPECT_EQ(fast, general);
    EXPECT_EQ(fast.readerTook > 0, c.taken) << fast.readerTook;
    EXPECT_EQ(general.readerTook, 0);
  }
}

// Entries over several windows of decrypted text, with a budget of work or
// of memory that runs out at each point of their reading in turn: the same
// error at the same point.
TEST_F(ProgramEntries, BudgetsRunOutAtTheSamePoint) {
  std::string subrs, glyphs;
  for (int k = 0; k < 6; ++k) {
    const std::string body(static_cast<std::size_t>(5 + k * 3), static_cast<char>('a' + k));
    subrs += "dup " + std::to_string(k) + " " + std::to_string(body.size()) + " RD " + body + " NP\n";
    glyphs += "/g" + std::to_string(k) + " " + std::to_string(body.size()) + " RD " + body + " ND\n";
  }
  const Type1Program text = programText(kStandardWords, 6, subrs, glyphs);
  const auto [whole, wholeGeneral] = readBoth(text);
  ASSERT_EQ(whole, wholeGeneral);
  ASSERT_EQ(whole.rc, 0) << whole;
  ASSERT_GT(whole.readerTook, 0);
  for (int64_t work = 0; work <= whole.work; ++work) {
    const auto [fast, general] = readBoth(text, {work, kRunLimitsProgram.bytes});
    ASSERT_EQ(fast, general) << "work " << work;
  }
  for (int64_t bytes = 0; bytes <= static_cast<int64_t>(whole.memory) + 64; bytes += 8) {
    const auto [fast, general] = readBoth(text, {kRunLimitsProgram.work, bytes});
    ASSERT_EQ(fast, general) << "bytes " << bytes;
  }
}

// Programs damaged anywhere (a byte changed, dropped or doubled in the
// decrypted text, in fixed pseudo-random places) still read the same both
// ways: whatever the reader leaves, the interpreter reads as before.
TEST_F(ProgramEntries, DamagedProgramsReadTheSame) {
  const Type1Program whole = programText(
      "/-| {string currentfile exch readstring pop} executeonly def /| {noaccess put} executeonly def "
      "/|- {noaccess def} executeonly def\n",
      3, "dup 0 4 -| a\rb | |\ndup 1 2 -| 12|\ndup 2 3 -| /x |\n", "/A 3 -| ND |-\n/B 2 -| -||-\n/C 1 -| %|-\n");
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  const char kBytes[] = " \r\n\t0123456789/|-dupRDNPND%{}()<>";
  for (int round = 0; round < 400; ++round) {
    Type1Program damaged = whole;
    std::string& text = damaged.secret;
    const std::size_t at = next(static_cast<uint32_t>(text.size()));
    switch (next(3)) {
      case 0: text[at] = kBytes[next(sizeof kBytes - 1)]; break;
      case 1: text.erase(at, 1); break;
      default: text.insert(at, 1, text[at]); break;
    }
    const auto [fast, general] = readBoth(damaged);
    ASSERT_EQ(fast, general) << "round " << round << ": " << text;
  }
}

// Many entries in a long program: the decrypted text comes in windows, and
// entries that straddle two are read by the interpreter.
TEST_F(ProgramEntries, LongProgramsReadTheSame) {
  std::string subrs, glyphs;
  for (int k = 0; k < 400; ++k) {
    std::string body;
    for (int b = 0; b < 7 + k % 53; ++b) body += static_cast<char>((k * 57 + b * 13) & 0xFF);
    subrs += "dup " + std::to_string(k) + " " + std::to_string(body.size()) + " RD " + body + " NP\n";
    if (k < 20) glyphs += "/g" + std::to_string(k) + " " + std::to_string(body.size()) + " RD " + body + " ND\n";
  }
  const auto [fast, general] = readBoth(programText(kStandardWords, 400, subrs, glyphs));
  EXPECT_EQ(fast, general);
  EXPECT_EQ(fast.rc, 0) << fast;
  EXPECT_GT(fast.readerTook, 1);
}

}  // namespace
