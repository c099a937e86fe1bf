#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_test_support.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "doc/content/marked_content.h"

namespace folvo::test {
namespace {

const char kPath[] = " 0 0 1 1 re f ";

class MarkedContentTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    loadResources(
        "<< /Properties << /P1 << /MCID 4 >> /Span3 << /CI 3 >> /Odd [1 2] >> >>");
  }

  int runFresh(const std::string& content) {
    fpPageUnparse(page);
    doc->tagTop = -1;
    return run(content);
  }

  static std::string nameOf(const FPObj& object) {
    return object.type == kObjName ? object.v.name->text : std::string();
  }

  static int intIn(FPDict* dict, const char* key) {
    FPObj* value = fpDictFind(dict, key);
    return value && value->type == kObjInt ? value->v.integer : -1;
  }
};

TEST_F(MarkedContentTest, NodesPerOperator) {
  struct Case {
    std::string content;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {"/A BMC" + std::string(kPath) + "EMC", {kVisBMC, kVisPath, kVisEMC}},
      {"/A << /MCID 0 >> BDC" + std::string(kPath) + "EMC", {kVisBDC, kVisPath, kVisEMC}},
      {"/A /P1 BDC EMC", {kVisBDC, kVisEMC}},
      {"/X MP /X << /a 1 >> DP /X /P1 DP", {kVisMP, kVisDP, kVisDP}},
      // The toolkit's own tags make no node.
      {"/TarvelLock BMC" + std::string(kPath) + "EMC", {kVisPath}},
      {"/TarvelCID << /CI 7 >> DP", {}},
      {"/Span << /CI 3 >> BDC" + std::string(kPath) + "EMC", {kVisPath}},
      {"/TarvelSpan << /CI 3 /PageNo 0 >> BDC EMC", {}},
      {"/Span /Span3 BDC EMC", {}},
      {"/Span << /CI 3 /Lang (en) >> BDC EMC", {kVisBDC, kVisEMC}},
      {"/Other << /CI 3 >> BDC EMC", {kVisBDC, kVisEMC}},
      // A TarvelCID without an integer /CI is an ordinary mark.
      {"/TarvelCID << /CI (7) >> DP", {kVisDP}},
      // Missing property lists and a stray EMC do not cut the content short.
      {"/A /Missing BDC" + std::string(kPath) + "EMC", {kVisBDC, kVisPath, kVisEMC}},
      {"/X /Missing DP" + std::string(kPath), {kVisDP, kVisPath}},
      {"EMC" + std::string(kPath) + "EMC", {kVisPath}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    ASSERT_EQ(runFresh(c.content), 0) << trvGetErrorMsg();
    EXPECT_EQ(kinds(), c.kinds);
    EXPECT_EQ(doc->tagTop, -1);
  }
}

TEST_F(MarkedContentTest, NestedTagsGoToTheNodesInside) {
  ASSERT_EQ(runFresh("/A BMC /B << /MCID 0 >> BDC" + std::string(kPath) + "EMC" + kPath + "EMC" + kPath), 0);
  ASSERT_EQ(kinds(), (std::vector<int>{kVisBMC, kVisBDC, kVisPath, kVisEMC, kVisPath, kVisEMC, kVisPath}));
  std::vector<VisObj*> list = nodes();
  EXPECT_EQ(nameOf(list[0]->tag), "A");
  EXPECT_EQ(nameOf(list[1]->tag), "B");
  ASSERT_EQ(list[2]->tag.type, kObjDict);
  FPDict* props = list[2]->tag.v.dict;
  EXPECT_EQ(fpVisMarked(list[1])->operand.v.dict, props);
  EXPECT_EQ(intIn(props, "MCID"), 0);
  EXPECT_EQ(intIn(props, "PageNo"), 0);
  EXPECT_EQ(nameOf(*fpDictFind(props, "TagName")), "B");
  EXPECT_EQ(nameOf(list[4]->tag), "A");
  EXPECT_EQ(list[6]->tag.type, kObjNull);
}

TEST_F(MarkedContentTest, LockedContent) {
  ASSERT_EQ(runFresh("/TarvelLock BMC /A BMC" + std::string(kPath) + "EMC EMC" + kPath), 0);
  std::vector<VisObj*> list = nodes();
  ASSERT_EQ(kinds(), (std::vector<int>{kVisBMC, kVisPath, kVisEMC, kVisPath}));
  EXPECT_EQ(list[1]->locked, 1);
  EXPECT_EQ(nameOf(list[1]->tag), "A");
  EXPECT_EQ(list[3]->locked, 0);
}

TEST_F(MarkedContentTest, ChangeIdPointSetsThePageId) {
  page->changeId = 0;
  ASSERT_EQ(runFresh("/TarvelCID << /CI 7 >> DP"), 0);
  EXPECT_EQ(page->changeId, 7);
}

TEST_F(MarkedContentTest, SharedPropertyListsStayClean) {
  ASSERT_EQ(runFresh("/A /P1 BDC" + std::string(kPath) + "EMC"), 0);
  std::vector<VisObj*> list = nodes();
  ASSERT_EQ(list.size(), 3u);
  VisMarked* marked = fpVisMarked(list[0]);
  EXPECT_EQ(nameOf(marked->operand), "P1");
  EXPECT_EQ(marked->propertiesRes, page->resources);
  // The path inside sees the list with the page's keys ...
  ASSERT_EQ(list[1]->tag.type, kObjDict);
  EXPECT_EQ(intIn(list[1]->tag.v.dict, "MCID"), 4);
  EXPECT_EQ(intIn(list[1]->tag.v.dict, "PageNo"), 0);
  // ... while the resource keeps only its own.
  FPDict* shared = fpDictFindDict(fpDictFindDict(page->resources, "Properties"), "P1");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->count, 1);
}

