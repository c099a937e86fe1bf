/*
 * Writes new /Encrypt dictionaries with fpDocWriteEncrypt and checks that the result can be opened
 * again. Settings go in through the fpDocSet functions or come from a document opened by setup();
 * the outcome is read from doc->saveSecurity and its dictionary. The values are verified with the
 * library's own password checks and, where qpdf is installed, by having it open a small file built
 * around them. fpDocWriteEncrypt has to run before encryptString, because it makes the file key
 * that the strings are encrypted with.
 */
#include "core/security/security_write.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/text/pdf_string.h"
#include "core/security/rc4.h"
#include "core/security/security_settings.h"
#include "support/pdf_builder.h"
#include "support/pdf_oracle.h"
#include "support/security_helpers.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

class SecurityWrite : public SecurityTest {
 protected:
  // Fetched anew on each call, because fpDocWriteEncrypt may put another dictionary in place. It
  // is null until a document has been opened with one or one has been written.
  FPDict* encryptDict() { return doc->saveSecurity.encryptDict; }

  int32_t intOf(const char* key) {
    const FPObj* value = fpDictGetObj(encryptDict(), key, kObjInt);
    // -999 stands for a key that is missing or no integer; the tests expect no such value, so it
    // shows up as a plain mismatch.
    return value ? value->v.integer : -999;
  }

  std::string bytesOf(const char* key) {
    const FPObj* value = fpDictGetObj(encryptDict(), key, kObjString);
    return value ? password(value->v.string->bytes, static_cast<int32_t>(value->v.string->length)) : "";
  }

  std::string saveId() {
    uint32_t length = 0;
    const uint8_t* id = fpDocGetSaveFileId(doc, &length);
    return id ? password(id, static_cast<int32_t>(length)) : "";
  }

  // The saved /Encrypt dictionary as a reader sees it.
  SecKeyParams params(const std::string& owner, const std::string& id) {
    // /Length is in bits and the key length in bytes, so 128 gives 16. The result points into
    // owner and id instead of copying them, so both strings must outlive it; callers keep them in
    // local variables for that reason.
    return {intOf("R"), intOf("Length") / 8, bytePtr(owner), intOf("P"), bytePtr(id), static_cast<uint32_t>(id.size())};
  }

  std::string encrypt(const std::string& text, int number, int generation) {
    FPSTRING* string = fpStringCreate(doc->mainChain, text.data(), static_cast<uint32_t>(text.size()));
    uint32_t length = 0;
    uint8_t* cipher = encryptString(doc, string, number, generation, &length);
    EXPECT_EQ(length, text.size()) << "RC4 keeps the length";
    std::string result = password(cipher, static_cast<int32_t>(length));
    // The ciphertext is a heap block that belongs to the caller. Its bytes have been copied into
    // result by now.
    std::free(cipher);
    return result;
  }

  // A file holding the saved /Encrypt dictionary, /ID, one encrypted string
  // and one encrypted stream, as a writer would lay them out.
  std::filesystem::path writeProtectedFile(const std::filesystem::path& path, const std::string& text) {
    const std::string id = saveId();
    const std::string dict = "<< /Filter /Standard /V " + std::to_string(intOf("V")) + " /R " +
                             std::to_string(intOf("R")) + " /Length " + std::to_string(intOf("Length")) + " /P " +
                             std::to_string(intOf("P")) + " /O <" + hexText(bytesOf("O")) + "> /U <" +
                             hexText(bytesOf("U")) + "> >>";
    // The string and the stream are encrypted under the numbers of the objects that hold them, 3
    // and 4, since a reader derives their keys from those numbers. Object 5 stays in plain form: a
    // reader needs /O and /U before it has a key.
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .object(3, "<< /Secret <" + hexText(encrypt(text, 3, 0)) + "> >>")
        .stream(4, "<< >>", encrypt(text, 4, 0))
        .object(5, dict)
        .trailer("/Root 1 0 R /Encrypt 5 0 R /ID [<" + hexText(id) + "> <" + hexText(id) + ">]");
    return pdf.write(path);
  }
};

