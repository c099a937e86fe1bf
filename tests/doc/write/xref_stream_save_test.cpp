// Saving documents read from cross-reference streams, object streams and
// AES encryption: an unencrypted one is written with one classic table and
// every object of its own; an encrypted one keeps its method, revision and
// passwords, at the PDF version that needs; encryption that cannot be
// written is refused before anything is written.
#include <gtest/gtest.h>

#include <string>

#include "core/base/engine_settings.h"
#include "core/objects/document_record.h"
#include "core/security/security_settings.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"
#include "support/security_helpers.h"
#include "support/pdf_oracle.h"
#include "support/xref_stream_builder.h"

namespace folvo::test {
namespace {

// Catalog, pages and a string in object stream 10, the page in the file.
XrefStreamBuilder streamedDocument() {
  XrefStreamBuilder pdf;
  pdf.streamed(10, 1, "<< /Type /Catalog /Pages 2 0 R /Secret 5 0 R >>")
      .streamed(10, 2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>")
      .stream(4, "<< >>", "0 0 m 10 10 l S")
      .streamed(10, 5, "(kept text)")
      .trailer("/Root 1 0 R /ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>]");
  return pdf;
}

// Passwords the open tries, for one scope.
class OpenWith {
 public:
  explicit OpenWith(const std::string& password) {
    fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
    fpSetOpenOwnerPassword(password.data(), static_cast<int>(password.size()));
  }
  ~OpenWith() {
    fpSetOpenPassword(nullptr, 0);
    fpSetOpenOwnerPassword(nullptr, 0);
  }
};

class XrefStreamSaveTest : public SaveTest {
 protected:
  OpenDocPtr openFile(const std::filesystem::path& path, const std::string& password = "") {
    OpenWith passwords(password);
    trvClearError();
    return OpenDocPtr(fpDocOpen(path.c_str()));
  }

  // The catalog's /Secret string (other writers renumber the objects).
  static std::string secret(FPDoc* doc) {
    FPObj* object = fpDictGetObj(doc->catalog, "Secret", kObjString);
    if (!object) return "<none>";
    return std::string(reinterpret_cast<const char*>(object->v.string->bytes), object->v.string->length);
  }

  // qpdf's encryption summary of a file, its password given.
  static std::string encryptionOf(const std::filesystem::path& pdf, const std::string& password) {
    return runQpdf({"--password=" + password, "--show-encryption"}, pdf).value_or("<qpdf failed>");
  }
};

TEST_F(XrefStreamSaveTest, PlainDocumentsGetOneClassicTable) {
  auto doc = open(streamedDocument().build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  const std::string out = saved(doc.get());
  ASSERT_NE(out, "") << trvGetErrorMsg();
  EXPECT_NE(out.find("\nxref\n0 "), std::string::npos);
  EXPECT_EQ(out.find("/ObjStm"), std::string::npos) << "no object stream is written";
  EXPECT_EQ(out.find("/XRef"), std::string::npos) << "nor a cross-reference stream";
  EXPECT_NE(out.find("\n5 0 obj\n"), std::string::npos) << "objects of object streams stand on their own";
  auto back = openFile(dir_ / "out.pdf");
  ASSERT_NE(back, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(back->xref->sectionKinds, kXrefTables);
  EXPECT_EQ(back->pageCount, 1);
  EXPECT_EQ(secret(back.get()), "kept text");
  if (qpdfAvailable()) {
    EXPECT_TRUE(qpdfChecks(dir_ / "out.pdf"));
  }
}

// qpdf encrypts the document; the save keeps what it made, and the saved
// file opens with both passwords, with the method and revision it had.
TEST_F(XrefStreamSaveTest, EncryptedDocumentsKeepTheirEncryption) {
  if (!qpdfAvailable()) GTEST_SKIP() << "qpdf not installed";
  writeFile(dir_ / "plain.pdf", streamedDocument().build());
  const struct {
    const char* what;
    const char* arguments;
    int revision;
    const char* method;  // qpdf names the crypt filter methods of revision 4 and later
    float version;
  } rows[] = {
      {"AES-128", "--encrypt U O 128 --use-aes=y --", 4, "AESv2", 1.5f},
      {"AES-256", "--encrypt U O 256 --", 6, "AESv3", 1.7f},
      {"RC4-128", "--allow-weak-crypto --encrypt U O 128 --use-aes=n --", 3, nullptr, 1.5f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto source = dir_ / "encrypted.pdf";
    ASSERT_EQ(shellStatus(std::string("qpdf --object-streams=generate ") + row.arguments + " " +
                          quoted((dir_ / "plain.pdf").string()) + " " + quoted(source.string())),
              0);
    auto doc = openFile(source, "U");
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(fpDocSave((dir_ / "out.pdf").c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    doc.reset();
    const auto out = dir_ / "out.pdf";
    EXPECT_GE(std::stof(readFile(out).substr(5, 3)), row.version);
    EXPECT_TRUE(qpdfChecks(out, "U"));
    for (const char* password : {"U", "O"}) {
      SCOPED_TRACE(password);
      const std::string shown = encryptionOf(out, password);
      EXPECT_NE(shown.find("R = " + std::to_string(row.revision)), std::string::npos) << shown;
      if (row.method) {
        EXPECT_NE(shown.find(std::string("stream encryption method: ") + row.method), std::string::npos) << shown;
      }
      // Revision 6 has no way from the owner password to the user password.
      if (row.revision < 6 || *password == 'U') {
        EXPECT_NE(shown.find("User password = U"), std::string::npos) << shown;
      }
      auto back = openFile(out, password);
      ASSERT_NE(back, nullptr) << trvGetErrorMsg();
      EXPECT_EQ(back->openedSecurity.revision, row.revision);
    }
    EXPECT_EQ(openFile(out, "guess"), nullptr);
    EXPECT_EQ(trvGetError(), kErrMismatch);
    if (row.revision == 6) {
      const std::string version = runQpdf({"--password=U", "--check"}, out).value_or("");
      EXPECT_NE(version.find("PDF Version: 1.7 extension level 8"), std::string::npos) << version;
    }
  }
}

// New passwords for an AES-256 document: the saved file opens with them and
// no longer with the old ones, still AES-256.
TEST_F(XrefStreamSaveTest, NewPasswordsOfAes256) {
  if (!qpdfAvailable()) GTEST_SKIP() << "qpdf not installed";
  writeFile(dir_ / "plain.pdf", streamedDocument().build());
  const auto source = dir_ / "encrypted.pdf";
  ASSERT_EQ(shellStatus("qpdf --encrypt U O 256 -- " + quoted((dir_ / "plain.pdf").string()) + " " +
                        quoted(source.string())),
            0);
  auto doc = openFile(source, "O");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  fpDocSetUserPassword(doc.get(), "new user", 8);
  fpDocSetOwnerPassword(doc.get(), "new owner", 9);
  ASSERT_EQ(fpDocSave((dir_ / "out.pdf").c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
  doc.reset();
  const auto out = dir_ / "out.pdf";
  for (const char* password : {"new user", "new owner"}) {
    SCOPED_TRACE(password);
    auto back = openFile(out, password);
    ASSERT_NE(back, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(back->openedSecurity.revision, 6);
    EXPECT_EQ(secret(back.get()), "kept text");
    EXPECT_NE(encryptionOf(out, password).find("stream encryption method: AESv3"), std::string::npos);
  }
  for (const char* password : {"U", "O"}) EXPECT_EQ(openFile(out, password), nullptr) << password;
}

// Some writers put /Encrypt in the trailer itself: the saved file names it
// as an object of its own, so that it stays encrypted and opens.
TEST_F(XrefStreamSaveTest, EncryptDictionaryInTheTrailerBecomesAnObject) {
  for (int revision : {3, 6}) {
    SCOPED_TRACE(revision);
    EncryptSpec spec;
    spec.revision = revision;
    spec.keyLength = revision == 6 ? 32 : 16;
    spec.user = "view";
    spec.owner = "boss";
    spec.extra = revision == 6 ? kAesV3Filters : "";
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .trailer("/Root 1 0 R /Encrypt " + encryptDictText(spec) + " /ID [<" + hexText(spec.id) + "> <" +
                 hexText(spec.id) + ">]");
    writeFile(dir_ / "direct.pdf", pdf.build());
    auto doc = openFile(dir_ / "direct.pdf", "view");
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(fpDocSave((dir_ / "out.pdf").c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    doc.reset();
    EXPECT_EQ(openFile(dir_ / "out.pdf", "guess"), nullptr);
    EXPECT_EQ(trvGetError(), kErrMismatch);
    auto back = openFile(dir_ / "out.pdf", "boss");
    ASSERT_NE(back, nullptr) << trvGetErrorMsg();
    EXPECT_NE(back->xref->encryptKey, 0u);
    EXPECT_EQ(back->openedSecurity.revision, revision);
  }
}

// A revision the writer does not make stops the save before any file is made.
TEST_F(XrefStreamSaveTest, EncryptionThatCannotBeWrittenWritesNothing) {
  auto doc = open(streamedDocument().build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  fpDocSetSecurityRevision(doc.get(), 7);
  doc->saveSecurity.encrypted = 1;
  trvClearError();
  EXPECT_EQ(fpDocSave((dir_ / "out.pdf").c_str(), doc.get(), 0, 0, 0), kErrInvalidArgument);
  EXPECT_STREQ(trvGetErrorMsg(), "Encryption revision 7 is not supported");
  EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"test.pdf"});
}

}  // namespace
}  // namespace folvo::test
