#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/objects/object_make.h"
#include "core/base/chain.h"
#include "core/objects/document_record.h"
#include "core/filters/feed.h"
#include "core/parser/operators.h"
#include "core/security/rc4.h"
#include "core/base/error_status.h"
#include "core/security/security.h"
#include "support/feed_helpers.h"
#include "support/security_helpers.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

using SecuritySetup = SecurityTest;

// Which open passwords fit which file, and what the set-up leaves behind.
TEST_F(SecuritySetup, OpenPasswords) {
  struct Case {
    const char* name;
    int revision;
    std::string user, owner, open, openOwner;
    int result;
    std::string openedUser, openedOwner;  // in the opened settings afterwards
  } const cases[] = {
      {"empty user password, revision 2", 2, "", "boss", "", "", 0, "", ""},
      {"user password", 3, "view", "boss", "view", "", 0, "view", ""},
      {"user password, owner ignored", 3, "view", "boss", "view", "boss", 0, "view", ""},
      {"owner as open password, revision 3", 3, "view", "boss", "boss", "", 0, padded("view"), "boss"},
      {"owner as open password, revision 2", 2, "view", "boss", "boss", "", 0, padded("view"), "boss"},
      {"open owner password", 3, "view", "boss", "", "boss", 0, padded("view"), "boss"},
      {"wrong passwords", 3, "view", "boss", "guess", "guess", kErrMismatch, "", ""},
      {"nothing given", 2, "view", "boss", "", "", kErrMismatch, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    EncryptSpec spec;
    spec.revision = c.revision;
    spec.keyLength = c.revision == 2 ? 5 : 16;
    spec.user = c.user;
    spec.owner = c.owner;
    ASSERT_EQ(setup(spec, c.open, c.openOwner), c.result);
    const FPSecurity& opened = doc->openedSecurity;
    EXPECT_EQ(opened.encrypted, 1);
    EXPECT_EQ(opened.revision, c.revision);
    EXPECT_EQ(password(opened.userPassword, opened.userPasswordLength), c.openedUser);
    EXPECT_EQ(password(opened.ownerPassword, opened.ownerPasswordLength), c.openedOwner);
    if (c.result == 0) {
      EXPECT_EQ(std::memcmp(&doc->saveSecurity, &opened, sizeof opened), 0) << "the settings to save are a copy";
    } else {
      EXPECT_STREQ(trvGetErrorMsg(), "Invalid user password");
    }
  }
}

// Opening with the owner password hands the user password from /O on as the
// open password and keeps the owner password as the open owner password.
TEST_F(SecuritySetup, OwnerPasswordRewritesTheOpenPasswords) {
  EncryptSpec spec;
  spec.user = "view";
  spec.owner = "boss";
  ASSERT_EQ(setup(spec, "boss", "other"), 0);
  EXPECT_EQ(openOwnerPassword(), "boss");
  EXPECT_EQ(openPassword(), padded("view"));
  EXPECT_EQ(password(doc->openedSecurity.ownerPassword, doc->openedSecurity.ownerPasswordLength), "boss");
}

// Secrets stay out of messages, whichever check failed last.
TEST_F(SecuritySetup, PasswordsNeverReachTheErrorMessage) {
  EncryptSpec spec;
  spec.user = "view";
  spec.owner = "boss";
  ASSERT_EQ(setup(spec, "my-secret-1", "my-secret-2"), kErrMismatch);
  const std::string message = trvGetErrorMsg();
  EXPECT_EQ(message.find("secret"), std::string::npos) << message;
}

TEST_F(SecuritySetup, DictionaryFaults) {
  auto without = [](const std::string& key) {
    EncryptSpec spec;
    spec.omit = key;
    return encryptDictText(spec);
  };
  struct Case {
    std::string dict;
    int result;
    std::string message;
  } const cases[] = {
      {"<< /Filter /FOOBAR /R 2 >>", kErrInvalidArgument, "Encryption filter 'FOOBAR' not supported"},
      {"<< /Filter (Standard) /R 2 >>", kErrInvalidArgument, "Encryption filter '' not supported"},
      {"<< /Filter /Standard /O <00> /U <00> /P -4 >>", kErrMissingKey, "/R (Revision) missing from encryption"},
      {"<< /Filter /Standard /R (3) >>", kErrMissingKey, "/R (Revision) missing from encryption"},
      {without("/O"), kErrMissingKey, "No owner key in encypt dict"},
      {without("/P"), kErrMissingKey, "No permissions key in encypt dict"},
      {without("/U"), kErrMissingKey, "/U Missing from dictionary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dict);
    SetUp();
    EXPECT_EQ(setup(trailerText(EncryptSpec{}), c.dict, ""), c.result);
    EXPECT_EQ(trvGetErrorMsg(), c.message);
  }
}

// Key lengths outside 40..128 bits or not whole bytes are refused before
// any password is asked for; every allowed length opens.
TEST_F(SecuritySetup, KeyLengths) {
  for (int bits : {0, 32, 41, 136, 256, -40}) {
    SCOPED_TRACE(bits);
    SetUp();
    EXPECT_EQ(setup(trailerText(EncryptSpec{}),
                    "<< /Filter /Standard /R 3 /Length " + std::to_string(bits) + " /O <00> /U <00> /P -4 >>", ""),
              kErrInvalidArgument);
    EXPECT_EQ(trvGetErrorMsg(), "Encryption key length of " + std::to_string(bits) + " bits is not supported");
  }
  for (int bytes = 5; bytes <= 16; ++bytes) {
    SCOPED_TRACE(bytes);
    SetUp();
    EncryptSpec spec;
    spec.keyLength = bytes;
    spec.user = "view";
    EXPECT_EQ(setup(spec, "view"), 0);
    EXPECT_EQ(doc->openedSecurity.keyLength, bytes);
  }
}

// Without /Length revision 2 keys have 40 bits and revision 3 keys 128.
TEST_F(SecuritySetup, DefaultKeyLengths) {
  for (int revision : {2, 3}) {
    SetUp();
    EncryptSpec spec;
    spec.revision = revision;
    spec.keyLength = revision == 2 ? 5 : 16;
    spec.omit = "/Length";
    EXPECT_EQ(setup(spec, ""), 0) << revision;
    EXPECT_EQ(doc->openedSecurity.keyLength, revision == 2 ? 5 : 16);
  }
}

// AES and crypt filters fail at once with their own message, never with the
// wrong-password code that would make the application ask for a password.
TEST_F(SecuritySetup, LaterRevisionsAreRefusedClearly) {
  const std::string aesFilters = "/CF << /StdCF << /CFM /AESV2 /Length 16 >> >> /StmF /StdCF /StrF /StdCF";
  const std::string rc4Filters = "/CF << /StdCF << /CFM /V2 /Length 16 >> >> /StmF /StdCF /StrF /StdCF";
  struct Case {
    std::string entries;
    std::string message;
  } const cases[] = {
      {"/V 4 /R 4 " + aesFilters, "AES encryption (revision 4) is not supported"},
      {"/V 4 /R 4 /CF << /StdCF << /CFM /AESV2 >> >> /StmF /Identity /StrF /StdCF",
       "AES encryption (revision 4) is not supported"},
      {"/V 5 /R 5", "AES encryption (revision 5) is not supported"},
      {"/V 5 /R 6 /CF << /StdCF << /CFM /AESV3 >> >> /StmF /StdCF /StrF /StdCF",
       "AES encryption (revision 6) is not supported"},
      {"/V 4 /R 4 " + rc4Filters, "Crypt filters (revision 4) are not supported"},
      {"/V 4 /R 3", "Crypt filters (revision 3) are not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    SetUp();
    const std::string dict = "<< /Filter /Standard " + c.entries + " /Length 128 /O <00> /U <00> /P -4 >>";
    EXPECT_EQ(setup(trailerText(EncryptSpec{}), dict, ""), kErrInvalidArgument);
    EXPECT_EQ(trvGetErrorMsg(), c.message);
  }
}

// A trailer without /ID: the keys are made without it and a note stays in
// the error status; a first element that is no string fails.
TEST_F(SecuritySetup, TrailerId) {
  EncryptSpec spec;
  spec.user = "view";
  spec.id.clear();
  ASSERT_EQ(setup(spec, "view"), 0);
  EXPECT_EQ(trvGetError(), kErrMissingKey);
  EXPECT_STREQ(trvGetErrorMsg(), "/ID missing from trailer. Cannot decrypt");
  EXPECT_EQ(doc->openedSecurity.id, nullptr);

  for (const char* trailer : {"<< /ID [] >>", "<< /ID (abc) >>"}) {
    SetUp();
    EXPECT_EQ(setup(trailer, encryptDictText(spec), "view"), 0) << trailer;
    EXPECT_STREQ(trvGetErrorMsg(), "/ID missing from trailer. Cannot decrypt");
  }
  SetUp();
  EXPECT_EQ(setup("<< /ID [5 6] >>", encryptDictText(spec), "view"), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Expected string for ID[1]");
}

// Revisions below 2 are computed, and kept, as revision 2.
TEST_F(SecuritySetup, EarlyRevisionsCountAsRevision2) {
  EncryptSpec spec;
  spec.revision = 2;
  spec.keyLength = 5;
  spec.user = "view";
  std::string dict = encryptDictText(spec);
  dict.replace(dict.find("/R 2"), 4, "/R 1");
  ASSERT_EQ(setup(trailerText(spec), dict, "view"), 0);
  EXPECT_EQ(doc->openedSecurity.revision, 2);
}

TEST_F(SecuritySetup, OpenedPermissions) {
  struct Case {
    int revision;
    int32_t p;
    int32_t expected;
  } const cases[] = {
      {2, -64, -64},
      {2, 4, 0xC4},
      {3, 4, 0xF0C4},
      {3, -3904, static_cast<int32_t>(0xFFFFF0C0u)},
      {3, 0x7FFF0000, 0x7FFFF0C0},
  };
  for (const Case& c : cases) {
    SetUp();
    EncryptSpec spec;
    spec.revision = c.revision;
    spec.keyLength = 5;
    spec.permissions = c.p;
    ASSERT_EQ(setup(spec, ""), 0);
    EXPECT_EQ(fpDocGetOpenedPermissions(doc), c.expected) << c.p;
    EXPECT_EQ(doc->openedSecurity.permissions, static_cast<uint32_t>(c.expected));
    EXPECT_EQ(doc->saveSecurity.permissions, static_cast<uint32_t>(c.expected));
  }
  SetUp();
  EXPECT_EQ(fpDocGetOpenedPermissions(doc), -1) << "a document without /Encrypt";
  EXPECT_EQ(fpDocGetOpenedPermissions(nullptr), 0);
}

}  // namespace

namespace {

using SecurityEndobj = SecurityTest;

// A stream object stored by endobj of an encrypted document deciphers its
// data with its own key; in a document without encryption it stays as read.
TEST_F(SecurityEndobj, StreamsOfEncryptedDocumentsDecipher) {
  const std::string plain = "q 1 0 0 1 0 0 cm Q";
  for (bool encrypted : {true, false}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    SetUp();
    EncryptSpec spec;
    spec.user = "view";
    std::string data = plain;
    if (encrypted) {
      ASSERT_EQ(setup(spec, "view"), 0);
      RC4State state;
      secObjectKey(&state, doc->openedSecurity.fileKey, 16, 7, 2);
      rc4Crypt(&state, bytePtr(data), reinterpret_cast<uint8_t*>(data.data()), static_cast<long>(data.size()));
    }
    const auto dir = scratchDir("security-endobj");
    writeFile(dir / "data", data);
    auto* stream = static_cast<FPStream*>(trvChainAllocr(doc->mainChain, sizeof(FPStream)));
    *stream = FPStream{};
    stream->owner = doc;
    stream->topFeed = fpFileFeedCreate((dir / "data").c_str(), 0, -1);
    const FPObj values[3] = {fpObjMakeInt(7), fpObjMakeInt(2), fpObjMakeFile(stream)};
    for (const FPObj& value : values) ASSERT_EQ(fpOpStackPush(doc, &value), 0);
    ASSERT_EQ(fpfEndobj(doc), 0);
    EXPECT_EQ(fpFileFeedGetDecrypt(stream->topFeed), encrypted ? 1 : 0);
    ASSERT_EQ(fpFeedReset(stream->topFeed), 0);
    EXPECT_EQ(readByGetc(stream->topFeed), bytesOf(plain));
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
