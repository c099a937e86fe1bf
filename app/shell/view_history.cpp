/*
 * Keeps the visited views as one doubly linked chain and moves a shared current pointer along it.
 * historyCreate comes first, because historyInsert needs a node to insert after. Inserting cuts
 * off the positions ahead, Back and Forward only move the pointer, and historyDestroy makes room
 * for a new list. Nodes belong to the chain, so a pointer held by a caller dies when its node is
 * cut off or dropped.
 */
#include "shell/view_history.h"

#include <new>

#include "core/base/error_status.h"

struct History {
  int kind;  // 0 the head node, 1 a stored position
  FPDestInfo data;
  History* previous;
  History* next;
};

namespace {

History* gFirst = nullptr;    // the first node still kept (at first the head)
History* gCurrent = nullptr;  // the most recently visited
int gCount = 0;               // nodes added since the list was made

History* newNode(int kind, const FPDestInfo* data, const char* tag) {
  History* node = new (std::nothrow) History{kind, data ? *data : FPDestInfo{}, nullptr, nullptr};
  if (!node) trvSetError(kErrOutOfMemory, "%s", tag);
  return node;
}

void freeChain(History* node) {
  while (node) {
    History* next = node->next;
    // Clears the current pointer before its node is deleted, so that historyCurrent never returns
    // a freed one.
    if (node == gCurrent) gCurrent = nullptr;
    // The head was never counted, so only stored positions lower the count.
    if (node->kind == 1 && gCount > 0) --gCount;
    delete node;
    node = next;
  }
}

// The oldest node goes when the list is full.
void dropOldest() {
  // The head is the first to go; afterwards the oldest position simply has nothing before it.
  History* oldest = gFirst;
  gFirst = oldest->next;
  if (gFirst) gFirst->previous = nullptr;
  if (oldest == gCurrent) gCurrent = gFirst;
  delete oldest;
  --gCount;
}

}  // namespace

History* historyCreate() {
  if (gFirst) {
    trvSetError(kErrCreateFailed, "There is already an active history");
    return nullptr;
  }
  History* head = newNode(0, nullptr, "New History");
  if (!head) return nullptr;
  gFirst = gCurrent = head;
  gCount = 0;
  return head;
}

History* historyInsert(History* position, const FPDestInfo* data) {
  if (!position) {
    trvSetError(kErrCreateFailed, "Cannot insert a new position from a NULL History position.");
    return nullptr;
  }
  // Made before anything is removed, so running out of memory leaves the list as it was.
  History* node = newNode(1, data, "New History Pos");
  if (!node) return nullptr;
  node->data.pageDict = nullptr;
  // Comes before the limit test, since freeing the positions ahead lowers gCount and may make
  // room. It can also clear gCurrent, which is set again below.
  if (position->next) historyFreeFrom(position->next);
  // The position itself stays: a full list drops its oldest other node.
  if (gCount >= kHistoryLimit && gFirst != position) dropOldest();
  node->previous = position;
  position->next = node;
  ++gCount;
  gCurrent = node;
  return node;
}

History* historyBack(History* position) {
  if (!historyHasBack(position)) return nullptr;
  gCurrent = position->previous;
  return gCurrent;
}

History* historyForward(History* position) {
  if (!historyHasForward(position)) return nullptr;
  gCurrent = position->next;
  return gCurrent;
}

// The kind test keeps Back off the head: with head, A and B, going back from B gives A, and from A
// null.
bool historyHasBack(const History* position) { return position && position->previous && position->previous->kind == 1; }

bool historyHasForward(const History* position) { return position && position->next && position->next->kind == 1; }

const FPDestInfo* historyPosGetData(const History* position) {
  return position && position->kind == 1 ? &position->data : nullptr;
}

void historyFreeFrom(History* position) {
  if (!position) return;
  if (position->previous) {
    position->previous->next = nullptr;
  } else if (position == gFirst) {
    // Freeing from the first node empties the list, after which historyCreate works again.
    gFirst = nullptr;
  }
  freeChain(position);
}

void historyDestroy() {
  History* first = gFirst;
  gFirst = nullptr;
  freeChain(first);
  gCurrent = nullptr;
  gCount = 0;
}

History* historyCurrent() { return gCurrent; }