// A document saved with new security: the dictionary's values, and a file
// that qpdf opens with either password.
TEST_F(SecurityWrite, NewSecurityOpensInOtherReaders) {
  // Denying copying clears bit 0x10, so 0xFFFC becomes 0xFFEC in both rows.
  struct Case {
    int revision;
    int v, bits;
    uint32_t permissions;
  } const cases[] = {{2, 1, 40, 0xFFFC & ~0x10u}, {3, 2, 128, 0xFFFC & ~0x10u}};
  for (const Case& c : cases) {
    SCOPED_TRACE("revision " + std::to_string(c.revision));
    // Each row starts from a fresh document; otherwise the second would inherit the passwords, the
    // ID and the dictionary of the first.
    SetUp();
    fpDocSetSecurityRevision(doc, c.revision);
    fpDocSetUserPassword(doc, "u-pw", 4);
    fpDocSetOwnerPassword(doc, "o-pw", 4);
    fpDocSetCopy(doc, 0);
    ASSERT_EQ(fpDocWriteEncrypt(doc, &doc->saveSecurity), 0);
    ASSERT_NE(encryptDict(), nullptr);
    EXPECT_NE(encryptDict()->ownKey, 0u) << "an indirect object";
    EXPECT_EQ(fpDictGetObj(encryptDict(), "Filter", kObjName)->v.name, fpObjName("Standard")->v.name);
    EXPECT_EQ(intOf("V"), c.v);
    EXPECT_EQ(intOf("R"), c.revision);
    EXPECT_EQ(intOf("Length"), c.bits);
    // The bits fixed by the revision are already part of 0xFFEC, so both rows expect exactly that
    // value in /P.
    EXPECT_EQ(static_cast<uint32_t>(intOf("P")), c.permissions | 0xC0 | (c.revision == 3 ? 0xF000 : 0));
    EXPECT_EQ(bytesOf("O").size(), 32u);
    EXPECT_EQ(bytesOf("U").size(), 32u);
    EXPECT_EQ(doc->saveSecurity.encrypted, 1);
    EXPECT_EQ(saveId().size(), 16u) << "a document without /ID gets one";

    const std::string owner = bytesOf("O"), user = bytesOf("U"), id = saveId();
    const SecKeyParams read = params(owner, id);
    uint8_t key[kSecMaxKeyLength], recovered[kSecPasswordLength];
    EXPECT_EQ(secCheckUserPassword(bytePtr("u-pw"), 4, &read, bytePtr(user), key), 0);
    EXPECT_EQ(secCheckOwnerPassword(bytePtr("o-pw"), 4, &read, bytePtr(user), key, recovered), 0);
    // key was last passed to the owner check, so this shows that the owner password leads to the
    // same file key as the one kept for saving.
    EXPECT_EQ(std::memcmp(key, doc->saveSecurity.fileKey, read.keyLength), 0);

    // Without qpdf the row ends here, with the dictionary and the password checks already covered.
    if (!qpdfAvailable()) continue;
    const auto dir = scratchDir("security-write");
    const std::string text = "Saved (secret) text";
    const auto path = writeProtectedFile(dir / "saved.pdf", text);
    for (const std::string pw : {"u-pw", "o-pw"}) {
      const auto shown = runQpdf({"--password=" + pw, "--show-object=3"}, path);
      ASSERT_TRUE(shown) << pw;
      EXPECT_EQ(pdfStringAfter(*shown, "/Secret"), text) << pw;
      EXPECT_EQ(runQpdf({"--password=" + pw, "--show-object=4", "--raw-stream-data"}, path), text) << pw;
    }
    const auto shown = runQpdf({"--password=o-pw", "--show-encryption"}, path);
    ASSERT_TRUE(shown);
    // Ties the cleared copy permission to what another reader makes of it.
    EXPECT_NE(shown->find("extract for any purpose: not allowed"), std::string::npos) << *shown;
    std::filesystem::remove_all(dir);
  }
}

TEST_F(SecurityWrite, RevisionZeroWritesNothing) {
  // Revision 0 means that the document is saved without encryption. That is a success, and it must
  // not leave an unused object in the table either.
  EXPECT_EQ(fpDocWriteEncrypt(doc, &doc->saveSecurity), 0);
  EXPECT_EQ(encryptDict(), nullptr);
  EXPECT_EQ(doc->objects->count, 0);
}

TEST_F(SecurityWrite, UnknownRevisionsAreRefused) {
  // Opening treats revision 1 as 2, but writing refuses it. The failed attempt leaves no
  // dictionary, so the same document can serve for both values.
  for (int revision : {1, 7}) {
    fpDocSetSecurityRevision(doc, revision);
    EXPECT_EQ(fpDocWriteEncrypt(doc, &doc->saveSecurity), kErrInvalidArgument);
    EXPECT_EQ(trvGetErrorMsg(), "Encryption revision " + std::to_string(revision) + " is not supported");
    EXPECT_EQ(encryptDict(), nullptr);
  }
}

