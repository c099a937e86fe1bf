// Saves with encryption: strings and stream data are enciphered with each
// object's key, the /Encrypt dictionary's own values are not, and the /ID
// that the keys were made with is the one in the trailer, so that other
// readers open the file with the same passwords.
#include <gtest/gtest.h>

#include <string>

#include "core/base/engine_settings.h"
#include "core/objects/object_table.h"
#include "core/security/security_settings.h"
#include "core/security/security_write.h"
#include "doc/model/object_walk.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::PdfBuilder;

// Stands in object 5 as a literal string. It has no parentheses, backslashes or control
// characters, so a plain save holds it byte for byte and a search of the raw file shows whether
// strings were enciphered.
const char kSecret[] = "a string that must not be readable in the file";
// In PDF syntax the % starts a comment, so the words after it leave the stream a valid drawing of
// one line.
const char kContent[] = "0 0 m 100 100 l S % a content stream that must not be readable either";

// Neither the catalog nor the page refers to object 5, so the tests depend on saves keeping it,
// under the same number, for secrets() to find.
std::string plainDoc() {
  return PdfBuilder()
      .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>")
      .stream(4, "<< >>", kContent)
      .object(5, std::string("(") + kSecret + ")")
      .trailer("/Root 1 0 R")
      .build();
}

class WriterEncryptTest : public folvo::test::SaveTest {
 protected:
  // The open passwords are set without naming a document, so one left behind would still apply to
  // the opens of later tests.
  void TearDown() override {
    fpSetOpenPassword(nullptr, 0);
    fpSetOpenOwnerPassword(nullptr, 0);
    SaveTest::TearDown();
  }

  // Sets just the user password and clears the owner one, so a test passing "owner" expects the
  // open to try that string as owner password too. The error is cleared first so that a message
  // read afterwards belongs to this open. The password stays set until the next call or TearDown.
  folvo::OpenDocPtr openWith(const std::filesystem::path& path, const std::string& password) {
    fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
    fpSetOpenOwnerPassword(nullptr, 0);
    trvClearError();
    return folvo::OpenDocPtr(fpDocOpen(path.c_str()));
  }

  // The string object 5 and the decoded content stream 4 as `doc` reads them.
  static std::pair<std::string, std::string> secrets(FPDoc* doc) {
    FPObj* string = fpDocGetObj(doc, fpObjKeyMake(5, 0));
    // Copied by length, since a PDF string may hold zero bytes. A missing object or one of another
    // type gives an empty text, which fails the caller's comparison instead of crashing here.
    std::string text = string && string->type == kObjString
                           ? std::string(reinterpret_cast<char*>(string->v.string->bytes), string->v.string->length)
                           : "";
    std::string content;
    FPObj* stream = fpDocGetObj(doc, fpObjKeyMake(4, 0));
    // The callback takes no captures, so the target string travels through the user pointer;
    // appending keeps the content whole if it arrives in several pieces.
    if (stream)
      fpStreamDrain(stream, [](const char* data, long length, void* user) { static_cast<std::string*>(user)->append(data, length); }, &content);
    return {text, content};
  }
};

