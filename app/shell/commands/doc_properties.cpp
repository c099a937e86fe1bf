/*
 * Reads a document's properties and change log into display strings, and writes the four editable
 * entries back. editDocumentProperties ties these together: it reads the properties, shows the
 * dialog, and writes the entries when they were edited. A failed write shows its message and opens
 * the dialog again. While the dialog is open it can call back for the security settings, after
 * which the properties are read afresh.
 */
#include "shell/commands/doc_properties.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/scoped_free.h"
#include "core/security/security_settings.h"
#include "core/text/istr_convert.h"
#include "core/text/pdf_date.h"
#include "core/objects/array.h"
#include "doc/model/change_log.h"
#include "doc/model/document_access.h"
#include "doc/model/document_info.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

using Text16 = ScopedFree<char16_t>;
using Text8 = ScopedFree<char>;

// Info entry `key` as UTF-8; empty when it is missing.
std::string infoText(FPDoc* doc, const char* key) {
  Text16 text(fpDocGetInfoString(doc, key, nullptr));
  // Clears whatever error the lookup left, so that a missing entry does not surface in a later
  // message.
  trvClearError();
  Text8 utf8(text ? istrtoUTF8Alloc(text.get()) : nullptr);
  return utf8 ? utf8.get() : "";
}

std::string infoDate(FPDoc* doc, const char* key) {
  Text16 text(fpDocGetInfoString(doc, key, nullptr));
  trvClearError();
  Text8 bytes(text ? istrtocAlloc(text.get()) : nullptr);
  // A missing date stays empty and never reaches the formatter.
  if (!bytes) return {};
  char shown[128];
  pdfDateFormat(shown, sizeof shown, "%c", bytes.get());
  return shown;
}

std::string securityText(int revision) {
  if (revision == 0) return "None";
  return revision == 2 ? "40 bit RC4 (Acrobat 3 and later" : "128 bit RC4 (Acrobat 5 and later";
}

// `format` must take exactly one double; a result over 63 characters is cut off.
std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// Counts in steps of 1024, so 1572864 bytes read "1.50 MB (1536.0 KB)".
std::string fileSizeText(std::int64_t bytes) {
  char text[96];
  std::snprintf(text, sizeof text, "%.2f MB (%.1f KB)", static_cast<double>(bytes) / 1048576.0,
                static_cast<double>(bytes) / 1024.0);
  return text;
}

DocumentProperties readDocumentProperties(FPDoc* doc, bool untitled) {
  DocumentProperties p;
  const char* path = fpDocGetFileName(doc);
  // A document opened by a relative name shows where it is.
  p.fileName = untitled || !path ? "Untitled" : std::filesystem::absolute(path).lexically_normal().string();
  // No path, or a negative size from trvFileSize, counts as 0 bytes. This looks at the path alone,
  // so an untitled document that has one shows that file's size.
  p.fileSize = fileSizeText(path ? std::max<std::int64_t>(trvFileSize(path), 0) : 0);
  p.title = infoText(doc, "Title");
  p.subject = infoText(doc, "Subject");
  p.author = infoText(doc, "Author");
  p.keywords = infoText(doc, "Keywords");
  p.creator = infoText(doc, "Creator");
  p.producer = infoText(doc, "Producer");
  p.created = infoDate(doc, "CreationDate");
  p.modified = infoDate(doc, "ModDate");
  p.securityRevision = fpDocGetSecurityRevision(doc);
  p.security = securityText(p.securityRevision);
  p.version = formatted("%.1f", fpDocGetVersion(doc));
  p.linearised = fpDocIsLinearized(doc) ? "Yes" : "No";
  p.tagged = fpDocIsMarked(doc) ? "Yes" : "No";
  p.pageCount = std::to_string(doc->pageCount);
  return p;
}

int writeDocumentInfo(FPDoc* doc, const std::string& title, const std::string& subject, const std::string& author,
                      const std::string& keywords) {
  // A document with security is left untouched and still returns 0, so 0 alone does not tell that
  // the entries were written.
  if (fpDocGetSecurityRevision(doc) != 0) return 0;
  const int rc = fpDocSetInfo(doc, title.c_str(), subject.c_str(), author.c_str(), keywords.c_str());
  if (rc == 0) return 0;
  char text[1400];
  // The error text must be read before trvClearError below. The loaded string serves as the format
  // and has to take one string argument.
  std::snprintf(text, sizeof text, loadStringA(kStrCannotChangeProperties), trvGetErrorMsg());
  appPrompt().message({text, "Error", PromptIcon::Stop});
  trvClearError();
  return rc;
}

std::vector<ChangeLogRow> readChangeLog(FPDoc* doc) {
  std::vector<ChangeLogRow> rows;
  FPArray* changes = fpDocGetChanges(doc);
  // A document without a change list gives a count of 0 and so an empty log.
  const int32_t count = changes ? fpArrayCount(changes) : 0;
  for (int32_t i = 0; i < count; ++i) {
    char date[128], user[256], pages[512];
    fpDocGetChangeDate(date, sizeof date, changes, i);
    fpDocGetChangeUser(user, sizeof user, changes, i);
    // Without a "Pages" entry the buffer is ended here, since push_back would otherwise read it
    // uninitialised.
    if (!fpDocGetChangeString(pages, sizeof pages, changes, i, "Pages")) pages[0] = '\0';
    rows.push_back({date, user, pages});
  }
  return rows;
}

// Returns true when the entries went through writeDocumentInfo without an error or the security
// settings were accepted.
bool editDocumentProperties(FPDoc* doc, bool untitled) {
  DocumentProperties shown = readDocumentProperties(doc, untitled);
  const std::vector<ChangeLogRow> log = readChangeLog(doc);
  bool securityChanged = false;
  // Updates two copies: `shown` serves the Editable test and any later round of the loop,
  // `*refreshed` the dialog that is open now.
  const SecurityDetails security = [&](DocumentProperties* refreshed) {
    if (!appPrompt().securitySettings(doc)) return false;
    securityChanged = true;
    shown = readDocumentProperties(doc, untitled);
    *refreshed = shown;
    return true;
  };
  // Made once, outside the loop, so the same entries are passed in again after a failed write
  // instead of being reset from the document.
  DocumentInfoEntries entries{shown.title, shown.subject, shown.author, shown.keywords};
  while (appPrompt().documentProperties(shown, log, security, &entries)) {
    if (!entries.edited || !shown.Editable()) return securityChanged;
    if (writeDocumentInfo(doc, entries.title, entries.subject, entries.author, entries.keywords) == 0) return true;
  }
  // Reached when the dialog is cancelled; security settings accepted before that still count as a
  // change.
  return securityChanged;
}

void showChangeLog(FPDoc* doc) { appPrompt().changeLog(readChangeLog(doc)); }
