#include "edit/arrange/select_clipboard_internal.h"

#include <mutex>
#include <set>
#include <string>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "edit/select/select_nodes_internal.h"

namespace {

std::mutex& filesLock() {
  static std::mutex lock;
  return lock;
}

std::set<std::string>& clipboardFiles() {
  static std::set<std::string> files;
  return files;
}

}  // namespace

void selectFreeClipboard(FPSelect* select) {
  while (SelectItem* item = select->clipboard) {
    select->clipboard = item->next;
    selectFreeItem(item);
  }
  trvChainFree(select->clipboardChain);
  select->clipboardChain = nullptr;
}

int selectAppendLeaf(FPPage* page, VisObj* node, const char* tag, SelectItem**& tail) {
  SelectItem* item = selectNewItem(page, node, tag);
  if (!item) return trvGetError();
  item->bounds = selectNodeBox(node);
  *tail = item;
  tail = &item->next;
  return 0;
}

void selectNoteClipboardFile(const char* path) {
  const std::lock_guard<std::mutex> hold(filesLock());
  clipboardFiles().insert(path);
}

bool selectIsClipboardFile(const char* path) {
  const std::lock_guard<std::mutex> hold(filesLock());
  return path && clipboardFiles().count(path) > 0;
}