TEST_F(WriterEncryptTest, NewPasswordsGiveAFileThatOpensWithThem) {
  for (int revision : {2, 3}) {
    SCOPED_TRACE(revision);
    // Opened afresh for both revisions, so that the passwords and file ID of the first pass cannot
    // carry over into the second.
    auto doc = open(plainDoc());
    ASSERT_NE(doc, nullptr);
    fpDocSetSecurityRevision(doc.get(), revision);
    fpDocSetUserPassword(doc.get(), "user", 4);
    fpDocSetOwnerPassword(doc.get(), "owner", 5);
    const std::string out = saved(doc.get());
    ASSERT_FALSE(out.empty()) << trvGetErrorMsg();
    // Looks at the raw bytes, before any reader deciphers them: one search for the string, one for
    // a piece of the stream.
    EXPECT_EQ(out.find(kSecret), std::string::npos);
    EXPECT_EQ(out.find("100 100 l"), std::string::npos);
    const auto path = dir_ / "out.pdf";
    EXPECT_TRUE(folvo::test::qpdfChecks(path, "user"));
    EXPECT_TRUE(folvo::test::qpdfChecks(path, "owner"));
    // The refusal matters as much as the two successes above: a file left unencrypted would pass
    // with whatever password was given.
    EXPECT_FALSE(folvo::test::qpdfChecks(path, "wrong"));
    // The source had no /ID: the trailer's first element is the one the keys used.
    uint32_t idLength = 0;
    const uint8_t* id = fpDocGetSaveFileId(doc.get(), &idLength);
    ASSERT_NE(id, nullptr);
    std::string hex;
    // Two lower-case digits a byte, high half first: 0xA7 gives "a7". The comma keeps both appends
    // in the one loop statement.
    for (uint32_t i = 0; i < idLength; ++i) hex += "0123456789abcdef"[id[i] >> 4], hex += "0123456789abcdef"[id[i] & 15];
    EXPECT_NE(out.find("/ID [<" + hex + "> <" + hex + ">]"), std::string::npos);
    auto reopened = openWith(path, "user");
    ASSERT_NE(reopened, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(secrets(reopened.get()), std::make_pair(std::string(kSecret), std::string(kContent)));
    EXPECT_NE(openWith(path, "owner"), nullptr);
    EXPECT_EQ(openWith(path, "wrong"), nullptr);
  }
}

TEST_F(WriterEncryptTest, AnEncryptedDocumentStaysEncryptedAcrossSavesInOneSession) {
  auto doc = open(plainDoc());
  ASSERT_NE(doc, nullptr);
  fpDocSetSecurityRevision(doc.get(), 3);
  fpDocSetUserPassword(doc.get(), "user", 4);
  fpDocSetOwnerPassword(doc.get(), "owner", 5);
  ASSERT_FALSE(saved(doc.get(), "first.pdf").empty());
  // No security setting is made on this document, so the saves below have to work from what the
  // open found in the file.
  auto encrypted = openWith(dir_ / "first.pdf", "user");
  ASSERT_NE(encrypted, nullptr) << trvGetErrorMsg();
  // Saved twice from the opened encrypted file: the /Encrypt dictionary and
  // the keys must come out the same both times.
  for (const char* name : {"second.pdf", "third.pdf"}) {
    ASSERT_FALSE(saved(encrypted.get(), name).empty()) << name << ": " << trvGetErrorMsg();
    EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / name, "user")) << name;
    EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / name, "owner")) << name;
    auto reopened = openWith(dir_ / name, "owner");
    ASSERT_NE(reopened, nullptr) << name << ": " << trvGetErrorMsg();
    EXPECT_EQ(secrets(reopened.get()), std::make_pair(std::string(kSecret), std::string(kContent))) << name;
  }
}

TEST_F(WriterEncryptTest, RemovingSecurityWritesAPlainFile) {
  auto doc = open(plainDoc());
  ASSERT_NE(doc, nullptr);
  fpDocSetSecurityRevision(doc.get(), 2);
  fpDocSetUserPassword(doc.get(), "user", 4);
  ASSERT_FALSE(saved(doc.get(), "locked.pdf").empty());
  auto encrypted = openWith(dir_ / "locked.pdf", "user");
  ASSERT_NE(encrypted, nullptr);
  // Revision 0 asks for a save without encryption, though the document was opened from an
  // encrypted file.
  fpDocSetSecurityRevision(encrypted.get(), 0);
  const std::string out = saved(encrypted.get(), "open.pdf");
  ASSERT_FALSE(out.empty()) << trvGetErrorMsg();
  EXPECT_NE(out.find(kSecret), std::string::npos);
  EXPECT_EQ(out.find("/Encrypt"), std::string::npos);
  // /Standard names the security handler inside an encryption dictionary. Looking for it as well
  // catches the old dictionary left behind as an object that the trailer no longer names.
  EXPECT_EQ(out.find("/Standard"), std::string::npos);
  EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / "open.pdf"));
}

}  // namespace