// /O stays while the passwords, revision and key length do; /U and the key
// are made again from the source's /ID.
TEST_F(SecurityWrite, OwnerValueChangesOnlyWithThePasswords) {
  EncryptSpec spec;
  spec.user = "view";
  spec.owner = "boss";
  ASSERT_EQ(setup(spec, "boss"), 0);
  // Taken before the first write, while saveSecurity still refers to the dictionary that the
  // document was opened with.
  const std::string originalOwner = bytesOf("O"), originalUser = bytesOf("U");
  ASSERT_EQ(fpDocWriteEncrypt(doc, &doc->saveSecurity), 0);
  EXPECT_EQ(bytesOf("O"), originalOwner);
  // In revision 3 only the first 16 bytes of /U are computed from the key; the rest is arbitrary
  // padding and may differ between two writes.
  EXPECT_EQ(bytesOf("U").substr(0, 16), originalUser.substr(0, 16));
  EXPECT_EQ(saveId(), spec.id);
  EXPECT_EQ(std::memcmp(doc->saveSecurity.fileKey, doc->openedSecurity.fileKey, 16), 0);

  fpDocSetOwnerPassword(doc, "chief", 5);
  ASSERT_EQ(fpDocWriteEncrypt(doc, &doc->saveSecurity), 0);
  EXPECT_NE(bytesOf("O"), originalOwner);
  const std::string owner = bytesOf("O"), user = bytesOf("U");
  const SecKeyParams read = params(owner, spec.id);
  uint8_t key[kSecMaxKeyLength], recovered[kSecPasswordLength];
  EXPECT_EQ(secCheckOwnerPassword(bytePtr("chief"), 5, &read, bytePtr(user), key, recovered), 0);
  EXPECT_EQ(secCheckOwnerPassword(bytePtr("boss"), 4, &read, bytePtr(user), key, recovered), kErrMismatch);
  // The owner check has just failed, so whatever it left in recovered must not pass as the user
  // password.
  EXPECT_EQ(secCheckUserPassword(recovered, kSecPasswordLength, &read, bytePtr(user), key), kErrMismatch);
  // "view" was not supplied in this session: the document was opened with "boss". The user
  // password recovered from /O has to survive the change of owner password.
  EXPECT_EQ(secCheckUserPassword(bytePtr("view"), 4, &read, bytePtr(user), key), 0);
}

// A new revision changes how /O protects the user password; keeping the old
// /O would lock the owner out, so it is made again.
TEST_F(SecurityWrite, NewRevisionRemakesTheOwnerValue) {
  EncryptSpec spec;
  spec.revision = 2;
  spec.keyLength = 5;
  spec.user = "view";
  spec.owner = "boss";
  ASSERT_EQ(setup(spec, "boss"), 0);
  fpDocSetSecurityRevision(doc, 3);
  ASSERT_EQ(fpDocWriteEncrypt(doc, &doc->saveSecurity), 0);
  // The key grows from 40 to 128 bits: its length follows the new revision, not the source file.
  EXPECT_EQ(intOf("Length"), 128);
  const std::string owner = bytesOf("O"), user = bytesOf("U");
  const SecKeyParams read = params(owner, spec.id);
  uint8_t key[kSecMaxKeyLength], recovered[kSecPasswordLength];
  EXPECT_EQ(secCheckOwnerPassword(bytePtr("boss"), 4, &read, bytePtr(user), key, recovered), 0);
  EXPECT_EQ(secCheckUserPassword(bytePtr("view"), 4, &read, bytePtr(user), key), 0);
}

TEST_F(SecurityWrite, GeneratedIdsDiffer) {
  std::string ids[2];
  for (std::string& id : ids) {
    SetUp();
    fpDocSetSecurityRevision(doc, 3);
    // No passwords have been set at this point; writing works without them.
    ASSERT_EQ(fpDocWriteEncrypt(doc, &doc->saveSecurity), 0);
    id = saveId();
    ASSERT_EQ(id.size(), 16u);
  }
  EXPECT_NE(ids[0], ids[1]);
  // Starts at 5 to prove that the call for a null document resets the length to 0.
  uint32_t length = 5;
  EXPECT_EQ(fpDocGetSaveFileId(nullptr, &length), nullptr);
  EXPECT_EQ(length, 0u);
}

TEST_F(SecurityWrite, EncryptStringUsesTheObjectKey) {
  fpDocSetSecurityRevision(doc, 3);
  fpDocSetUserPassword(doc, "u", 1);
  ASSERT_EQ(fpDocWriteEncrypt(doc, &doc->saveSecurity), 0);
  const std::string text = "plain words";
  const std::string cipher = encrypt(text, 12, 1);
  EXPECT_NE(cipher, text);
  std::string plain = cipher;
  RC4State state;
  secObjectKey(&state, doc->saveSecurity.fileKey, 16, 12, 1);
  // RC4 is its own inverse, so running it once more with the same object key restores the text.
  // Input and output are the same buffer.
  rc4Crypt(&state, bytePtr(plain), reinterpret_cast<uint8_t*>(plain.data()), static_cast<long>(plain.size()));
  EXPECT_EQ(plain, text);
  EXPECT_NE(encrypt(text, 12, 0), cipher) << "the generation is part of the key";
  EXPECT_EQ(encrypt("", 12, 1), "");

  FPSTRING* string = fpStringCreate(doc->mainChain, "x", 1);
  // The string is created before the limit is set, which leaves the allocation inside
  // encryptString as the one that fails. -1 lifts the limit again.
  trvSetAllocationLimit(0);
  uint32_t length = 0;
  EXPECT_EQ(encryptString(doc, string, 1, 0, &length), nullptr);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(trvGetError(), kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "encryptString");
}

}  // namespace
