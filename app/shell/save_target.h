#pragma once
// Where a save dialog's answer writes: the typed name with the extension
// the save adds, and the question before a file of that name is replaced.
// The file dialog itself asks nothing about a file that is there: it sees
// only the typed name, not the one written.
#include <functional>
#include <string>

#include "shell/prompt.h"

constexpr const char* kConfirmSaveCaption = "Confirm Save As";

// `typed` with `extension` (".pdf") added when it does not end in it,
// letter case aside ("Report.PDF" stays, "a.pdf.bak" gets it); `typed`
// itself for an empty extension.
std::string savedFileName(const std::string& typed, const std::string& extension);
// `typed` with `extension` added when its file name has no extension at
// all ("t" gets it, "t.txt" stays): a default extension.
std::string withDefaultExtension(const std::string& typed, const std::string& extension);

// The name a save writes for the name typed in the dialog as answered
// (its filter entry chosen).
using WrittenName = std::function<std::string(const SaveFileQuestion& answered, const std::string& typed)>;

// The save dialog of `question`, then, when the file that will be written
// is there, whether to replace it (Yes/No, captioned kConfirmSaveCaption).
// `*path` is the name written; false when the dialog is cancelled or the
// answer is No (nothing is written).
bool askSaveTarget(SaveFileQuestion* question, const WrittenName& written, std::string* path);
// The same with savedFileName's `extension` ("": the name as typed).
bool askSaveTarget(SaveFileQuestion* question, const std::string& extension, std::string* path);
