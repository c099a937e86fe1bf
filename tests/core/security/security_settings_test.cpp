/*
 * Tests the permission and password settings a document will be saved with, and the password
 * checks on an opened one. The setters write to saveSecurity, while openedSecurity keeps what the
 * document was opened with. The revision has to be set before permissions are, because it decides
 * which bits a setting touches and how they read back. The SecuritySettings tests work on the
 * fixture's document as it is; most of the SecurityChecks tests first open one with setup(), using
 * passwords from an EncryptSpec.
 */
#include "core/security/security_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/objects/document_record.h"
#include "core/security/security.h"
#include "support/security_helpers.h"

using namespace folvo::test;

namespace {

using SecuritySettings = SecurityTest;

// Sets each level from a word with every relevant bit on, then reads it back as a level and
// through the three queries.
TEST_F(SecuritySettings, ChangeLevels) {
  struct Case {
    // readBack differs from level where the revision cannot express it. Revision 2 has no separate
    // assembly or forms right, so those levels leave no bit and read as kChangeNone; so does the
    // unknown level 9.
    int revision, level, readBack;
    // The mask joins 0x400, 0x100, 0x20 and 0x8. kChangeAllButAssembly leaves 0x100 + 0x20 + 0x8 =
    // 0x128.
    uint32_t bits;  // among 0x528 afterwards
    // One bit can grant several rights. Under revision 3, 0x8 alone allows all three, while under
    // revision 2 it allows just modifying.
    bool assemble, edit, modify;
  } const cases[] = {
      {3, kChangeNone, kChangeNone, 0, false, false, false},
      {3, kChangeModifyOnly, kChangeModifyOnly, 0x8, true, true, true},
      {3, kChangeAssemblyOnly, kChangeAssemblyOnly, 0x400, true, false, false},
      {3, kChangeFormsOnly, kChangeFormsOnly, 0x100, false, false, false},
      {3, kChangeAnnotateOnly, kChangeAnnotateOnly, 0x20, false, true, false},
      {3, kChangeAllButAssembly, kChangeAllButAssembly, 0x128, true, true, true},
      {3, 9, kChangeNone, 0, false, false, false},
      {2, kChangeNone, kChangeNone, 0, false, false, false},
      {2, kChangeModifyOnly, kChangeModifyOnly, 0x8, false, false, true},
      {2, kChangeAssemblyOnly, kChangeNone, 0, false, false, false},
      {2, kChangeFormsOnly, kChangeNone, 0, false, false, false},
      {2, kChangeAnnotateOnly, kChangeAnnotateOnly, 0x20, false, true, false},
      {2, kChangeAllButAssembly, kChangeAllButAssembly, 0x128, true, true, true},
      // A document saved without security keeps every permission.
      {0, kChangeAllButAssembly, kChangeAllButAssembly, 0x128, true, true, true},
      {0, kChangeModifyOnly, kChangeModifyOnly, 0x8, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("revision " + std::to_string(c.revision) + " level " + std::to_string(c.level));
    // Must come before the level: kChangeAssemblyOnly gives 0x400 under revision 3 but nothing
    // under revision 2.
    fpDocSetSecurityRevision(doc, c.revision);
    // Starts with all four bits on, so a level that fails to clear one shows up. The bits outside
    // the mask, 0xFAD4, have to survive.
    doc->saveSecurity.permissions = 0xFFFC;
    fpDocSetChangeLevel(doc, c.level);
    EXPECT_EQ(doc->saveSecurity.permissions & 0x528, c.bits);
    EXPECT_EQ(doc->saveSecurity.permissions & ~0x528u, 0xFFFCu & ~0x528u) << "other bits stay";
    EXPECT_EQ(fpDocGetChangeLevel(doc), c.readBack);
    EXPECT_EQ(fpDocCanAssemble(doc), c.assemble);
    EXPECT_EQ(fpDocCanEdit(doc), c.edit);
    EXPECT_EQ(fpDocCanModify(doc), c.modify);
  }
}

// Permission words as files hold them map to the levels in a fixed order.
TEST_F(SecuritySettings, ChangeLevelOfMixedBits) {
  // 0x8 decides first: 0x408 is modify only, whatever 0x400 says. Next comes 0x20, so 0x120 is
  // annotate only. 0x500 joins the assembly and forms bits, which fits no level and reads as none.
  // 0xFFFFF3E0 holds 0x120 of the four bits and so reads like that row.
  struct Case {
    int revision;
    uint32_t permissions;
    int level;
  } const cases[] = {
      {3, 0x528, kChangeAllButAssembly}, {3, 0x500, kChangeNone},       {3, 0x408, kChangeModifyOnly},
      {3, 0x120, kChangeAnnotateOnly},   {2, 0x400, kChangeNone},       {2, 0x100, kChangeNone},
      {2, 0xFFFFFFFC, kChangeAllButAssembly}, {3, 0xFFFFF3E0 & ~0x8u, kChangeAnnotateOnly},
  };
  for (const Case& c : cases) {
    fpDocSetSecurityRevision(doc, c.revision);
    // Written directly, since the setter does not produce mixtures such as 0x500 or 0x408.
    doc->saveSecurity.permissions = c.permissions;
    EXPECT_EQ(fpDocGetChangeLevel(doc), c.level) << std::hex << c.permissions << " revision " << c.revision;
  }
}

TEST_F(SecuritySettings, Printing) {
  // 0x4 allows printing and 0x800 high quality. Refusing to print clears 0x4 but leaves 0x800 on,
  // whatever quality was asked for. Revision 2 makes no difference in quality, so it reads back 1
  // even when just 0x4 is set.
  struct Case {
    int revision, allow, highQuality;
    bool canPrint;
    int readHighQuality;
    uint32_t bits;  // among 0x804
  } const cases[] = {
      {3, 1, 1, true, 1, 0x804}, {3, 1, 0, true, 0, 0x4}, {3, 0, 1, false, 1, 0x800}, {3, 0, 0, false, 1, 0x800},
      {2, 1, 1, true, 1, 0x804}, {2, 1, 0, true, 1, 0x4}, {2, 0, 0, false, 1, 0x800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("revision " + std::to_string(c.revision) + " allow " + std::to_string(c.allow) + " high " +
                 std::to_string(c.highQuality));
    fpDocSetSecurityRevision(doc, c.revision);
    doc->saveSecurity.permissions = 0xFFFC;
    fpDocSetPrint(doc, c.allow, c.highQuality);
    // Neither 0 nor 1, so a query that left it unwritten would fail. It is filled in even when
    // printing is refused.
    int highQuality = -1;
    EXPECT_EQ(fpDocCanPrint(doc, &highQuality), c.canPrint);
    EXPECT_EQ(highQuality, c.readHighQuality);
    EXPECT_EQ(doc->saveSecurity.permissions & 0x804, c.bits);
  }
}

// Copying is bit 0x10 under every revision; extraction for accessibility
// shares it under revision 2 and has 0x200 of its own under revision 3.
TEST_F(SecuritySettings, CopyAndAccessibility) {
  struct Case {
    int revision;
    bool copy, access;
    uint32_t bits;  // among 0x210
  } const cases[] = {
      {3, true, false, 0x10}, {3, false, true, 0x200}, {3, false, false, 0}, {3, true, true, 0x210},
      {2, true, false, 0},    {2, false, true, 0x10},  {2, true, true, 0x10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("revision " + std::to_string(c.revision) + " copy " + std::to_string(c.copy) + " access " +
                 std::to_string(c.access));
    fpDocSetSecurityRevision(doc, c.revision);
    doc->saveSecurity.permissions = 0;
    // The order counts under revision 2, where both calls write 0x10: allowing copying and then
    // refusing access ends with 0.
    fpDocSetCopy(doc, c.copy);
    fpDocSetExtractAccess(doc, c.access);
    EXPECT_EQ(doc->saveSecurity.permissions & 0x210, c.bits);
    EXPECT_EQ(fpDocCanExtractAccess(doc), c.access);
    // Expected from the bit and not from c.copy: under revision 2, refusing copying but allowing
    // access leaves 0x10 on, and copying is then allowed too.
    EXPECT_EQ(fpDocCanCopy(doc), (c.bits & 0x10) != 0);
  }
}

TEST_F(SecuritySettings, PasswordsAndRevision) {
  // Revisions 5 and 6 take passwords of 127 bytes.
  const std::string longPassword(130, 'p');
  fpDocSetUserPassword(doc, longPassword.data(), 130);
  EXPECT_EQ(password(doc->saveSecurity.userPassword, doc->saveSecurity.userPasswordLength), longPassword.substr(0, 127));
  // The 130 bytes are cut to 127, and a zero follows at index 127.
  EXPECT_EQ(doc->saveSecurity.userPassword[127], 0);
  EXPECT_EQ(doc->saveSecurity.changed, 1);
  fpDocSetOwnerPassword(doc, "boss", 4);
  EXPECT_EQ(password(doc->saveSecurity.ownerPassword, doc->saveSecurity.ownerPasswordLength), "boss");
  // A null password clears the stored one; the length 9 is ignored.
  fpDocSetOwnerPassword(doc, nullptr, 9);
  EXPECT_EQ(doc->saveSecurity.ownerPasswordLength, 0);
  EXPECT_EQ(doc->openedSecurity.userPasswordLength, 0) << "the opened settings stay";

  // Turned on by hand to show the two effects: revision 3 leaves the flag alone, revision 0 turns
  // it off.
  doc->saveSecurity.encrypted = 1;
  fpDocSetSecurityRevision(doc, 3);
  EXPECT_EQ(fpDocGetSecurityRevision(doc), 3);
  EXPECT_EQ(doc->saveSecurity.encrypted, 1);
  fpDocSetSecurityRevision(doc, 0);
  EXPECT_EQ(doc->saveSecurity.encrypted, 0);
}

// The setters have nothing to read back, so it is enough that they return. The queries answer 0,
// which refuses every right.
TEST_F(SecuritySettings, NullDocumentIsTolerated) {
  int highQuality = 7;
  fpDocSetUserPassword(nullptr, "x", 1);
  fpDocSetOwnerPassword(nullptr, "x", 1);
  fpDocSetSecurityRevision(nullptr, 3);
  fpDocSetPrint(nullptr, 1, 1);
  fpDocSetCopy(nullptr, 1);
  fpDocSetExtractAccess(nullptr, 1);
  fpDocSetChangeLevel(nullptr, 5);
  EXPECT_EQ(fpDocGetSecurityRevision(nullptr), 0);
  EXPECT_EQ(fpDocCanPrint(nullptr, &highQuality), 0);
  EXPECT_EQ(fpDocCanCopy(nullptr), 0);
  EXPECT_EQ(fpDocCanExtractAccess(nullptr), 0);
  EXPECT_EQ(fpDocGetChangeLevel(nullptr), 0);
  EXPECT_EQ(fpDocCanAssemble(nullptr), 0);
  EXPECT_EQ(fpDocCanEdit(nullptr), 0);
  EXPECT_EQ(fpDocCanModify(nullptr), 0);
  char buffer[kSecPasswordMaxBytes + 1];
  // Unlike a real document without encryption, which accepts any password, a null one accepts
  // none.
  EXPECT_EQ(fpDocCheckUserPassword(nullptr, "x", 1), 0);
  EXPECT_EQ(fpDocCheckOwnerPassword(nullptr, "x", 1), 0);
  EXPECT_EQ(fpDocGetUserPassword(nullptr, buffer), 0);
  EXPECT_EQ(fpDocGetOwnerPassword(nullptr, buffer), 0);
  EXPECT_EQ(fpDocOwnerPasswordValid(nullptr), 0);
}

using SecurityChecks = SecurityTest;

// While the passwords are those the document was opened with, candidates
// are tested against the file; once changed, against the new password only.
TEST_F(SecurityChecks, AgainstTheFileUntilChanged) {
  EncryptSpec spec;
  spec.user = "view";
  spec.owner = "boss";
  ASSERT_EQ(setup(spec, "view"), 0);
  uint8_t key[kSecMaxKeyLength];
  // Checking a password derives a key again, so this copy shows that no check, passed or failed,
  // replaces the key the document is read with.
  std::memcpy(key, doc->openedSecurity.fileKey, sizeof key);

  EXPECT_EQ(fpDocCheckUserPassword(doc, "view", 4), 1);
  EXPECT_EQ(fpDocCheckUserPassword(doc, "boss", 4), 0);
  EXPECT_EQ(fpDocCheckOwnerPassword(doc, "view", 4), 0);
  EXPECT_EQ(fpDocCheckOwnerPassword(doc, "boss", 4), 1);
  EXPECT_EQ(std::memcmp(key, doc->openedSecurity.fileKey, sizeof key), 0) << "the file key stays";
  // The document was opened with the user password. The owner check that passed has now stored
  // "boss" in both sets of settings.
  EXPECT_EQ(password(doc->saveSecurity.ownerPassword, doc->saveSecurity.ownerPasswordLength), "boss");
  EXPECT_EQ(password(doc->openedSecurity.ownerPassword, doc->openedSecurity.ownerPasswordLength), "boss");
  // The user password stays as typed; the padded form recovered from /O does not replace it.
  EXPECT_EQ(password(doc->openedSecurity.userPassword, doc->openedSecurity.userPasswordLength), "view");

  fpDocSetOwnerPassword(doc, "chief", 5);
  EXPECT_EQ(fpDocCheckOwnerPassword(doc, "boss", 4), 0) << "the former owner password";
  EXPECT_EQ(fpDocCheckOwnerPassword(doc, "chief", 5), 1);
  // A mere beginning of the password is refused, so the lengths have to agree too.
  EXPECT_EQ(fpDocCheckOwnerPassword(doc, "chie", 4), 0);
  fpDocSetUserPassword(doc, "", 0);
  EXPECT_EQ(fpDocCheckUserPassword(doc, "view", 4), 0);
  // Null with length 0 counts as the empty password, which is now the one set.
  EXPECT_EQ(fpDocCheckUserPassword(doc, nullptr, 0), 1);
}

TEST_F(SecurityChecks, PasswordGettersAndOwnerRights) {
  struct Case {
    const char* name;
    int revision;
    std::string user, owner, open;
    // Opening with the owner password recovers the user password from /O, so it is returned padded
    // to 32 bytes. Opening with the user password reveals no owner password, and the getter
    // returns an empty one.
    std::string gotUser, gotOwner;
    // With no passwords at all, /O is protected by the empty user password, so opening with an
    // empty password also counts as the owner's.
    bool ownerValid;
  } const cases[] = {
      {"revision 2, empty user password", 2, "", "boss", "", "", "", false},
      {"opened with the user password", 3, "view", "boss", "view", "view", "", false},
      {"opened with the owner password", 3, "view", "boss", "boss", padded("view"), "boss", true},
      {"no passwords at all", 3, "", "", "", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each row a fresh start, so passwords held from the row before cannot satisfy this one.
    SetUp();
    EncryptSpec spec;
    spec.revision = c.revision;
    spec.keyLength = c.revision == 2 ? 5 : 16;
    spec.user = c.user;
    spec.owner = c.owner;
    ASSERT_EQ(setup(spec, c.open), 0);
    char buffer[kSecPasswordMaxBytes + 1];
    EXPECT_EQ(fpDocGetUserPassword(doc, buffer), static_cast<int>(c.gotUser.size()));
    // Taken by length, because the padding of a recovered password contains zero bytes. The
    // terminator is checked separately behind it.
    EXPECT_EQ(std::string(buffer, c.gotUser.size()), c.gotUser);
    EXPECT_EQ(buffer[c.gotUser.size()], '\0');
    EXPECT_EQ(fpDocGetOwnerPassword(doc, buffer), static_cast<int>(c.gotOwner.size()));
    EXPECT_EQ(std::string(buffer), c.gotOwner);
    EXPECT_EQ(fpDocOwnerPasswordValid(doc), c.ownerValid);
  }
}

// A document that was not encrypted passes every test until passwords are set.
TEST_F(SecurityChecks, UnencryptedDocument) {
  EXPECT_EQ(fpDocCheckUserPassword(doc, "anything", 8), 1);
  EXPECT_EQ(fpDocOwnerPasswordValid(doc), 1);
  fpDocSetOwnerPassword(doc, "boss", 4);
  EXPECT_EQ(fpDocOwnerPasswordValid(doc), 1) << "the new password is held";
  // Once an owner password is set, candidates are really compared, even though the document was
  // never encrypted.
  EXPECT_EQ(fpDocCheckOwnerPassword(doc, "", 0), 0);
  char buffer[kSecPasswordMaxBytes + 1];
  EXPECT_EQ(fpDocGetOwnerPassword(doc, buffer), 4);
  EXPECT_STREQ(buffer, "boss");
}

}  // namespace
