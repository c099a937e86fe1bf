#include "doc/model/doc_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/engine.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"

namespace {

class DocEngineTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fpEngineStart(), 0); }
  void TearDown() override { fpEngineStop(); }
};

// With the fonts and document libraries' parts the table holds the whole
// vocabulary: core's operators and theirs, one sorted table.
TEST_F(DocEngineTest, TheTableHoldsEveryOperatorSortedByName) {
  EXPECT_EQ(fpOperatorCount(), kOperatorCount);
  for (const char* name : {"T*", "'", "\"", "<<", ">>", "[", "}", "BI", "scn", "endnotdefrange", "true", "obj",
                           "begincmap", "begincidchar", "def", "eexec", "cm", "Do", "BDC"})
    EXPECT_NE(fpOperatorFind(name), nullptr) << name;
  for (const char* name : {"moveto", "", "trailer", "t*"}) EXPECT_EQ(fpOperatorFind(name), nullptr) << name;
  EXPECT_EQ(fpOperatorFind("begincidchar"), fpOperatorFind("beginbfchar"));
  EXPECT_EQ(fpOperatorFind("EI"), fpfEndInlineImage);  // no effect, in page content only
}

// Each read has the vocabulary of its format. The PDF file, its objects and
// page content have no PostScript programming: nothing defines a name, loops,
// builds a procedure, moves the stack or reads the file being run.
TEST_F(DocEngineTest, EachReadHasItsFormatsVocabulary) {
  const char* const programming[] = {"def", "for", "if", "ifelse", "roll", "copy", "index", "exec", "cvx", "array",
                                     "string", "put", "get", "dup", "pop", "exch", "mark", "cleartomark", "{",
                                     "}", "add", "currentfile", "readstring", "begin", "end", "dict", "stop",
                                     "userdict", "currentdict", "known", "save", "definefont", "eexec"};
  struct Row {
    unsigned scope;
    std::vector<const char*> live;
    std::vector<const char*> dead;
  } rows[] = {
      {kScopeDocumentFile, {"<<", ">>", "[", "]", "R", "true", "null", "startxref", "xref"},
       {"obj", "endobj", "stream", "endstream", "q", "BT", "begincmap"}},
      {kScopeObject, {"obj", "endobj", "R", "stream", "<<", "[", "false", "null", "xref"},
       {"endstream", "Do", "cm", "usecmap", "BI"}},
      {kScopePageContent, {"q", "Q", "cm", "BT", "Tj", "TJ", "Do", "BI", "ID", "EI", "BX", "EX", "BDC", "d0",
                           "[", "<<", "endstream", "true"},
       {"R", "obj", "stream", "begincmap", "CMapName"}},
      {kScopeCMap, {"begincmap", "endcmap", "usecmap", "beginbfchar", "endcidrange", "def", "dict", "begin",
                    "end", "findresource", "defineresource", "currentdict", "dup", "pop", "exch", "get", "known",
                    "CMapName", "CIDSystemInfo", "endnotdefrange", "endstream"},
       {"R", "q", "for", "if", "add", "exec", "currentfile", "put", "array", "eexec"}},
      {kScopeFontProgram, {"def", "for", "if", "roll", "copy", "exec", "cvx", "array", "string", "put",
                           "currentfile", "readstring", "eexec", "closefile", "definefont", "StandardEncoding",
                           "userdict", "save", "{", "}"},
       {"R", "obj", "q", "BT", "begincmap", "BX"}},
      {kScopeCalculator, {"add", "sub", "roll", "copy", "index", "dup", "pop", "exch", "if", "ifelse", "eq",
                          "not", "bitshift", "cvi", "true", "{", "}"},
       {"for", "def", "mark", "[", "<<", "array", "exec", "R", "q", "begincmap", "currentfile"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scope);
    for (const char* word : row.live) EXPECT_TRUE(fpOperatorInScope(fpOperatorFind(word), row.scope)) << word;
    for (const char* word : row.dead) EXPECT_FALSE(fpOperatorInScope(fpOperatorFind(word), row.scope)) << word;
  }
  for (unsigned scope : {kScopeDocumentFile, kScopeObject, kScopePageContent})
    for (const char* word : programming) EXPECT_FALSE(fpOperatorInScope(fpOperatorFind(word), scope)) << word;
}

// Adding the parts again, as a second program start would, changes nothing.
TEST_F(DocEngineTest, PartsAreAddedOnce) {
  fpEngineStop();
  ASSERT_EQ(fpDocAddEngineParts(), 0);
  ASSERT_EQ(fpEngineStart(), 0);
  EXPECT_EQ(fpOperatorCount(), kOperatorCount);
}

}  // namespace
