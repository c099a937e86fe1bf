/*
 * Builds small PDFs in the test's scratch folder, opens them and checks what the open sets up and
 * what the document functions then read and change. In the usual path, bytes from onePage go to
 * open, which writes them to disk and returns a document that closes itself; the test then calls
 * the library or reads the record's fields directly. The last error is state shared by all calls,
 * so it is checked right after the call that failed. The autosave and recovery tests also check
 * which files are left on disk.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/objects/object_make.h"
#include "core/base/buffer.h"
#include "core/objects/dict.h"
#include "core/base/engine_settings.h"
#include "core/text/istr.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/security/security_settings.h"
#include "core/parser/xref.h"
#include "doc/model/autosave.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"
#include "doc/model/document_access.h"
#include "doc/model/document_info.h"
#include "doc/model/document_lists.h"
#include "doc/model/document_styles.h"
#include "doc/page/page.h"
#include "doc/model/style.h"
#include "open_test_support.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::OpenTest;
using folvo::test::PdfBuilder;
using DocumentModelTest = OpenTest;

// The catalog entries are pasted in as they stand. Object 4 and the trailer's /Info are written
// only when info is not empty, so by default the file has no information dictionary at all.
PdfBuilder onePage(const std::string& catalogEntries = "", const std::string& info = "") {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  if (info.empty()) {
    pdf.trailer("/Root 1 0 R");
  } else {
    pdf.object(4, info).trailer("/Root 1 0 R /Info 4 0 R");
  }
  return pdf;
}

// Copies by the stored length, not up to the first zero, so UTF-16 text with its zero bytes comes
// back whole. A missing key and a value of another type give the same marker.
std::string stringBytesOf(FPDict* dict, const char* key) {
  FPObj* value = fpDictFind(dict, key);
  if (!value || value->type != kObjString) return "<none>";
  return std::string(reinterpret_cast<const char*>(value->v.string->bytes), value->v.string->length);
}

FPDict* info(FPDoc* doc) { return fpDocGetInfo(doc)->v.dict; }

TEST_F(DocumentModelTest, TheOpenStartsAnEditingSession) {
  auto doc = open(onePage("/Folvo << /Changes [1 0 R null] >>").build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->pageCount, 1);
  EXPECT_EQ(doc->select, nullptr) << "the selection is the editing engine's, which this suite leaves out";
  EXPECT_NE(doc->styles, nullptr);
  EXPECT_NE(doc->tagInfo, nullptr);
  // The log has two entries, and the null counts like the reference: 2 + 1 gives session 3. The
  // plain file below has no log, so its session is 1.
  EXPECT_EQ(doc->changeId, 3) << "the session after the two in the change log";
  EXPECT_EQ(doc->dictTop, 1) << "a working dictionary over the base one";
  EXPECT_FALSE(fpDocIsModified(doc.get()));
  fpDocSetModified(doc.get());
  EXPECT_TRUE(fpDocIsModified(doc.get()));

  auto plain = open(onePage().build(), "plain.pdf");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->changeId, 1);
  FPPage* other = fpDocGetPage(plain.get(), 0);
  EXPECT_EQ(fpDocSetCurrentPage(doc.get(), other), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Given FPVPage is not in the given FPVDoc");
  EXPECT_EQ(fpDocSetCurrentPage(plain.get(), other), 0);
  fpPageRelease(other);
}

TEST_F(DocumentModelTest, InfoStringsInHexAndAsText) {
  // The title is a literal string whose text is hex digits in angle brackets: 48 65 6C 6C 6F reads
  // as Hello. In the author the x breaks the run of digits, so the text stays as written, brackets
  // included. The number under /Keywords is there to fail the type check below.
  auto doc = open(onePage("", "<< /Title (<48656C6C6F>) /Subject (Plain) /Keywords 5 /Author (<4x41>) >>").build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  uint32_t length = 0;
  char16_t* title = fpDocGetInfoString(doc.get(), "Title", &length);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::u16string(title), u"Hello");
  // The length is in bytes and leaves out the terminator: 5 UTF-16 units of 2 bytes make 10.
  EXPECT_EQ(length, 10u);
  std::free(title);
  char16_t* subject = fpDocGetInfoString(doc.get(), "Subject", &length);
  ASSERT_NE(subject, nullptr);
  EXPECT_EQ(std::u16string(subject), u"Plain");
  EXPECT_EQ(length, 10u);
  std::free(subject);
  char16_t* author = fpDocGetInfoString(doc.get(), "Author", &length);
  ASSERT_NE(author, nullptr);
  EXPECT_EQ(std::u16string(author), u"<4x41>") << "a string that is not all hex digits is text";
  std::free(author);
  EXPECT_EQ(fpDocGetInfoString(doc.get(), "Keywords", &length), nullptr);
  EXPECT_EQ(trvGetError(), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Not a string");
  EXPECT_EQ(fpDocGetInfoString(doc.get(), "Creator", &length), nullptr);
  EXPECT_EQ(trvGetError(), kErrMissingKey);
}

TEST_F(DocumentModelTest, InfoIsMadeWhenMissingAndWrittenAsTextStrings) {
  auto doc = open(onePage().build());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(fpXrefGetInfo(doc.get()), 0u);
  // A null argument writes no key. The ASCII title is stored one byte per character, while the
  // author, with its ë, becomes FE FF and three big-endian units: 2 + 3 * 2 = 8 bytes.
  ASSERT_EQ(fpDocSetInfoStrings(doc.get(), u"Report", nullptr, u"Zo\u00eb", nullptr), 0);
  EXPECT_NE(fpXrefGetInfo(doc.get()), 0u);
  EXPECT_TRUE(fpDocIsModified(doc.get()));
  EXPECT_EQ(stringBytesOf(info(doc.get()), "Title"), "Report");
  EXPECT_EQ(stringBytesOf(info(doc.get()), "Author"), std::string("\xFE\xFF\0Z\0o\0\xEB", 8));
  EXPECT_EQ(stringBytesOf(info(doc.get()), "Subject"), "<none>");
  EXPECT_EQ(fpDocSetInfoStrings(nullptr, u"x", nullptr, nullptr, nullptr), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Unable to add to info dict");
}

TEST_F(DocumentModelTest, ResettingTheInfoOfANewDocument) {
  auto doc = open(onePage("", "<< /Title (T) /Subject (S) /Keywords (K) /ModDate (D:2020) /Trapped /True"
                              " /Author (Old) >>").build());
  ASSERT_NE(doc, nullptr);
  // One name fills both Creator and Producer. Unlike the title in the test above, the author is
  // stored as UTF-16 although it is plain ASCII.
  ASSERT_EQ(fpDocResetInfo(doc.get(), "Folvo", u"Ann"), 0);
  FPDict* dict = info(doc.get());
  EXPECT_EQ(stringBytesOf(dict, "Creator"), "Folvo");
  EXPECT_EQ(stringBytesOf(dict, "Producer"), "Folvo");
  EXPECT_EQ(stringBytesOf(dict, "Author"), std::string("\xFE\xFF\0A\0n\0n", 8)) << "UTF-16 big-endian, no terminator";
  EXPECT_EQ(stringBytesOf(dict, "CreationDate").substr(0, 2), "D:");
  for (const char* key : {"Title", "Subject", "Keywords", "ModDate", "Trapped"}) {
    EXPECT_EQ(fpDictFindStored(dict, key), nullptr) << key;
  }
  uint32_t length = 0;
  char16_t* author = fpDocGetInfoString(doc.get(), "Author", &length);
  EXPECT_EQ(std::u16string(author), u"Ann");
  std::free(author);
  ASSERT_EQ(fpDocResetInfo(doc.get(), "Folvo", nullptr), 0);
  EXPECT_EQ(fpDictFindStored(dict, "Author"), nullptr);
}

TEST_F(DocumentModelTest, TextIsEvaluatedIntoObjects) {
  auto doc = open(onePage().build());
  ASSERT_NE(doc, nullptr);
  FPObj result = {};
  // The object the text leaves must have the wanted type. 42 leaves an integer where an array is
  // asked for; empty text leaves nothing, which shows as a stack underflow.
  ASSERT_EQ(fpDocEvalString(doc.get(), "[1 2.5 3]", &result, kObjArray), 0) << trvGetErrorMsg();
  EXPECT_EQ(result.v.array->count, 3);
  EXPECT_EQ(fpDocEvalString(doc.get(), "42", &result, kObjArray), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Wrong type returned from '42'");
  EXPECT_EQ(fpDocEvalString(doc.get(), "", &result, kObjArray), kErrStackUnderflow);
}

TEST_F(DocumentModelTest, AccessorsOfTheCatalogAndSecurity) {
  auto doc = open(onePage("/MarkInfo << /Marked true >>").build());
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(fpDocIsMarked(doc.get()));
  EXPECT_EQ(fpDocGetCatalogObj(doc.get())->v.dict, doc->catalog);
  EXPECT_EQ(fpDocGetEncryptDict(doc.get()), nullptr);
  EXPECT_EQ(fpDocGetFlags(doc.get()), 0xFFFCu);
  EXPECT_EQ(fpDocCopyAllowed(doc.get()), 1u);
  // Set by hand, without the setters, to get an encrypted document with no permission bits:
  // copying is then refused, but locking is still allowed.
  doc->saveSecurity.encrypted = 1;
  doc->saveSecurity.permissions = 0;
  EXPECT_EQ(fpDocCopyAllowed(doc.get()), 0u);
  EXPECT_TRUE(fpDocLockAllowed(doc.get()));
  EXPECT_NE(fpDictFindDict(doc->catalog, "Folvo"), nullptr) << "the private dictionary is made on demand";
  EXPECT_FALSE(fpDocIsLinearized(doc.get()));
  EXPECT_EQ(fpDocGetEditFont(doc.get()), nullptr);
  EXPECT_EQ(fpDocGetSelect(doc.get()), doc->select);
  EXPECT_EQ(fpDocGetTagInfo(doc.get()), doc->tagInfo);
}

// The security settings are saved with the document: changing any of them
// is a change of the document that the next save (and the autosave) must
// see.
TEST_F(DocumentModelTest, SecuritySettersMarkTheDocumentModified) {
  auto doc = open(onePage().build());
  ASSERT_NE(doc, nullptr);
  struct Row {
    const char* what;
    void (*set)(FPDoc* doc);
  } rows[] = {
      {"user password", [](FPDoc* d) { fpDocSetUserPassword(d, "u", 1); }},
      {"owner password", [](FPDoc* d) { fpDocSetOwnerPassword(d, "o", 1); }},
      {"revision", [](FPDoc* d) { fpDocSetSecurityRevision(d, 3); }},
      {"printing", [](FPDoc* d) { fpDocSetPrint(d, 0, 0); }},
      {"copying", [](FPDoc* d) { fpDocSetCopy(d, 0); }},
      {"extraction", [](FPDoc* d) { fpDocSetExtractAccess(d, 0); }},
      {"change level", [](FPDoc* d) { fpDocSetChangeLevel(d, 4); }},
  };
  for (const Row& row : rows) {
    // Without this, the mark left by one setter would hide a later one that sets none.
    fpDocClearModified(doc.get());
    row.set(doc.get());
    EXPECT_TRUE(fpDocIsModified(doc.get())) << row.what;
  }
  fpDocSetCopy(nullptr, 1);  // no document: nothing to mark
}

TEST_F(DocumentModelTest, ALinearizedFileIsRecognisedByItsLength) {
  // The newest section starts with the linearization dictionary, as the
  // first-page section of a linearized file does.
  PdfBuilder pdf;
  pdf.object(2, "<< /Type /Catalog /Pages 3 0 R >>")
      .object(3, "<< /Type /Pages /Kids [] /Count 0 >>")
      .trailer("/Root 2 0 R")
      .update("/Root 2 0 R")
      .object(1, "<< /Linearized 1 /L 0000000000 >>");
  std::string bytes = pdf.build();
  // The length to state is known only once the file is built, so ten zeros hold its place. A
  // length of 1234 becomes 0000001234: the file does not grow, and the offsets in its tables stay
  // right.
  std::string size = std::to_string(bytes.size());
  bytes.replace(bytes.find("/L 0000000000") + 3, 10, std::string(10 - size.size(), '0') + size);
  auto doc = open(bytes);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_TRUE(fpDocIsLinearized(doc.get()));
}

TEST_F(DocumentModelTest, StylesWithoutParentsAndTidying) {
  auto doc = open(onePage().build());
  ASSERT_NE(doc, nullptr);
  FPDict* body = fpDictCreate(doc.get());
  // The child's size will differ from its parent's by only 0.005, while its indent is a key the
  // parent lacks, so tidying has one entry to drop and one to keep.
  FPDict* quote = ParaStyle(body);
  FPObj size = *fpObjReal(12.0f);
  ASSERT_EQ(styleSetKey(body, "Size", &size), 0);
  FPObj nearly = *fpObjReal(12.005f);
  ASSERT_EQ(styleSetKey(quote, "Size", &nearly), 0);
  FPObj indent = *fpObjInt(20);
  ASSERT_EQ(styleSetKey(quote, "Indent", &indent), 0);
  const FPObj bodyObj = fpObjMakeDict(body), quoteObj = fpObjMakeDict(quote);
  ASSERT_EQ(fpDictPutKey(doc->styles, "Body", &bodyObj), 0);
  ASSERT_EQ(fpDictPutKey(doc->styles, "Quote", &quoteObj), 0);

  EXPECT_EQ(fpDocGetStyle(doc.get(), "Quote"), quote);
  EXPECT_EQ(fpDocGetStyle(doc.get(), "Missing"), nullptr);
  int32_t count = 0;
  // Only styles without a parent are listed, which leaves out Quote. The caller frees the array
  // but not the dictionaries in it.
  FPDict** tops = fpDocGetStyles(doc.get(), &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(tops[0], body);
  std::free(tops);

  fpDocTidyStyles(doc.get());
  EXPECT_EQ(fpDictFindStored(quote, "Size"), nullptr) << "equal to the parent's within 0.01";
  EXPECT_NE(fpDictFindStored(quote, "Indent"), nullptr);
  EXPECT_NE(fpDictFindStored(quote, "Parent"), nullptr);
}

// State handed to visitAnon through the walk's user pointer. stopAt is the number of visits after
// which to stop; -1 never equals a count, so the walk runs to its end.
struct Visits {
  std::vector<FPDict*> dicts;
  int stopAt = -1;
};

// A nonzero return ends the walk and becomes the walk's own result. The dictionary is recorded
// before the stop is tested, so the one that stops the walk is listed too.
int visitAnon(const char* key, FPObj* value, void* user) {
  auto* visits = static_cast<Visits*>(user);
  EXPECT_STREQ(key, "AnonDict");
  visits->dicts.push_back(value->v.dict);
  if (static_cast<int>(visits->dicts.size()) == visits->stopAt) return trvSetError(kErrUserCancel, "stop");
  return 0;
}

TEST_F(DocumentModelTest, AnonymousDictionariesCaretAndLayoutFlag) {
  auto doc = open(onePage().build());
  ASSERT_NE(doc, nullptr);
  FPDict* base = fpDictCreate(doc.get());
  FPDict* first = ParaStyle(base);
  FPDict* second = ParaStyle(base);
  EXPECT_EQ(fpDocAnonDictCount(doc.get()), 2);
  Visits all;
  EXPECT_EQ(fpDocForEachAnonDict(doc.get(), visitAnon, &all), 0);
  EXPECT_EQ(all.dicts, (std::vector<FPDict*>{first, second}));
  Visits later;
  fpDocSetAnonDictStart(doc.get(), 1);
  fpDocForEachAnonDict(doc.get(), visitAnon, &later);
  EXPECT_EQ(later.dicts, (std::vector<FPDict*>{second}));
  Visits stopped;
  stopped.stopAt = 1;
  // A start past the end, 5 with two dictionaries, does not give an empty walk: it begins at the
  // first one, where stopAt then ends it.
  fpDocSetAnonDictStart(doc.get(), 5);
  EXPECT_EQ(fpDocForEachAnonDict(doc.get(), visitAnon, &stopped), kErrUserCancel);
  EXPECT_EQ(stopped.dicts, (std::vector<FPDict*>{first}));

  fpDocSetCaretInfo(doc.get(), 7, 9);
  int32_t position = 0;
  EXPECT_EQ(fpDocGetCaretInfo(doc.get(), &position), 7);
  EXPECT_EQ(position, 9);
  // The field ends up as the opposite of the argument: 1 gives 0, and 0 gives 1.
  fpDocSyncLayoutFlag(doc.get(), 1);
  EXPECT_EQ(doc->layoutFlag, 0);
  fpDocSyncLayoutFlag(doc.get(), 0);
  EXPECT_EQ(doc->layoutFlag, 1);
}

// The suffix goes before the last dot of the file name itself. In /a.b/file the only dot belongs
// to a folder, so the suffix goes at the end. Backslashes come back as slashes, and the caller
// frees the name.
TEST_F(DocumentModelTest, CopyNames) {
  struct Row {
    const char* path;
    const char* expected;
  } rows[] = {
      {"/a/b/report.pdf", "/a/b/report(autosave).pdf"},
      {"report.pdf", "report(autosave).pdf"},
      {"C:\\dir\\r.pdf", "C:/dir/r(autosave).pdf"},
      {"/a.b/file", "/a.b/file(autosave)"},
      {"/a/archive.tar.pdf", "/a/archive.tar(autosave).pdf"},
  };
  for (const Row& row : rows) {
    char* name = fpDocAutosaveName(row.path);
    EXPECT_STREQ(name, row.expected) << row.path;
    std::free(name);
  }
  std::string longPath = "/" + std::string(300, 'x') + "/doc.pdf";
  char* name = fpDocMakeCopyName(longPath.c_str(), "(recovered)");
  EXPECT_EQ(std::string(name), "/" + std::string(300, 'x') + "/doc(recovered).pdf");
  std::free(name);
}

// Sets access and modification time alike. A failed assertion leaves only this helper; the calling
// test goes on.
void setTime(const std::filesystem::path& path, long seconds, long nanoseconds) {
  struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(DocumentModelTest, AutosaveCopiesAreComparedAndRemoved) {
  std::filesystem::path path = dir_ / "doc.pdf";
  std::filesystem::path autosave = dir_ / "doc(autosave).pdf";
  onePage().write(path);
  EXPECT_FALSE(fpAutosaveIsNewer(path.c_str())) << "no copy";
  onePage().write(autosave);
  // Fixed times make the comparison independent of how fast the two files were written. The copy
  // must be strictly later to count as newer, and one nanosecond, 5 against 6, is enough.
  setTime(path, 1000000, 5);
  setTime(autosave, 1000000, 5);
  EXPECT_FALSE(fpAutosaveIsNewer(path.c_str())) << "the same time";
  setTime(autosave, 1000000, 6);
  EXPECT_TRUE(fpAutosaveIsNewer(path.c_str()));
  EXPECT_EQ(fpDocRemoveAutosave(path.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(autosave));
  EXPECT_NE(fpDocRemoveAutosave(path.c_str()), 0);

  // Closing a document deletes its autosave copy and its temporary files.
  onePage().write(autosave);
  std::filesystem::path temp = dir_ / "tarvel-temp";
  folvo::test::writeFile(temp, "x");
  folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(fpDocAddTempFile(doc.get(), temp.c_str()), 0);
  // A listed file that was never written must not disturb the close.
  EXPECT_EQ(fpDocAddTempFile(doc.get(), (dir_ / "never-made").c_str()), 0);
  doc.reset();
  EXPECT_FALSE(std::filesystem::exists(autosave));
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(DocumentModelTest, SourceDocumentsAndBorrowedPagesGoWithTheDocument) {
  auto doc = open(onePage().build());
  ASSERT_NE(doc, nullptr);
  // Held by a bare pointer because doc takes the source over below and closes it; an owning
  // pointer would close it a second time.
  FPDoc* source = fpDocOpen((dir_ / "test.pdf").c_str());
  ASSERT_NE(source, nullptr);
  FPPage* borrowed = fpDocGetPage(source, 0);
  ASSERT_NE(borrowed, nullptr);
  EXPECT_EQ(fpDocAddBorrowedPage(doc.get(), borrowed), 0);
  EXPECT_EQ(fpDocAddSourceDoc(doc.get(), source), 0);
  EXPECT_EQ(fpDocAddSourceDoc(doc.get(), nullptr), 0);
  // The close releases the page, then closes its document (ASan checks both).
  doc.reset();
}

TEST_F(DocumentModelTest, ARecoveredCopyOfAProtectedDocumentStaysProtected) {
  if (std::system("command -v qpdf >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf not installed";
  std::filesystem::path plain = onePage().write(dir_ / "plain.pdf");
  std::filesystem::path path = dir_ / "secret.pdf";
  std::filesystem::path autosave = dir_ / "secret(autosave).pdf";
  // 128-bit encryption without AES gives security revision 3, the value checked below. The result
  // is written under the autosave name first, then copied to the document's own.
  std::string command = "qpdf --allow-weak-crypto --encrypt user owner 128 --use-aes=n -- '" + plain.string() +
                        "' '" + autosave.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::filesystem::copy_file(autosave, path);
  // The open takes no password argument, so it is set beforehand, and cleared before an assertion
  // can leave the test and let it reach later opens.
  fpSetOpenPassword("user", 4);
  folvo::OpenDocPtr doc(fpDocOpenAutosave(path.c_str()));
  fpSetOpenPassword(nullptr, 0);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_FALSE(std::filesystem::exists(autosave));
  EXPECT_EQ(std::string(doc->fileName), (dir_ / "secret(recovered).pdf").string());
  EXPECT_EQ(fpDocGetSecurityRevision(doc.get()), 3);
  EXPECT_TRUE(doc->saveSecurity.encrypted);
  EXPECT_EQ(fpDocOpenAutosave(path.c_str()), nullptr) << "no autosave copy any more";
}

}  // namespace
