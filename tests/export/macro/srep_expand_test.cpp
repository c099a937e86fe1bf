// The macro expander over targets made for the test: text, escapes,
// arguments, quotes, errors, room and the output map.
#include "export/macro/srep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "export/outmap/export_output_map.h"
#include "export_record.h"

namespace folvo::test {
namespace {

// Checks the room before writing the first unit, so on failure *cur has not moved and no partial
// text is left. Text that fills the room exactly is accepted, and no terminator is written here.
int put(char16_t** cur, char16_t* end, const std::u16string& text) {
  if (static_cast<std::ptrdiff_t>(text.size()) > end - *cur) return trvSetError(kErrBufferTooSmall, nullptr);
  for (char16_t c : text) *(*cur)++ = c;
  return 0;
}

// Every test target answers the one name in its data.
int matchName(const char16_t* name, void* data) { return std::u16string(name) == static_cast<const char16_t*>(data); }

int echo0(char16_t** cur, char16_t* end, void*) { return put(cur, end, u"()"); }

// Joins the arguments with bars, so a case shows where the expander split them: "[ECHO a  b]"
// gives "(a|b)", while a quoted "a b" stays one argument.
int echoN(char16_t** cur, char16_t* end, int argc, char16_t** argv, void*) {
  std::u16string text = u"(";
  for (int i = 0; i < argc; ++i) text += (i ? u"|" : u"") + std::u16string(argv[i]);
  return put(cur, end, text + u")");
}

int dash(char16_t** cur, char16_t* end, void*) { return put(cur, end, u"-"); }
int markup(char16_t** cur, char16_t* end, void*) { return put(cur, end, u"<&>"); }
// 600 units are more than the expander holds for the arguments of one macro. "[ECHO [LONG]]"
// therefore fails even with an output buffer of 2048.
int longText(char16_t** cur, char16_t* end, void*) { return put(cur, end, std::u16string(600, u'x')); }

// Records an error and still reports success.
int quiet(char16_t**, char16_t*, void*) {
  // Inside an argument this must still stop the expansion: "[ECHO [QUIET]]" is expected to return
  // this code, so the expander has to look at the recorded error and not just at what the target
  // returned.
  trvSetError(kErrWriteFailed, "quiet failure");
  return 0;
}

// A null expander marks a form the macro does not accept: without expandN any argument is one too
// many, and without expand0 a call with no arguments is reported as missing parameters.
struct TestTarget {
  const char16_t* name;
  SrepExpand0 expand0;
  SrepExpandN expandN;
  int outputMapFlag;
};

const TestTarget kTargets[] = {
    {u"ECHO", echo0, echoN, 0},   {u"NOARGS", dash, nullptr, 0}, {u"NEEDARGS", nullptr, echoN, 0},
    {u"MAPPED", markup, nullptr, 1}, {u"LONG", longText, nullptr, 0}, {u"QUIET", quiet, nullptr, 0},
};

// The data of the test targets is a string literal, which must not be freed, so the targets get
// this as their free function.
void freeNothing(void*) {}

class SrepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    srep_ = srepCreate();
    ASSERT_TRUE(srep_);
    // These targets come on top of those srepCreate registers itself; the date macro in the
    // "[TODAY 1 2]" case is one of them.
    for (const TestTarget& test : kTargets) {
      SrepTarget* target = srepTargetCreate(matchName, test.expand0, test.expandN, const_cast<char16_t*>(test.name));
      ASSERT_TRUE(target);
      srepTargetSetFree(target, freeNothing);
      target->outputMapFlag = test.outputMapFlag;
      ASSERT_EQ(srepAddTarget(srep_, target), 0);
    }
    html_.reset(createExportOutputMap(kExportMapHtmlEntities));
  }
  void TearDown() override { srepFree(srep_); }

  // Expands into a buffer of `capacity` units; the text written and the code.
  int expand(const std::u16string& text, int capacity, std::u16string* out, OutputMap* map = nullptr) {
    // The spare unit keeps buffer[length] readable whatever length comes back, and the '#' filling
    // shows whether the expander wrote there.
    std::vector<char16_t> buffer(static_cast<std::size_t>(capacity) + 1, u'#');
    // Goes in as the room including the terminator and comes back as the length without it: "abc"
    // needs 4 and returns 3.
    int length = capacity;
    const int rc = srepExpand(srep_, buffer.data(), &length, text.c_str(), map);
    *out = rc == 0 ? std::u16string(buffer.data(), static_cast<std::size_t>(length)) : u"";
    // The output ends with its terminator; check-only writes nothing at all.
    if (rc == 0) {
      EXPECT_EQ(buffer[static_cast<std::size_t>(length)], srepGetSchemeMode(srep_) ? u'#' : 0);
    }
    return rc;
  }

  Srep* srep_ = nullptr;
  MapPtr html_;
};

