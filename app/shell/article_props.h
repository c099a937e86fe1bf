#pragma once
// The Article Properties dialog's record without a window: the four
// entries of an article thread's information dictionary, loaded from the
// thread and saved back into it, key by key in the order "Title",
// "Subject", "Author", "Keywords".
#include <string>

#include "core/objects/object.h"

struct ArticleInfo {
  std::u16string title, subject, author, keywords;
};

// The keys, in the order they are loaded and saved.
constexpr const char* kThreadInfoKeys[] = {"Title", "Subject", "Author", "Keywords"};

// The title of a thread that has no entry at all.
constexpr char16_t kUntitledThread[] = u"Untitled";

// The field of `key`, or null with error 24 "Invalid info key".
std::u16string* FieldForKey(ArticleInfo* info, const char* key);
// Sets the field of `key` (null: empty): 0, or 24 "Invalid info key".
int SetFieldForKey(ArticleInfo* info, const char* key, const char16_t* text);

// The thread's entries into `info` (at most 510 characters each); a
// thread without any entry is titled "Untitled". 0, or 15 "No thread
// provided to load data from." without a thread.
int LoadFromThread(ArticleInfo* info, const FPObj* thread);
// The four fields written into the thread's entries, stopping at the first
// failure: 0 or its error; 15 "No thread provided to save data to."
// without a thread.
int SaveToThread(const ArticleInfo& info, const FPObj* thread);

// The Delete Article dialog's answers.
enum BoxChoice : int { kBoxChoiceCancel = 0, kBoxChoiceBead = 1, kBoxChoiceArticle = 2 };
