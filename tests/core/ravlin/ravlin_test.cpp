#include "core/ravlin/ravlin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/engine.h"
#include "core/base/error_status.h"
#include "core/base/nozzle.h"
#include "core/geometry/geometry_types.h"
#include "ravlin_test_layers.h"
#include "support/file_io.h"
#include "support/test_paths.h"

using folvo::test::FakeItem;
using folvo::test::fakeItemState;
using folvo::test::fakeLayers;

namespace {

// The toolkit record over the stand-in services; every test ends with the
// record released and nothing the services made left alive.
class ToolkitRecord : public ::testing::Test {
 protected:
  // Joining also resets the counters, so each test counts from zero.
  void SetUp() override { folvo::test::joinFakeLayers(); }
  // The order matters: the record is stopped first because it frees its objects through the
  // services, then the counts are checked, and only then are the services taken out. The loop
  // undoes nested starts, one stop for each.
  void TearDown() override {
    while (ravlinIsStarted()) ravlinTerm();
    EXPECT_EQ(fakeLayers().liveRecords, 0);
    EXPECT_EQ(fpEngineStartCount(), 0);
    folvo::test::leaveFakeLayers();
    std::filesystem::remove_all(scratch);
  }
  // Returns void because the ASSERT macros need it; a failure leaves this helper and not the test
  // that called it.
  void start() { ASSERT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), 0) << trvGetErrorMsg(); }
  std::string file(const std::string& name, const std::string& bytes = "x") {
    if (scratch.empty()) scratch = folvo::test::scratchDir("ToolkitRecord");
    folvo::test::writeFile(scratch / name, bytes);
    return (scratch / name).string();
  }
  std::filesystem::path scratch;
};

// A second start only raises a count: the record, its limits and the registered macros stay as
// they were, and it takes as many stops as starts to release the record.
TEST_F(ToolkitRecord, NestedStartsAndStops) {
  start();
  Ravlin* record = trvGetRavlin();
  ASSERT_TRUE(record);
  EXPECT_EQ(fakeLayers().registerCalls, 1);
  EXPECT_EQ(trvGetSchemeMode(), 0);
  EXPECT_STREQ(record->wordListPath, "");
  EXPECT_EQ(record->wordDictionary, nullptr);
  // 3 is none of the default limits, so a second start that restored the defaults would show
  // below.
  trvSetLimit(kLimitBigGapRatio, 3);
  start();
  EXPECT_EQ(trvGetRavlin(), record);
  EXPECT_EQ(trvGetLimit(kLimitBigGapRatio), 3);
  EXPECT_EQ(fakeLayers().registerCalls, 1);
  EXPECT_EQ(fpEngineStartCount(), 1);
  ravlinTerm();
  EXPECT_EQ(ravlinIsStarted(), 1);
  ravlinTerm();
  EXPECT_EQ(ravlinIsStarted(), 0);
  EXPECT_EQ(trvGetRavlin(), nullptr);
  // A stop without a start leaves nothing counted: the next start and stop
  // still make and release the record.
  ravlinTerm();
  start();
  ravlinTerm();
  EXPECT_EQ(ravlinIsStarted(), 0);
}

// The services cannot be exchanged under a running record, which still needs them to free what
// they made.
TEST_F(ToolkitRecord, ServicesStayWhileItRuns) {
  start();
  EXPECT_EQ(trvJoinExportServices(nullptr), kErrNotReady);
}