enum Mode { kPlain, kCheckOnly, kHtmlMap };

struct ExpandCase {
  std::u16string text;
  int capacity;
  int rc;
  std::u16string out;      // when rc is 0
  std::string message;     // when rc is not 0
  Mode mode = kPlain;
};

// Nine arguments are the most a macro takes. The caller supplies the rest with the closing
// bracket, because a blank before that bracket already opens a tenth argument, whereas blanks
// straight after a name open none.
std::u16string nines(const std::u16string& after) { return u"[ECHO 1 2 3 4 5 6 7 8 9" + after; }

TEST_F(SrepTest, CasesOfTheLanguage) {
  // The longest name that is still looked up. With one unit more the macro is refused as a syntax
  // error before any lookup.
  const std::u16string name100(100, u'N');
  // The length cases count from the open bracket. "[ECHO " takes 6 units, so after 504 x the
  // closing bracket is the 511th unit and is found. After 505 it is the 512th: that fails with
  // "tail" behind it, where the text has 516 units, and passes without it, where the text has
  // exactly 512. The mapped result "&lt;&amp;&gt;" has 13 units, so it needs a capacity of 14.
  const std::vector<ExpandCase> cases = {
      {u"a[[b", 64, 0, u"a[b", ""},
      {u"a]b]", 64, 0, u"a]b]", ""},
      {u"[ECHO]", 64, 0, u"()", ""},
      {u"[ ECHO ]", 64, 0, u"()", ""},
      {u"[ECHO   ]", 64, 0, u"()", ""},
      {u"[ECHO \"\"]", 64, 0, u"()", ""},
      {u"[ECHO a  b]", 64, 0, u"(a|b)", ""},
      {nines(u"]"), 64, 0, u"(1|2|3|4|5|6|7|8|9)", ""},
      {nines(u" 10]"), 64, kErrTooManyArguments, u"", "Too many arguments in macro"},
      {nines(u" ]"), 64, kErrTooManyArguments, u"", "Too many arguments in macro"},
      {u"[ECHO \"a b\" 'c]d' x\"y z\"]", 64, 0, u"(a b|c]d|xy z)", ""},
      {u"[ECHO \"a\\\"b\"]", 64, 0, u"(a\\\"b)", ""},
      {u"[ECHO \"a b]", 64, kErrMissingQuote, u"", "Missing quotation mark in macro"},
      {u"x[ECHO a", 64, kErrBadExpression, u"", "Missing ']' from 'ECHO' macro"},
      {u"[ECHO a[", 64, kErrBadExpression, u"", "Missing ']' from 'ECHO' macro"},
      {u"[ECHO a\\]b]", 64, 0, u"(a\\]b)", ""},
      {u"[ECHO a[[b]", 64, 0, u"(a[b)", ""},
      {u"[ECHO [ECHO x] [NOARGS]]", 64, 0, u"((x)|-)", ""},
      // A macro closes within 511 units of its open bracket, or within the
      // whole text when that is at most 512 units long.
      {u"[ECHO " + std::u16string(504, u'x') + u"]tail", 1024, 0, u"(" + std::u16string(504, u'x') + u")tail", ""},
      {u"[ECHO " + std::u16string(505, u'x') + u"]tail", 1024, kErrBadExpression, u"", "Missing ']' from 'ECHO' macro"},
      {u"[ECHO " + std::u16string(505, u'x') + u"]", 1024, 0, u"(" + std::u16string(505, u'x') + u")", ""},
      {u"[" + name100 + u"]", 64, kErrUnknownMacro, u"", "Unknown macro encountered: " + std::string(100, 'N')},
      {u"[" + name100 + u"N]", 64, kErrSyntax, u"", "Macro too long : '" + std::string(101, 'N') + "'"},
      {u"ok [NOPE]", 64, kErrUnknownMacro, u"", "Unknown macro encountered: NOPE"},
      {u"[NOARGS x]", 64, kErrTooManyArguments, u"", "Too many arguments for macro 'NOARGS'"},
      {u"[NEEDARGS]", 64, kErrMissingArguments, u"", "Missing parameters from macro 'NEEDARGS'"},
      {u"[NEEDARGS \"\"]", 64, kErrMissingArguments, u"", "Missing parameters from macro 'NEEDARGS'"},
      {u"[ECHO [LONG]]", 2048, kErrLimitCheck, u"", "Macro arguments too large on expansion"},
      {u"[ECHO [QUIET]]", 64, kErrWriteFailed, u"", "quiet failure"},
      {u"[TODAY 1 2]", 64, kErrTooManyArguments, u"", "Too many parameters for date macro"},
      {u"abc", 3, kErrBufferTooSmall, u"", ""},
      {u"abc", 4, 0, u"abc", ""},
      {u"a[ECHO]", 3, kErrBufferTooSmall, u"", ""},
      {u"a[ECHO]", 4, 0, u"a()", ""},
      {u"a[ECHO]b", 4, kErrBufferTooSmall, u"", ""},
      // Check-only: nothing written, arguments expanded without room, yet
      // names are looked up.
      {u"text [ECHO [LONG]] [NEEDARGS] more", 1, 0, u"", "", kCheckOnly},
      {u"[ECHO [NOPE]]", 1, kErrUnknownMacro, u"", "Unknown macro encountered: NOPE", kCheckOnly},
      // The map takes the results of flagged targets at the top level only,
      // and fails when they do not fit (the output keeps its last unit).
      {u"<[MAPPED]>[ECHO [MAPPED]]", 64, 0, u"<&lt;&amp;&gt;>(<&>)", "", kHtmlMap},
      {u"<[MAPPED]>", 64, 0, u"<<&>>", ""},
      {u"[MAPPED]", 14, 0, u"&lt;&amp;&gt;", "", kHtmlMap},
      {u"[MAPPED]", 13, kErrBufferTooSmall, u"", "Output mapping ran out of space", kHtmlMap},
  };
  for (const ExpandCase& c : cases) {
    SCOPED_TRACE(utf8(c.text).substr(0, 80));
    // The cases share one expander, so the mode is set for each; otherwise check-only would carry
    // over into the next case.
    srepSetSchemeMode(srep_, c.mode == kCheckOnly);
    std::u16string out;
    const int rc = expand(c.text, c.capacity, &out, c.mode == kHtmlMap ? html_.get() : nullptr);
    EXPECT_EQ(rc, c.rc) << trvGetErrorMsg();
    if (rc == 0) {
      EXPECT_EQ(utf8(out), utf8(c.out));
    } else if (c.rc != 0) {
      // Cases with an empty message are compared too, so running out of room must not leave the
      // text of an earlier error behind. A failure where success was expected has already been
      // reported with its message above.
      EXPECT_EQ(trvGetErrorMsg(), c.message);
    }
  }
}

