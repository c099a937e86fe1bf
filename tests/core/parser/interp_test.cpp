/*
 * Runs short programs through the interpreter and compares the operand stack, the return code and
 * the error text with what is expected. Each run gets a read mode, which decides the operators it
 * knows; most tests use the font program mode, and later ones check where the modes differ. A test
 * keeps one document throughout, so operands, open dictionaries and depth counters left by one run
 * are still there for the next unless they are reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/parser/dict_stack.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/parser/run_budget.h"
#include "support/interp_helpers.h"

namespace {

using folvo::test::InterpTest;
using Stack = std::vector<std::string>;

// A program and the operands it must leave, as printed text from the bottom of the stack to the
// top.
struct Case {
  const char* input;
  Stack stack;
};

// The PostScript operators, run in the one read that has them all: Type 1
// font programs.
class InterpRunTest : public InterpTest {
 protected:
  // Only the operand stack is emptied between rows. A row that left a dictionary or an array open
  // would therefore affect the rows after it.
  void expectCases(const std::vector<Case>& cases) {
    for (const Case& row : cases) {
      fpOpStackClear(doc);
      EXPECT_EQ(run(row.input, kReadFontProgram), 0) << row.input << ": " << trvGetErrorMsg();
      EXPECT_EQ(stack(), row.stack) << row.input;
    }
  }

  // A null message means that only the code is checked. The stack is not cleared afterwards, so a
  // caller can look at what the failed program left.
  void expectFailure(const char* input, int code, const char* message) {
    fpOpStackClear(doc);
    EXPECT_EQ(run(input, kReadFontProgram), code) << input;
    if (message) {
      EXPECT_STREQ(trvGetErrorMsg(), message) << input;
    }
  }
};

// A real count for copy is cut to an integer: 2.7 copies two objects. An opening bracket pushes a
// mark like any other, so cleartomark removes it together with what lies above it.
TEST_F(InterpRunTest, StackOperators) {
  expectCases({
      {"mark 1 2 count", {"<mark>", "1", "2", "3"}},
      {"count", {"0"}},
      {"1 2 3 2 copy", {"1", "2", "3", "2", "3"}},
      {"1 2 0 copy", {"1", "2"}},
      {"1 2 2.7 copy", {"1", "2", "1", "2"}},
      {"7 8 9 1 index", {"7", "8", "9", "8"}},
      {"1 2 exch", {"2", "1"}},
      {"1 mark 2 3 cleartomark", {"1"}},
      {"1 /a type 2.5 type (s) type [1] type {1} type mark type", {"1", "/nametype", "/realtype", "/stringtype",
                                                                   "/arraytype", "/unknowntype", "/marktype"}},
      {"true false null", {"true", "false", "<null>"}},
      {"save restore bind 5 readonly", {"5"}},
      {"1 [ 2 cleartomark", {"1"}},
  });
}

// Unlike copy, index insists on an integer and refuses even 1.0. A negative count is out of range
// for copy but an underflow for index, and a count of 2147483647 must fail as an underflow without
// wrapping in the size check.
TEST_F(InterpRunTest, StackOperatorsFailCleanly) {
  expectFailure("copy", kErrStackUnderflow, "copy: op stack underflow");
  expectFailure("1 2 3 copy", kErrStackUnderflow, "copy: op stack underflow");
  expectFailure("1 -1 copy", kErrOutOfRange, nullptr);
  expectFailure("1 2147483647 copy", kErrStackUnderflow, nullptr);
  expectFailure("1 /a copy", kErrTypeCheck, nullptr);
  expectFailure("1 5 index", kErrStackUnderflow, "index");
  expectFailure("1 -1 index", kErrStackUnderflow, "index");
  expectFailure("1 1.0 index", kErrTypeCheck, "Integer required for 'index'");
  expectFailure("1 exch", kErrStackUnderflow, "Op Stack");
  expectFailure("1 2 cleartomark", kErrStackUnderflow, "Unmatched mark");
}

// With 40000 operands in place, copying 39999 more would need 79999 slots. The copy has to fail as
// a whole: its count is taken off, and the 40000 operands stay without a partial copy on top.
TEST_F(InterpRunTest, CopyCannotOverrunTheStack) {
  std::string input;
  for (int i = 0; i < 40000; ++i) input += "1 ";
  input += "39999 copy";
  EXPECT_EQ(run(input, kReadFontProgram), kErrStackOverflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Operand Stack");
  EXPECT_EQ(fpOpStackCount(doc), 40000);
}

// When a real meets an integer in eq, both are compared as integers, so 1 equals 1.9 and -1 equals
// -1.5. A name and a string are equal if their texts are.
TEST_F(InterpRunTest, Comparisons) {
  expectCases({
      {"(a) (a) eq", {"true"}},
      {"(ab) (ac) eq", {"false"}},
      {"/a (a) eq (a) /a eq /a /a eq", {"true", "true", "true"}},
      {"1 1.9 eq 1.9 1 eq -1 -1.5 eq 2 2.0 eq", {"true", "true", "true", "true"}},
      {"1 2 eq 1 (1) eq", {"false", "false"}},
      {"null null eq mark mark eq", {"true", "true"}},
      {"(a) (b) ne 3 3 ne", {"true", "false"}},
      {"2 1 gt 1 1 ge 1 2.5 lt 3 3 le 2 1 lt", {"true", "true", "true", "true", "false"}},
      {"(b) (a) gt (a) (ab) lt", {"true", "true"}},
      {"true not false not", {"false", "true"}},
  });
  expectFailure("(a) 1 ge", kErrTypeCheck, "wrong types for ge operation");
  expectFailure("/a 1 gt", kErrTypeCheck, nullptr);
  expectFailure("1 not", kErrTypeCheck, "Boolean expected");
}

// One real operand makes every loop value a real. A loop ending at 2147483647 must stop there
// without its counter wrapping, and one whose start is already past the limit does not run its
// body at all.
TEST_F(InterpRunTest, ForLoops) {
  expectCases({
      {"0 1 3 {} for", {"0", "1", "2", "3"}},
      {"0 0.5 1 {} for", {"0.000000", "0.500000", "1.000000"}},
      {"3 -1 1 {} for", {"3", "2", "1"}},
      {"1 1 0 {} for", {}},
      {"2147483646 1 2147483647 {} for", {"2147483646", "2147483647"}},
      {"0 1 2 { 10 } for", {"0", "10", "1", "10", "2", "10"}},
  });
  expectFailure("0 0 1 {} for", kErrOutOfRange, "'for' increment of 0");
  expectFailure("1 0 1 {} for", kErrOutOfRange, nullptr);
  expectFailure("0 1 {} for", kErrStackUnderflow, "'for' require 4 parameters");
  expectFailure("0 1 3 5 for", kErrTypeCheck, "Procedure expected");
  expectFailure("0 /a 3 {} for", kErrSyntax, "Integer or Real expected for 'for'");
  // A float cannot hold 16777217, so adding 1 to 16777216.0 changes nothing. The loop would never
  // reach its limit and is refused, just as one with an increment of 0 is.
  expectFailure("16777216.0 1 16777218.0 {} for", kErrOutOfRange, nullptr);
}

// A short program may loop millions of times and allocate as it goes, or
// ask for a large block at once: the run's budget stops it (kept small
// here; real ones are far larger), in and outside loops alike.
TEST_F(InterpRunTest, ProgramsHaveBudgets) {
  // The first limit bounds the work and the second the data made. In the string row 100 rounds of
  // 2000 bytes would come to 200000 against a limit of 100000, and in the last row 100 rolls of
  // 1000 objects cost 100000 against 50000.
  struct Case {
    const char* text;
    FPRunLimits limits;
    const char* message;
  } cases[] = {
      {"1 1 2000 { pop } for", {5000, 1 << 20}, "Program runs too long"},
      {"1 1 100 { pop 2000 string pop } for", {1 << 20, 100000}, "Program makes too much data"},
      {"1 1 100 { pop [ 1 2 3 4 5 6 7 8 9 10 ] pop 100 array pop } for", {1 << 20, 100000},
       "Program makes too much data"},
      {"60000 array pop 1", {1 << 20, 100000}, "Program makes too much data"},
      // Each roll of n objects costs n, whatever the roll moves them by.
      {"1 1 1000 { } for 1 1 100 { pop 1000 1 roll } for", {50000, 1 << 20}, "Program runs too long"},
  };
  for (const Case& row : cases) {
    fpOpStackClear(doc);
    int rc = fpRunWithBudget(doc, row.limits, nullptr, [&] { return run(row.text, kReadFontProgram); });
    EXPECT_EQ(rc, kErrLimitCheck) << row.text;
    if (row.message) {
      EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.text;
    }
  }
  fpOpStackClear(doc);
  // Similar programs finish outside fpRunWithBudget, which shows that the small limits above ended
  // with their own runs.
  EXPECT_EQ(run("60000 array pop 1 1 1000 { pop 1000 string pop } for 1", kReadFontProgram), 0);
}

TEST_F(InterpRunTest, Conditionals) {
  expectCases({
      {"true {1} {2} ifelse", {"1"}},
      {"false {1} {2} ifelse", {"2"}},
      {"true {3} if false {4} if", {"3"}},
      {"1 2 gt {(big)} {(small)} ifelse", {"small"}},
  });
  expectFailure("1 {1} if", kErrTypeCheck, "Boolean value required");
  expectFailure("true 1 if", kErrTypeCheck, "Procedure value required");
  expectFailure("true 1 {2} ifelse", kErrTypeCheck, "Procedure values required");
}

TEST_F(InterpRunTest, ProceduresRunAgainFromTheStart) {
  // Both exec calls run the same procedure record, whose cursor moves as it is read. Unless the
  // cursor goes back to the start, the second call would add no 5.
  expectCases({{"{5} 0 index exec 1 index exec", {"[ 5]", "5", "5"}}});
}

// Copying an array on the stack copies only the reference to its record. In the last row put works
// through the copy made by index, and the array left below shows the change.
TEST_F(InterpRunTest, ArraysAndProcedures) {
  expectCases({
      {"[1 [2] 3]", {"[ 1 [ 2] 3]"}},
      {"{1 {2} add}", {"[ 1 [ 2] <add>]"}},
      {"[]", {"[]"}},
      {"3 array", {"[ <null> <null> <null>]"}},
      {"2 string", {std::string("/000/000")}},
      {"[5 6] 1 get", {"6"}},
      {"[5 6] 0 index 0 (x) put", {"[ x 6]"}},
  });
  fpOpStackClear(doc);
  ASSERT_EQ(run("{1 2}", kReadFontProgram), 0);
  FPObj* proc = fpOpStackPeek(doc, 0);
  EXPECT_EQ(proc->type, kObjProc);
  // A finished procedure must have its cursor at 0, ready to run, and both nesting counters must
  // be back at 0, or later words would be gathered instead of run.
  EXPECT_EQ(proc->v.array->cursor, 0);
  EXPECT_EQ(doc->arrayLevel, 0);
  EXPECT_EQ(doc->procDepth, 0);
  expectCases({{"1 2 ]", {"[ 1 2]"}}});  // without a mark the whole stack
}

// The codes tell the failures apart: a bad size or array index is out of range, an operand of the
// wrong kind is a type error, and a key missing from a dictionary is kErrNoSuchObject.
TEST_F(InterpRunTest, CompositeOperatorsCheckSizesAndIndexes) {
  expectFailure("-1 array", kErrOutOfRange, nullptr);
  expectFailure("100000000 array", kErrOutOfRange, nullptr);
  expectFailure("-1 string", kErrOutOfRange, nullptr);
  expectFailure("2147483647 string", kErrOutOfRange, nullptr);
  expectFailure("1.5 array", kErrTypeCheck, "Ineteger required for 'array'");
  expectFailure("/x string", kErrTypeCheck, "Integer required for 'string'");
  expectFailure("[1] 1 get", kErrOutOfRange, "Invalid index");
  expectFailure("[1] -1 0 put", kErrOutOfRange, "Invalid index");
  expectFailure("[1] /a 0 put", kErrTypeCheck, "Integer required for 'put'");
  expectFailure("(abc) 0 1 put", kErrTypeCheck, "string 'put' not implemented");
  expectFailure("<< /A 1 >> /B get", kErrNoSuchObject, "/B undefined");
  expectFailure("<< /A 1 >> 1 2 put", kErrTypeCheck, "Name required for dict 'put'");
}

TEST_F(InterpRunTest, OtherSubrsAreSkippedUnread) {
  fpOpStackClear(doc);
  // The array's contents are skipped and a single null stands in for them. Inner brackets and
  // braces have to be matched on the way, otherwise the skip would end too early or swallow the 5.
  EXPECT_EQ(run("/OtherSubrs [ {a [b]} {c} ] 5", kReadFontProgram), 0);
  EXPECT_EQ(stack(), (Stack{"/OtherSubrs", "[ <null>]", "5"}));
  EXPECT_EQ(doc->arrayLevel, 0);
}

TEST_F(InterpRunTest, Dictionaries) {
  expectCases({
      {"<< /A 1 /A 2 >> /A get", {"2"}},
      {"<< /A 1 /B << /C 3 >> >> /B get /C get", {"3"}},
      {"<< >> /A known << /A 1 >> /A known", {"false", "true"}},
      {"userdict systemdict eq currentdict FontDirectory eq", {"true", "true"}},
  });
  expectFailure("<< /A 1 /B >>", kErrSyntax, "Missing value from dictionary");
  // A failed '>>' takes nothing away: the mark, keys and values stay, and so does the open
  // dictionary, at index 1 above the base.
  EXPECT_EQ(stack(), (Stack{"<dict mark>", "/A", "1", "/B"}));
  EXPECT_EQ(doc->dictTop, 1);
  // Clearing operands does not close that dictionary, so both counters are put back by hand;
  // otherwise the next '<<' would open inside it.
  doc->dictTop = 0;
  doc->dictLevel = 0;
  expectFailure("<< 1 2 >>", kErrSyntax, "Ditionary key not a name");
  doc->dictTop = 0;
  doc->dictLevel = 0;
  expectFailure("1 /A known", kErrTypeCheck, "Dict must be a dictionary");
  expectFailure("<< >> 1 known", kErrTypeCheck, "Key must be a name");
}

// Without an open '<<' a stray '>>' must leave the base dictionary alone.
TEST_F(InterpRunTest, StrayDictionaryEndKeepsTheBaseDictionary) {
  FPDict* base = fpDocBaseDict(doc);
  expectFailure("/A 1 >>", kErrSyntax, "No corresponding '<<' for '>>'");
  EXPECT_EQ(doc->dictTop, 0);
  EXPECT_EQ(fpDictStackPeek(doc, 0), base);
  // An empty base dictionary proves that the pair before the stray '>>' was not stored in it.
  EXPECT_EQ(base->count, 0);
}

TEST_F(InterpRunTest, ExecutionStackLimit) {
  FPObj stop = fpObjMakeBare(kObjStop);
  for (int i = 0; i < kExecStackSize; ++i) ASSERT_EQ(fpExecStackPush(doc, &stop), 0) << i;
  trvClearError();
  EXPECT_EQ(fpExecStackPush(doc, &stop), kErrStackOverflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Exec Stack");
  // Pushing a null pointer succeeds even on a full stack, since nothing is added.
  EXPECT_EQ(fpExecStackPush(doc, nullptr), 0);
  doc->execTop = -1;
  EXPECT_EQ(fpExecStackPop(doc), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Exec stack");
}

// Compatibility sections are page content's: unknown words inside them,
// operators of other reads' vocabularies included, are passed over.
TEST_F(InterpRunTest, UnknownWordsInsideCompatibilitySections) {
  // The 2 inside the first section is dropped, while the 1 from before it stays. Sections nest: in
  // the second row quux follows one EX but is still within the outer BX, so it is passed over too.
  for (const Case& row : std::vector<Case>{{"1 BX foo 2 bar EX 3", {"1", "3"}},
                                           {"BX BX qux EX quux EX 4", {"4"}},
                                           {"BX /a 1 def 1 2 add EX 5", {"5"}}}) {
    fpOpStackClear(doc);
    EXPECT_EQ(run(row.input, kReadPageContent), 0) << row.input << ": " << trvGetErrorMsg();
    EXPECT_EQ(stack(), row.stack) << row.input;
  }
  EXPECT_EQ(doc->compatDepth, 0);
  fpOpStackClear(doc);
  EXPECT_EQ(run("1 foo 2", kReadPageContent), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "foo");
  EXPECT_EQ(stack(), Stack{"1"});
  expectFailure("{bar} exec", kErrNoSuchObject, "proc 'exec', token 'bar'");
  fpOpStackClear(doc);
  EXPECT_EQ(run("EX", kReadPageContent), kErrStackUnderflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Unmatched mark");
  // An EX without a BX must not take the depth below zero, or the next section would not count as
  // open.
  EXPECT_EQ(doc->compatDepth, 0);
}

// A name of 256 characters is one over the limit. The run still returns 0, so the caller has to
// look at the error status to learn that it ended early; the 2 is never read.
TEST_F(InterpRunTest, FailedTokensEndTheRunWithTheirErrorInTheStatus) {
  std::string input = "1 /" + std::string(256, 'n') + " 2";
  EXPECT_EQ(run(input), 0);
  EXPECT_EQ(trvGetError(), kErrSyntax);
  EXPECT_EQ(stack(), Stack{"1"});
}

TEST_F(InterpRunTest, StopEndsARunThatDoesNotRunToTheEnd) {
  folvo::test::TextFile file(doc, "1 stop 2");
  FPObj object = fpObjMakeFile(file.stream());
  ASSERT_EQ(fpExecStackPush(doc, &object), 0);
  doc->readMode = kReadFontProgram;
  EXPECT_EQ(fpInterpRun(doc, 0), 0);
  EXPECT_EQ(stack(), Stack{"1"});
  // The stopped file is still the current one on the execution stack, which is why a second run
  // call picks up right behind the stop.
  EXPECT_EQ(fpExecStackCurrentFile(doc), file.stream());
  EXPECT_EQ(fpInterpRun(doc, 0), 0);  // continues after the stop
  EXPECT_EQ(stack(), (Stack{"1", "2"}));
  EXPECT_EQ(doc->execTop, 0);  // the file stays for its caller to pop
}

// Operators that read or change the document's file act only while its
// objects are read; CMap text runs nothing but its own operators. In the
// reads of objects a word of another vocabulary is a stray token, passed
// over.
TEST_F(InterpRunTest, FileOperatorsActOnlyWhereTheyBelong) {
  // Code 0 for currentfile covers two outcomes: in a font program it is an operator, while in an
  // object it is a stray word that is skipped.
  struct Row {
    const char* input;
    FPReadMode mode;
    int code;
  } rows[] = {
      {"1 0 obj", kReadPageContent, kErrNotInScope},
      {"1 0 obj", kReadDocumentFile, kErrNotInScope},  // a trailer holds no objects
      {"1 0 5 endobj", kReadCMap, kErrNotInScope},
      {"startxref", kReadPageContent, kErrNotInScope},
      {"xref", kReadCalculator, kErrNotInScope},
      {"currentfile", kReadPageContent, kErrNotInScope},
      {"currentfile", kReadObject, 0},
      {"currentfile 1 string readstring x", kReadCMap, kErrNotInScope},
      {"currentfile", kReadFontProgram, 0},
      {"1 0 R", kReadObject, 0},
      {"1 0 R", kReadDocumentFile, 0},
      {"1 0 R", kReadPageContent, kErrNotInScope},
      {"1 0 R", kReadCMap, kErrNotInScope},  // CMap text runs the CMap vocabulary only
  };
  for (const Row& row : rows) {
    fpOpStackClear(doc);
    EXPECT_EQ(run(row.input, row.mode), row.code) << row.input;
  }
  // None of the refused or skipped words may have stored an object.
  EXPECT_EQ(doc->objects->count, 0);
}

// The data begins after the one space behind readstring. A string that is filled comes with true;
// if the file ends first, as with 2 bytes for a length of 9, the string is shortened to what was
// read and comes with false.
TEST_F(InterpRunTest, ReadstringReadsTheCurrentFile) {
  fpOpStackClear(doc);
  ASSERT_EQ(run("currentfile 5 string readstring ABCDE", kReadFontProgram), 0);
  EXPECT_EQ(stack(), (Stack{"ABCDE", "true"}));
  fpOpStackClear(doc);
  ASSERT_EQ(run("currentfile 9 string readstring AB", kReadFontProgram), 0);
  EXPECT_EQ(stack(), (Stack{"AB", "false"}));
  expectFailure("1 2 string readstring", kErrTypeCheck, "File required for readstring");
  expectFailure("currentfile 2 readstring", kErrTypeCheck, "String required for readstring");
}

// A file read by a program (a decrypted font file above all) goes when the
// program closes it: it can be neither stored nor gathered into an array
// or a dictionary that may outlive it.
TEST_F(InterpRunTest, FilesAreNeverKept) {
  // The rows try each way into a container: closing an array or a dictionary, put on either, and a
  // file pushed from within a procedure. The last has no mark, so its ']' gathers the whole stack.
  for (const char* input : {"mark currentfile ]", "<< /F currentfile >>", "1 array 0 currentfile put",
                            "<< >> /F currentfile put", "{ currentfile } exec ]"}) {
    expectFailure(input, kErrTypeCheck, "A file cannot be kept in an array or dictionary");
  }
}

// cvx turns a name into its operator if there is one and otherwise leaves it as it was. Executing
// an array runs its elements one by one; executing a string here leaves nothing.
TEST_F(InterpRunTest, CvxAndExec) {
  expectCases({
      {"/true cvx exec", {"true"}},
      {"/nothing cvx", {"/nothing"}},
      {"5 cvx", {"5"}},
      {"[3 4] exec", {"3", "4"}},
      {"(s) exec", {}},
  });
}

TEST_F(InterpRunTest, NamesDefinedInTheDictionaryStackRun) {
  FPDict* base = fpDocBaseDict(doc);
  ASSERT_EQ(run("{ 9 }", kReadFontProgram), 0);
  // The procedure is copied out of its stack slot, because the runs below clear and reuse the
  // stack.
  FPObj proc = *fpOpStackPop(doc);
  ASSERT_EQ(fpDictPutKey(base, "nine", &proc), 0);
  ASSERT_EQ(fpDictPutKey(base, "answer", fpObjInt(42)), 0);
  // A word bound to a procedure runs it, and one bound to another value pushes that value. Using
  // nine twice also checks that the stored procedure starts afresh.
  expectCases({{"nine nine answer", {"9", "9", "42"}}});
}

}  // namespace