TEST_F(MarkedContentTest, PropertyListsStandingInForOthers) {
  // A missing name gives an empty list; a list that is no dictionary is held under /Props.
  ASSERT_EQ(runFresh("/A /Missing BDC /B 5 BDC /C /Odd BDC /X /Missing DP"), 0);
  std::vector<VisObj*> list = nodes();
  ASSERT_EQ(list.size(), 4u);
  const FPObj& missing = fpVisMarked(list[0])->operand;
  ASSERT_EQ(missing.type, kObjDict);
  EXPECT_EQ(fpDictFind(missing.v.dict, "MCID"), nullptr);
  EXPECT_EQ(fpVisMarked(list[0])->propertiesRes, nullptr);
  const FPObj& number = fpVisMarked(list[1])->operand;
  ASSERT_EQ(number.type, kObjDict);
  EXPECT_EQ(intIn(number.v.dict, "Props"), 5);
  EXPECT_EQ(nameOf(fpVisMarked(list[2])->operand), "Odd");
  ASSERT_EQ(doc->tagTop, 2);
  EXPECT_NE(fpDictFind(doc->tagStack[2].v.dict, "Props"), nullptr);
  const FPObj& point = fpVisMarked(list[3])->operand;
  ASSERT_EQ(point.type, kObjDict);
  EXPECT_EQ(point.v.dict->count, 0);
}

TEST_F(MarkedContentTest, OperandErrors) {
  struct Case {
    const char* content;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"(a) BMC", kErrTypeCheck, "Name expected for BMC"},
      // A tag that is no name could not be written back as content.
      {"(a) << >> BDC", kErrTypeCheck, "Name expected for BDC"},
      {"[ MP", kErrTypeCheck, "Name expected for MP"},
      {"<< (x) DP", kErrTypeCheck, "Name expected for DP"},
      {"5 << /A 1 >> DP", kErrTypeCheck, "Name expected for DP"},
      {"/A [ BDC", kErrTypeCheck, "Property list expected for BDC"},
      {"/X << DP", kErrTypeCheck, "Property list expected for DP"},
      {"BMC", kErrStackUnderflow, nullptr},
      {"/A BDC", kErrStackUnderflow, "BDC"},
      {"MP", kErrStackUnderflow, nullptr},
      {"/X DP", kErrStackUnderflow, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(runFresh(c.content), c.code);
    if (c.message) {
      EXPECT_STREQ(trvGetErrorMsg(), c.message);
    }
    EXPECT_TRUE(nodes().empty());
  }
}

TEST_F(MarkedContentTest, TagStackHasALimit) {
  std::string content;
  for (int i = 0; i <= kTagStackSize; ++i) content += "/TarvelLock BMC ";
  EXPECT_EQ(runFresh(content), kErrStackOverflow);
  EXPECT_EQ(doc->tagTop, kTagStackSize - 1);
}

TEST_F(MarkedContentTest, ChangeSpanDictionaries) {
  struct Case {
    const char* tag;  // null: none
    const char* dict;
    int expected;
  };
  const Case cases[] = {
      {"Span", "<< /CI 3 >>", 1},
      {"TarvelSpan", "<< /CI 3 /PageNo 2 >>", 1},
      {"Span", "<< /CI 3 /PageNo (2) >>", 0},
      {"Span", "<< /CI (3) >>", 0},
      {"Span", "<< /CI 3 /Lang (en) >>", 0},
      {"P", "<< /CI 3 >>", 0},
      {nullptr, "<< /TagName /Span /CI 3 /PageNo 0 >>", 1},
      {nullptr, "<< /TagName /TarvelSpan /CI 3 /PageNo 0 >>", 1},
      {nullptr, "<< /TagName /P /CI 3 /PageNo 0 >>", 0},
      {nullptr, "<< /TagName /Span /CI 3 >>", 0},
      {nullptr, "<< /CI 3 >>", 1},
      {nullptr, "<< /CI 3 /PageNo 1 /X 2 >>", 1},
      {nullptr, "<< /CI 3 /PageNo 1 >>", 0},
      {nullptr, "<< /MCID 3 >>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag ? c.tag : "-") + " " + c.dict);
    ASSERT_EQ(run(c.dict), 0);
    FPDict* dict = fpOpStackPop(doc)->v.dict;
    FPObj tag = c.tag ? *fpObjName(c.tag) : FPObj{};
    EXPECT_EQ(fpIsChangeSpanDict(c.tag ? &tag : nullptr, dict), c.expected);
  }
  EXPECT_EQ(fpIsChangeSpanDict(nullptr, nullptr), 0);
}

}  // namespace
}  // namespace folvo::test
