#include "edit/arrange/select_clipboard_internal.h"

#include <cstdio>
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

// The files copy wrote in this process. A copy outlives the document it
// was made from (a save opens the document anew, another document may
// take its place) and stays pasteable until the next copy replaces it or
// the process ends.
struct CopiedFiles {
  std::set<std::string> written;
  std::string latest;
  ~CopiedFiles() {
    if (!latest.empty()) std::remove(latest.c_str());
  }
};

CopiedFiles& copiedFiles() {
  static CopiedFiles files;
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
  CopiedFiles& files = copiedFiles();
  if (!files.latest.empty() && files.latest != path) std::remove(files.latest.c_str());
  files.written.insert(path);
  files.latest = path;
}

bool selectIsClipboardFile(const char* path) {
  const std::lock_guard<std::mutex> hold(filesLock());
  return path && copiedFiles().written.count(path) > 0;
}
