/*
 * Moves four text entries between an article thread and a plain record. Loading and saving both
 * loop over kThreadInfoKeys and reach the record through FieldForKey, so the key list decides what
 * is transferred.
 */
#include "shell/article_props.h"

#include <cstring>

#include "core/base/error_status.h"
#include "doc/threads/thread.h"

namespace {

// Room for an entry of 510 characters and its end.
constexpr int kEntrySize = 512;

}  // namespace

std::u16string* FieldForKey(ArticleInfo* info, const char* key) {
  // Must stay in the order of kThreadInfoKeys, since the index of the matching key picks the
  // field.
  std::u16string* fields[] = {&info->title, &info->subject, &info->author, &info->keywords};
  for (int i = 0; key && i < 4; ++i) {
    if (std::strcmp(key, kThreadInfoKeys[i]) == 0) return fields[i];
  }
  trvSetError(kErrInvalidArgument, "Invalid info key");
  return nullptr;
}

int SetFieldForKey(ArticleInfo* info, const char* key, const char16_t* text) {
  std::u16string* field = FieldForKey(info, key);
  if (!field) return trvGetError();
  *field = text ? text : u"";
  return 0;
}

int LoadFromThread(ArticleInfo* info, const FPObj* thread) {
  if (!thread) return trvSetError(kErrDoesNotExist, "No thread provided to load data from.");
  *info = ArticleInfo{};
  bool any = false;
  for (const char* key : kThreadInfoKeys) {
    char16_t buffer[kEntrySize] = {};
    if (fpThreadGetInfo(thread, key, buffer, kEntrySize - 1) < 0) {
      // A failed read leaves that field empty and is not an error of the load.
      trvClearError();
      continue;
    }
    any = true;
    SetFieldForKey(info, key, buffer);
  }
  // One readable entry, even an empty one, is enough to keep the title as loaded.
  if (!any) info->title = kUntitledThread;
  return 0;
}

int SaveToThread(const ArticleInfo& info, const FPObj* thread) {
  if (!thread) return trvSetError(kErrDoesNotExist, "No thread provided to save data to.");
  // FieldForKey needs a record it may modify, hence the copy.
  ArticleInfo fields = info;
  for (const char* key : kThreadInfoKeys) {
    // Entries written before a failure stay: if "Author" fails, "Title" and "Subject" are already
    // changed.
    if (int rc = fpThreadSetInfoW(thread, key, FieldForKey(&fields, key)->c_str())) return rc;
  }
  return 0;
}