TEST_F(ToolkitRecord, Limits) {
  start();
  // The defaults in the order of the limit indices.
  const int defaults[kRavlinLimitCount] = {30, 4096, 4, 6, 20, 20, 0, 1, 40, 0, 89};
  for (int i = 0; i < kRavlinLimitCount; ++i) {
    EXPECT_EQ(trvGetLimit(i), defaults[i]) << i;
    // Having a value is not the same as being marked as set: a fresh record has all its defaults
    // and no marks.
    EXPECT_EQ(trvIsLimitSet(i), 0) << i;
  }
  EXPECT_EQ(trvSetLimit(kLimitFontSizeDiff, 10), 10);
  EXPECT_EQ(trvMarkLimitSet(kLimitBigGapRatio), kLimitBigGapRatio);
  EXPECT_EQ(trvIsLimitSet(kLimitBigGapRatio), 1);
  // The index just below the range, the first one past it, and one far outside.
  for (int bad : {-1, kRavlinLimitCount, 1000}) {
    EXPECT_EQ(trvSetLimit(bad, 7), 0) << bad;
    EXPECT_EQ(trvGetError(), kErrOutOfRange);
    // 0 is also the default of limits 6 and 9, so the value alone does not tell a bad index from a
    // good one.
    EXPECT_EQ(trvGetLimit(bad), 0) << bad;
    EXPECT_EQ(trvMarkLimitSet(bad), -1) << bad;
    EXPECT_EQ(trvIsLimitSet(bad), 0) << bad;
  }
  // The refused calls above left the stored limits untouched.
  EXPECT_EQ(trvGetLimit(kLimitFontSizeDiff), 10);
}

// The base must stay the first member, because closeCounting casts the Nozzle pointer back to the
// whole struct.
struct CountingNozzle {
  Nozzle base;
  int id;
  std::vector<int>* closed;
};

// Records the order of closing by appending the sink's id to the vector shared by all sinks.
void closeCounting(Nozzle* sink) {
  auto* nozzle = reinterpret_cast<CountingNozzle*>(sink);
  nozzle->closed->push_back(nozzle->id);
}

