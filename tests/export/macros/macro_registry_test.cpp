// The export's macro targets as the toolkit record registers them: their
// order, their output-map flags, the named-value targets and the targets
// whose macros are not built yet.
#include <gtest/gtest.h>

#include <string>

#include "export/macro/basic_srep.h"
#include "export/macro/srep_internal.h"
#include "export/macros/macro_registrars.h"
#include "export/roles/entity.h"
#include "export_record.h"

namespace folvo::test {
namespace {

class MacroRegistry : public ExportRecordTest {
 protected:
  Srep* srep() { return trvGetRavlin()->srep; }

  // The registration index of the target answering `name`, -1 for none.
  int indexOf(const std::u16string& name) {
    // A target may answer many names, so the place is found by comparing pointers and not names.
    // An unknown name gives a null target, which skips the loop.
    const SrepTarget* target = srepLookup(srep(), name.c_str());
    for (int i = 0; target && i < srep()->targetCount; ++i)
      if (srep()->targets[i] == target) return i;
    return -1;
  }

  // The expansion, or "error <code>: <message>".
  std::string expanded(const std::u16string& text, int capacity = 64) {
    // The capacity includes the terminator, so at most capacity less one units of text fit. No
    // output map is passed, so flagged targets write their text unescaped.
    std::u16string out(static_cast<std::size_t>(capacity), u'#');
    int length = capacity;
    const int rc = srepExpand(srep(), out.data(), &length, text.c_str(), nullptr);
    if (rc != 0) return "error " + std::to_string(rc) + ": " + trvGetErrorMsg();
    return utf8(out.substr(0, static_cast<std::size_t>(length)));
  }
};

TEST_F(MacroRegistry, NinetyOneTargetsInTheirOrder) {
  EXPECT_EQ(srep()->targetCount, 91);
  struct Place {
    const char16_t* name;
    int index;  // from 0: the order less one
    int outputMapFlag;
  };
  // The indexes matter because the first target that answers a name wins; moving a registration
  // can change which target gets a macro. Gaps between them belong to targets this table does not
  // name.
  const Place places[] = {
      {u"YESTERDAY", 0, 1},      {u"ALIGN", 1, 0},        {u"TAIL", 3, 0},         {u"PAGELABEL", 6, 0},
      {u"MODIFIED", 7, 1},       {u"KEY", 8, 1},          {u"INCLUDETO", 12, 0},   {u"COLOUR", 13, 0},
      {u"COLOURINDEX", 14, 0},   {u"FONTBASENAME", 15, 0}, {u"FONTBASEFAMILY", 16, 0}, {u"FONTBASESIZE", 17, 0},
      {u"STORY_NUM", 18, 0},     {u"PIC_COUNT", 19, 0},   {u"PIX_HEIGHT", 24, 0},  {u"PIC_REZ", 31, 0},
      {u"RTFCOLORTABLE", 33, 0}, {u"REPEAT", 34, 0},      {u"MARGINSIZE", 37, 0},  {u"FTRUNC", 38, 0},
      {u"CHCASE", 39, 0},        {u"MARKUP", 40, 0},      {u"SECTION", 41, 0},     {u"ROWSPAN", 42, 0},
      {u"COUNTER", 56, 0},       {u"HTTP_SAFE", 58, 0},   {u"INFOTABLE", 59, 0},   {u"IGISSUBSCR", 63, 0},
      {u"LEADING", 67, 0},       {u"POSYR", 68, 0},       {u"VALUE", 69, 0},       {u"BYLINE", 70, 0},
      {u"PATHNAME", 71, 0},      {u"CLEAN_FILENAME", 72, 0}, {u"FILENAME", 73, 0}, {u"TARGET", 74, 0},
      {u"IFHYPERDEST", 75, 0},   {u"PAGEREF", 77, 0},     {u"NESTING", 78, 1},     {u"URL", 79, 0},
      {u"THREAD_KEY", 80, 1},    {u"THREAD_ID", 81, 0},   {u"SUB", 82, 0},         {u"MEDIARESET", 83, 0},
      {u"ISSNGLLINEPARA", 84, 0}, {u"Headline*", 85, 0},  {u"WIDGETEXPORTVALUE", 86, 1}, {u"WIDGETOPTION", 90, 1},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(utf8(place.name));
    // Must be an ASSERT: with -1 for an unknown name, the next line would read in front of the
    // array.
    ASSERT_EQ(indexOf(place.name), place.index);
    EXPECT_EQ(srep()->targets[place.index]->outputMapFlag, place.outputMapFlag);
  }
  int throughMap = 0;
  for (int i = 0; i < srep()->targetCount; ++i) throughMap += srep()->targets[i]->outputMapFlag;
  // Seven of the targets in the table above are flagged, so the total also notices a changed flag
  // on a target the table leaves out. Adding up the flags counts targets only while a flag is 0 or
  // 1.
  EXPECT_EQ(throughMap, 10);
}

TEST_F(MacroRegistry, NamesAreExactAndTheFirstTargetWins) {
  EXPECT_EQ(indexOf(u"align"), -1);
  EXPECT_EQ(indexOf(u"ALIGNX"), -1);
  // A role whose name begins with a macro's name does not take the macro.
  ASSERT_GE(entityCreate("TITLEPAGE"), 0);
  // The role target at 85 also answers the beginning of a role's name, as TITLEP shows. TITLE
  // begins TITLEPAGE too, but the target at 7 is registered earlier and is asked first.
  EXPECT_EQ(indexOf(u"TITLE"), 7);
  EXPECT_EQ(indexOf(u"TITLEP"), 85);
}

// Without a document the macros that need none write, and the others say
// what they lack.
TEST_F(MacroRegistry, MacrosOutsideADocument) {
  // HTTP_SAFE writes unsafe characters as bare hex digits: the quote is 22, & is 26 and # is 23,
  // hence "x2226y23", while a blank stays. CLEAN_FILENAME drops folder and extension, turns & into
  // _ and square brackets into round ones. The huge REPEAT count is over an argument that expands
  // to nothing, so no text results and the bar follows directly.
  const struct {
    const char16_t* text;
    const char* expansion;
  } rows[] = {
      {u"[PAGENUM]", "error 25: PAGENUM macro out of scope, no active document"},
      {u"[FONTBASESIZE]", "error 25: FONTSIZE macro out of scope, no active document"},
      {u"[INCLUDE 'no such file' false]", ""},
      {u"[INCLUDE 'no such file']", "error 5: Failed to INCLUDE file 'no such file'. Reason:No such file or directory"},
      {u"[INCLUDELINE]", "[INCLUDELINE]"},
      {u"[REPEAT 3 ab]|[REPEAT 0 ab]", "ababab|"},
      {u"[REPEAT 14444444444444444 [REPEAT 0 x]]|", "|"},
      {u"[WIDGETKEY]", "error 10: Missing key name for WIDGETINFO macro"},
      {u"[ISEQUAL A a yes no]|[ISEQUAL a b yes]", "yes|"},
      {u"[HTTP_SAFE 'a b']|[HTTP_SAFE 'x\"&y#']", "a b|x2226y23"},
      {u"[CLEAN_FILENAME 'dir/a(1)b&c[[2].pdf']", "a(1)b_c(2)"},
      {u"[HEAD 'a/b/c.pdf']|[TAIL 'a/b/c.pdf']|[TAIL 'c.pdf']", "a/b|/c.pdf|c.pdf"},
      {u"[VALUE x]", "error 34: VALUE macro - 'x'"},
      {u"[CHCASE upper]", "error 3: No active style for CHCASE"},
      {u"[TODAY 1 2]", "error 7: Too many parameters for date macro"},
      {u"[Text*]", "error 25: Entity 'Text' not in scheme for ''"},
      {u"[Text x]", "error 7: Too many arguments for macro 'Text'"},
  };
  for (const auto& row : rows) EXPECT_EQ(expanded(row.text), row.expansion) << utf8(row.text);
  const std::string today = expanded(u"[TODAY]");
  // The date itself changes daily, so only its shape is checked: ten characters with slashes after
  // the second and fifth. The length is asserted first because the next lines index into the text.
  ASSERT_EQ(today.size(), 10u) << today;
  EXPECT_EQ(today[2], '/');
  EXPECT_EQ(today[5], '/');
  EXPECT_NE(expanded(u"[TOMORROW '%Y%m%d']"), expanded(u"[YESTERDAY '%Y%m%d']"));
}

TEST_F(MacroRegistry, NestingWritesTheBookmarkDepth) {
  // This points at the counter the macro reads, which outlives the test, so it is set before use
  // and put back to 0 at the end.
  int32_t* nesting = trvNestingCounter();
  *nesting = 0;
  EXPECT_EQ(expanded(u"[NESTING]"), "00");
  *nesting = 3;
  // The argument is added to the depth for this one output: 3 + 2 gives "05" and 3 - 4 gives "-1",
  // the sign using one of the two places. An argument that is no number adds 0.
  EXPECT_EQ(expanded(u"<[NESTING 2]|[NESTING -4]|[NESTING x]>"), "<05|-1|03>");
  EXPECT_EQ(expanded(u"[NESTING 1 2]"), "error 12: NESTING requires 0 or 1 arguments");
  EXPECT_EQ(expanded(u"[NESTING 99999999999]"), "error 19: NESTING: offset out of range");
  // With an argument it needs ten units of room, as it promises.
  EXPECT_EQ(expanded(u"[NESTING 1]", 10), "error 1: ");
  // One of the 11 units is kept for the terminator, which leaves exactly ten. A capacity of 10
  // leaves nine and is refused, although "04" needs only two.
  EXPECT_EQ(expanded(u"[NESTING 1]", 11), "04");
  *nesting = 0;
}

TEST(NamedValue, WritesItsValueWhole) {
  int32_t counter = 7;
  SrepTarget* target = basicSrepCreate("NAMED", &counter, u"value");
  ASSERT_TRUE(target);
  char16_t out[8];
  char16_t* cur = out;
  // Calls the expander directly, without a Srep around it, so the end pointer is the exact room:
  // five units hold "value" because no terminator is added.
  ASSERT_EQ(target->expand0(&cur, out + 5, target->data), 0);
  EXPECT_EQ(std::u16string(out, 5), u"value");
  cur = out;
  EXPECT_EQ(target->expand0(&cur, out + 4, target->data), kErrBufferTooSmall) << "a value is never cut";
  EXPECT_EQ(cur, out);
  EXPECT_EQ(target->outputMapFlag, 1);
  EXPECT_TRUE(target->match(u"NAMED", target->data));
  EXPECT_FALSE(target->match(u"NAME", target->data));
  // The target was never added to a Srep, so the test has to free it itself.
  srepTargetFree(target);
}

}  // namespace
}  // namespace folvo::test