TEST_F(SrepTest, DepthIsBackAfterAFailureInsideArguments) {
  std::u16string out;
  // The map applies only at the top level. If the failure left the nesting depth raised, the next
  // "[MAPPED]" would count as nested and come out as a plain "<&>".
  ASSERT_EQ(expand(u"[ECHO [NOPE]]", 64, &out, html_.get()), kErrUnknownMacro);
  ASSERT_EQ(expand(u"[MAPPED]", 64, &out, html_.get()), 0);
  EXPECT_EQ(utf8(out), "&lt;&amp;&gt;");
}

TEST_F(SrepTest, NamesMetBeforeAreFoundFirstAndUnknownOnesAreNotKept) {
  std::u16string out;
  // The latest name moves to the front: ECHO then NOARGS leaves NOARGS first, and using ECHO again
  // swaps the two without adding a third entry.
  ASSERT_EQ(expand(u"[ECHO][NOARGS]", 64, &out), 0);
  ASSERT_TRUE(srep_->hot);
  EXPECT_EQ(std::u16string(srep_->hot->name), u"NOARGS");
  ASSERT_EQ(expand(u"[ECHO]", 64, &out), 0);
  EXPECT_EQ(std::u16string(srep_->hot->name), u"ECHO");
  EXPECT_EQ(std::u16string(srep_->hot->next->name), u"NOARGS");
  EXPECT_EQ(srep_->hot->next->next, nullptr);
  ASSERT_EQ(expand(u"[NOPE]", 64, &out), kErrUnknownMacro);
  int entries = 0;
  for (const HotMacroEntry* entry = srep_->hot; entry; entry = entry->next) ++entries;
  EXPECT_EQ(entries, 2);
}

TEST_F(SrepTest, TargetsStopAt149) {
  // Starts from what is registered already, so the loop fills only the places left. Equal names
  // are no obstacle, as the targets added here all answer X.
  int added = srep_->targetCount;
  for (; added < kSrepMaxTargets; ++added) {
    SrepTarget* target = srepTargetCreate(matchName, echo0, nullptr, const_cast<char16_t*>(u"X"));
    srepTargetSetFree(target, freeNothing);
    ASSERT_EQ(srepAddTarget(srep_, target), 0);
  }
  SrepTarget* extra = srepTargetCreate(matchName, echo0, nullptr, const_cast<char16_t*>(u"Y"));
  srepTargetSetFree(extra, freeNothing);
  // A full table is reported with the out-of-memory code, so only the message tells the two apart.
  // The count must stay as it was.
  EXPECT_EQ(srepAddTarget(srep_, extra), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many macros defined");
  EXPECT_EQ(srep_->targetCount, kSrepMaxTargets);
}

}  // namespace
}  // namespace folvo::test