// The stack takes 40 sinks; the 41st is refused and never closed, so it stays with its caller.
// Popping closes the top sink, and the stop closes the rest from the top down: 39 first, then 38
// to 0.
TEST_F(ToolkitRecord, SinkStackHoldsForty) {
  start();
  std::vector<int> closed;
  std::vector<CountingNozzle> sinks(41);
  for (int i = 0; i < 41; ++i) sinks[i] = {{kNozzleNull, 0, 0, nullptr, nullptr, closeCounting}, i, &closed};
  for (int i = 0; i < 40; ++i) ASSERT_EQ(trvNozzlePush(&sinks[i].base), 0) << i;
  EXPECT_EQ(trvNozzlePush(&sinks[40].base), kErrStackOverflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many nozzles");
  EXPECT_EQ(trvGetRavlin()->nozzleTop, 39);
  ASSERT_EQ(trvNozzlePop(), 0);
  EXPECT_EQ(closed, std::vector<int>{39});
  // Stopped here and not in the teardown, because closing writes to sinks and closed, which end
  // with this body.
  ravlinTerm();
  ASSERT_EQ(closed.size(), 40u);
  EXPECT_EQ(closed[1], 38);
  EXPECT_EQ(closed.back(), 0);
}

// A top of -1 means an empty stack. A single pop then reports an underflow, while popping all
// simply does nothing.
TEST_F(ToolkitRecord, PoppingAnEmptyStackCallsNothing) {
  start();
  EXPECT_EQ(trvNozzlePop(), kErrStackUnderflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Nozzle stack");
  trvNozzlePopAll();
  EXPECT_EQ(trvGetRavlin()->nozzleTop, -1);
}

TEST_F(ToolkitRecord, LookupListsByName) {
  start();
  // An empty path counts as success and adds no list.
  EXPECT_EQ(trvLoadLookup("", "WordMap"), 0);
  EXPECT_EQ(trvGetRavlin()->lookupCount, 0);
  const std::string first = file("first.txt"), second = file("second.txt");
  ASSERT_EQ(trvLoadLookup(first.c_str(), "WordMap"), 0);
  LookupList* old = trvFindLookup("WordMap");
  // Loading under a name already in use replaces that list, so the count stays at 1.
  ASSERT_EQ(trvLoadLookup(second.c_str(), "WordMap"), 0);
  EXPECT_EQ(trvGetRavlin()->lookupCount, 1);
  EXPECT_NE(trvFindLookup("WordMap"), old);
  EXPECT_EQ(trvFindLookup("wordmap"), nullptr);
  // Starts at 1 because "WordMap" already takes one place; the loop fills the table exactly.
  for (int i = 1; i < kRavlinLookupCapacity; ++i)
    ASSERT_EQ(trvLoadLookup(first.c_str(), ("list" + std::to_string(i)).c_str()), 0) << i;
  EXPECT_EQ(trvLoadLookup(first.c_str(), "one too many"), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many luts loaded");
  // A full table still takes a replacement, as that needs no new place.
  EXPECT_EQ(trvLoadLookup(second.c_str(), "list7"), 0);
  // The table is still full and the name is new, yet the error is the one about the file: loading
  // comes before the check for room.
  EXPECT_EQ(trvLoadLookup(file("x").append("-missing").c_str(), "other"), kErrOpenFailed);
  trvFreeLookups();
  EXPECT_EQ(trvGetRavlin()->lookupCount, 0);
  EXPECT_EQ(trvFindLookup("WordMap"), nullptr);
}

TEST_F(ToolkitRecord, AMissingWordListFailsTheStartCleanly) {
  EXPECT_EQ(ravlinInit("nowhere.dat", nullptr, nullptr, nullptr), kErrOpenFailed);
  EXPECT_STREQ(trvGetErrorMsg(), "Wordlist 'nowhere.dat'");
  EXPECT_EQ(ravlinIsStarted(), 0);
  // The fixture checks that the expander, the engine and the rest are gone.
}

TEST_F(ToolkitRecord, TheWordListIsFoundBesideTheReference) {
  const std::string words = file("Folvo.dat");
  // The reference file is never created; only its directory matters for finding the list.
  const std::string reference = (scratch / "Folvo.cfg").string();
  ASSERT_EQ(ravlinInit("Folvo.dat", nullptr, nullptr, reference.c_str()), 0) << trvGetErrorMsg();
  EXPECT_EQ(std::string(trvGetRavlin()->wordListPath), words);
  EXPECT_EQ(trvGetError(), 0);
  // The list is read at the first ask, not by the start.
  EXPECT_EQ(trvGetRavlin()->wordDictionary, nullptr);
  int32_t count = 0;
  WordDictionary dictionary = trvWordDictionary(&count);
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(count, 1);
  // The second ask gives the same dictionary, which the record keeps and frees at its stop.
  EXPECT_EQ(trvWordDictionary(&count), dictionary);
  EXPECT_EQ(count, 1);
}

// The file is removed between the start, which only finds it, and the first ask, which reads it.
// The failure is remembered: later asks give null and a count of 0 without setting the error
// again.
TEST_F(ToolkitRecord, AWordListThatCannotBeReadFailsItsFirstAskOnce) {
  const std::string words = file("Folvo.dat");
  const std::string reference = (scratch / "Folvo.cfg").string();
  ASSERT_EQ(ravlinInit("Folvo.dat", nullptr, nullptr, reference.c_str()), 0) << trvGetErrorMsg();
  std::filesystem::remove(words);
  // Starts at 7 to show that a failed ask writes 0 to the count.
  int32_t count = 7;
  EXPECT_EQ(trvWordDictionary(&count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_NE(trvGetError(), 0);
  trvClearError();
  EXPECT_EQ(trvWordDictionary(&count), nullptr);
  EXPECT_EQ(trvGetError(), 0);
  ravlinTerm();
  EXPECT_EQ(trvWordDictionary(&count), nullptr);
}

// A start that fails halfway releases what it had made. The callback's nonzero result becomes the
// result of the start, and without services the start is refused.
TEST_F(ToolkitRecord, StartFailuresLeaveNothing) {
  auto refuse = [](void* argument) { return *static_cast<int*>(argument); };
  int code = kErrMismatch;
  EXPECT_EQ(ravlinInit(nullptr, refuse, &code, nullptr), kErrMismatch);
  EXPECT_EQ(ravlinIsStarted(), 0);
  folvo::test::leaveFakeLayers();
  EXPECT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), kErrNotAvailable);
  EXPECT_EQ(ravlinIsStarted(), 0);
}

TEST_F(ToolkitRecord, ExpansionBufferDoublesUntilItFits) {
  start();
  int length = 0;
  // Cleared so that only the calls of this one expansion are counted.
  fakeLayers().expandCalls = 0;
  char* text = trvExpandText("[REPEAT 10000 x]", &length);
  ASSERT_TRUE(text) << trvGetErrorMsg();
  EXPECT_EQ(length, 10000);
  EXPECT_EQ(std::string(text), std::string(10000, 'x'));
  EXPECT_EQ(fakeLayers().expandCalls, 3);  // 4096, 8192, then 16384 units
  std::free(text);
  // A byte above 0x7F must survive the way to 16-bit units and back.
  text = trvExpandText("plain \xe9", &length);
  EXPECT_STREQ(text, "plain \xe9");
  std::free(text);
}

TEST_F(ToolkitRecord, FailedOrOverlongExpansionsGiveNoText) {
  start();
  int length = 5;
  EXPECT_EQ(trvExpandText("[FAIL]", &length), nullptr);
  EXPECT_EQ(trvGetError(), kErrUnknownMacro);
  EXPECT_EQ(length, 0);
  // 4096 doubled nine times is 2097152, just short of the 2100000 characters asked for. The growth
  // ends before 4194304, so the expansion gives up.
  EXPECT_EQ(trvExpandText("[REPEAT 2100000 y]", &length), nullptr);
  EXPECT_EQ(trvGetError(), kErrBufferTooSmall);
  // A buffer size set to nothing still doubles.
  trvSetLimit(kLimitMinBuffSize, 0);
  char* text = trvExpandText("[REPEAT 100 z]", &length);
  EXPECT_EQ(length, 100);
  std::free(text);
}

TEST_F(ToolkitRecord, RolesAndTemplates) {
  start();
  EXPECT_EQ(trvGetEntityCount(), 8);
  EXPECT_EQ(trvEntityIndex("Headline"), 2);
  EXPECT_EQ(trvEntityIndex("headline"), -1);
  EXPECT_EQ(trvGetProFormaCount(), 1);
  EXPECT_EQ(trvProFormaIndex("Story"), 0);
  EXPECT_EQ(trvProFormaIndex("Other"), -1);
  EXPECT_EQ(trvGetProFormaId(), -1);
  EXPECT_EQ(trvClearEntities(), 0);
  // Role 3 refuses its reset. The code of that failure is passed on, but the message is replaced
  // by a general one.
  fakeLayers().failResetAt = 3;
  EXPECT_EQ(trvClearEntities(), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Error in clearing entities");
}

// Writing follows each chain to its end before the next chain begins, giving pages 1 and 2 from
// the first and 5 from the second. The item galleyTail, on page 9, hangs off the first item by its
// other link and is not written.
TEST_F(ToolkitRecord, DisplayItemsAreWrittenChainByChain) {
  start();
  FakeItem galleyTail{1, 1, nullptr, nullptr, 9};
  FakeItem second{3, 1, nullptr, nullptr, 2};
  FakeItem first{1, 0, &second, &galleyTail, 1};
  FakeItem other{2, 1, nullptr, nullptr, 5};
  DItem* chains[] = {folvo::test::asItem(&first)};
  DItem* more[] = {folvo::test::asItem(&other)};
  ASSERT_EQ(trvAddDItems(chains, 1), 0);
  ASSERT_EQ(trvAddDItems(more, 1), 0);
  EXPECT_EQ(trvGetRavlin()->dItemCount, 2);
  EXPECT_EQ(trvResetDItemMarks(), -1);  // no template active
  EXPECT_EQ(galleyTail.written, 0);
  // Set to a nonzero value to show that output resets the counts of the active template before it
  // writes.
  fakeLayers().schemeCounter = 4;
  trvGetRavlin()->activeProForma = 0;
  // A mark left from earlier must not keep the item from being written: page 5 is still expected
  // below.
  other.written = 1;
  ASSERT_EQ(trvOutputDItems(nullptr), 0);
  EXPECT_EQ(fakeLayers().schemeCounter, 0);
  EXPECT_EQ(fakeLayers().writtenPages, (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(fakeItemState().selectedPage, 5);
  fakeLayers().failWriteAt = 2;
  EXPECT_EQ(trvOutputDItems(nullptr), kErrWriteFailed);
  trvClearDItems();
  EXPECT_EQ(trvGetRavlin()->dItemCount, 0);
  EXPECT_EQ(trvOutputDItems(nullptr), 0);
}

// The refused kind adds nothing, so the list holds two items. Dropping frees one and makes the
// remaining one the head of the record's list.
TEST_F(ToolkitRecord, AnnotationItemsOfBatchExport) {
  start();
  const TRVRect rect = {100, 0, 0, 100};
  ASSERT_EQ(trvAddAnnotItem("Tarvel Image Box", "1-#", &rect, 0), 0);
  ASSERT_EQ(trvAddAnnotItem("Tarvel Table Box", "2", &rect, 0), 0);
  EXPECT_EQ(trvAddAnnotItem("Bogus", "1", &rect, 0), kErrUnexpectedFormat);
  AnnotItem* rest = trvDropAnnotItem();
  EXPECT_NE(rest, nullptr);
  EXPECT_EQ(trvGetRavlin()->annotItems, rest);
  // The last item goes with the record.
}

TEST_F(ToolkitRecord, SettingsAndNames) {
  start();
  ASSERT_EQ(trvAddImageName("page1.png"), 0);
  ASSERT_EQ(trvAddImageName("page2.png"), 0);
  int count = 0;
  const char* names = trvGetImageNames(&count);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(names, "page1.png");
  // The names lie one after another, each with its terminator: "page1.png" takes 9 characters and
  // a zero, so the next begins at 10.
  EXPECT_STREQ(names + 10, "page2.png");
  trvClearImageNames();
  trvGetImageNames(&count);
  EXPECT_EQ(count, 0);
  // Long enough to show a path cut short by a small fixed buffer.
  const std::string longPath(1000, 'p');
  ASSERT_EQ(trvSetWorkPath(longPath.c_str()), 0);
  EXPECT_EQ(std::string(trvGetRavlin()->workPath), longPath);
  trvSetSchemeMode(1);
  EXPECT_EQ(trvGetSchemeMode(), 1);
  // Only an address is needed: the test compares it and reads nothing through it.
  auto* style = reinterpret_cast<TRVStyle*>(&count);
  EXPECT_EQ(trvSetActiveStyle(style), style);
  EXPECT_EQ(trvGetActiveStyle(), style);
  trvSetWordLookup([](const char16_t*) { return 1; });
  EXPECT_NE(trvGetRavlin()->wordLookup, nullptr);
}

// A lookup function set while no record exists is kept and handed to the next record; setting null
// afterwards removes it.
TEST_F(ToolkitRecord, AWordLookupRegisteredBeforeTheStartIsTheRecords) {
  int (*const known)(const char16_t*) = [](const char16_t*) { return 1; };
  trvSetWordLookup(known);
  start();
  EXPECT_EQ(trvGetRavlin()->wordLookup, known);
  trvSetWordLookup(nullptr);
  EXPECT_EQ(trvGetRavlin()->wordLookup, nullptr);
}

// There is no start here. Setters answer kErrNotReady, even for a null sink, and getters give 0 or
// null.
TEST_F(ToolkitRecord, NothingIsSetWithoutTheRecord) {
  EXPECT_EQ(trvNozzlePush(nullptr), kErrNotReady);
  EXPECT_EQ(trvSetWorkPath("x"), kErrNotReady);
  EXPECT_EQ(trvGetLimit(0), 0);
  int length = 0;
  EXPECT_EQ(trvExpandText("x", &length), nullptr);
  EXPECT_EQ(trvGetInputMap(), nullptr);
}

}  // namespace
