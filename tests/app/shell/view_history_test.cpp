// The history of views: Back and Forward like a browser's, a new position
// dropping the ones ahead, and at most 100 positions added kept.
#include "shell/view_history.h"

#include <gtest/gtest.h>

#include "core/base/error_status.h"

namespace {

FPDestInfo viewOfPage(int page) {
  FPDestInfo data{};
  data.pageNumber = page;
  data.fitKind = kDestFitXYZ;
  data.zoom = 1.5f;
  return data;
}

class ViewHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    head = historyCreate();
    ASSERT_NE(head, nullptr);
  }
  void TearDown() override { historyDestroy(); }
  History* push(History* at, int page) {
    const FPDestInfo data = viewOfPage(page);
    return historyInsert(at, &data);
  }
  // How many Back steps `at` has, and the oldest position they reach.
  static int stepsBack(History* at, History** oldest) {
    int steps = 0;
    *oldest = at;
    for (History* back = historyBack(at); back; back = historyBack(back)) {
      *oldest = back;
      ++steps;
    }
    return steps;
  }
  History* head = nullptr;
};

TEST_F(ViewHistory, BackAndForwardLikeABrowser) {
  History* a = push(head, 0);
  History* b = push(a, 1);
  History* c = push(b, 2);
  EXPECT_EQ(historyCurrent(), c);
  EXPECT_FALSE(historyHasForward(c));
  History* at = historyBack(historyBack(c));
  ASSERT_EQ(at, a);
  EXPECT_EQ(historyPosGetData(at)->pageNumber, 0);
  // The head node is no position: Back stops at the first one.
  EXPECT_FALSE(historyHasBack(a));
  EXPECT_EQ(historyBack(a), nullptr);
  EXPECT_EQ(historyCurrent(), a);
  EXPECT_TRUE(historyHasForward(a));
  // A new position after A drops B and C.
  History* d = push(a, 3);
  EXPECT_FALSE(historyHasForward(d));
  EXPECT_EQ(historyForward(a), d);
  EXPECT_EQ(historyPosGetData(d)->pageNumber, 3);
  EXPECT_FLOAT_EQ(historyPosGetData(d)->zoom, 1.5f);
  EXPECT_EQ(historyPosGetData(head), nullptr);
}

TEST_F(ViewHistory, KeepsAHundredPositionsBehindTheNewest) {
  History* at = head;
  for (int page = 0; page < 102; ++page) at = push(at, page);
  History* oldest = nullptr;
  EXPECT_EQ(stepsBack(at, &oldest), 100);
  EXPECT_EQ(historyPosGetData(oldest)->pageNumber, 1);  // the first position went
}

TEST_F(ViewHistory, TheHundredAndFirstDropsOnlyTheHead) {
  History* at = head;
  for (int page = 0; page < 101; ++page) at = push(at, page);
  History* oldest = nullptr;
  EXPECT_EQ(stepsBack(at, &oldest), 100);  // all 101 positions kept
  EXPECT_EQ(historyPosGetData(oldest)->pageNumber, 0);
}

TEST_F(ViewHistory, RefusalsAndFreeing) {
  EXPECT_EQ(historyCreate(), nullptr);
  EXPECT_EQ(trvGetError(), kErrCreateFailed);
  const FPDestInfo data = viewOfPage(0);
  EXPECT_EQ(historyInsert(nullptr, &data), nullptr);
  EXPECT_EQ(trvGetError(), kErrCreateFailed);
  History* a = push(head, 0);
  History* b = push(a, 1);
  push(b, 2);
  historyFreeFrom(b);
  EXPECT_FALSE(historyHasForward(a));
  EXPECT_EQ(historyCurrent(), nullptr);
  historyDestroy();
  // A new list once the old one is gone.
  head = historyCreate();
  EXPECT_NE(head, nullptr);
  EXPECT_FALSE(historyHasBack(head));
}

}  // namespace
