#pragma once
// Saving documents in tests: the save, the files left in a folder, and
// qpdf's verdict on a written file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/parser/xref.h"
#include "doc/write/save.h"
#include "doc/write/writer.h"
#include "doc/write/writer_file_internal.h"
#include "open_test_support.h"

namespace folvo::test {

// The names of the files in `dir`, sorted.
inline std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The exit code of a shell command, its output thrown away.
inline int shellStatus(const std::string& command) {
  int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// True when qpdf finds no damage in the file (warnings allowed).
inline bool qpdfChecks(const std::filesystem::path& pdf, const std::string& password = "") {
  const int status = shellStatus("timeout 120 qpdf --password=" + quoted(password) + " --check " + quoted(pdf.string()));
  return status == 0 || status == 3;
}

// Writes every object of the document as the save does after preparing it,
// leaving out the objects marked written beforehand (fpDocSave clears those
// marks first): for a preparation step tested on its own. 0 or the error.
inline int writePrepared(FPDoc* doc, const std::filesystem::path& path) {
  SerialisationInfo* writer = fpWriterBegin(path.c_str(), doc);
  if (!writer) return trvGetError();
  int rc = 0;
  for (int32_t i = 0; rc == 0 && i < writer->objectCount; ++i)
    if (const FPObjKey key = fpXrefGetEntryKey(doc, i)) rc = fpWriterWriteObj(writer, key);
  if (rc == 0) rc = fpWriterEnd(writer);
  fpWriterClose(writer);
  return rc;
}

class SaveTest : public OpenTest {
 protected:
  // The PDF text of `object` (see fpObjSerialise).
  static std::string serialise(FPDoc* doc, const FPObj* object, bool withReferences = false) {
    std::size_t length = 0;
    char* text = fpObjSerialise(doc, object, withReferences, &length);
    if (!text) return "<failed: " + std::string(trvGetErrorMsg()) + ">";
    std::string result(text, length);
    std::free(text);
    return result;
  }

  // Saves to `name` in the scratch folder and returns the file's bytes, or
  // "" when the save fails.
  std::string saved(FPDoc* doc, const std::string& name = "out.pdf") {
    trvClearError();
    if (fpDocSave((dir_ / name).c_str(), doc, 0, 0, 0) != 0) return "";
    return readFile(dir_ / name);
  }
};

}  // namespace folvo::test
