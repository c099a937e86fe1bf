// The Document Security dialog's rules on a real document: what it shows,
// what it sets, and a saved result that then needs its password.
#include "shell/security_choices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app_test_helpers.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/security/security_settings.h"
#include "doc/model/document_open.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "support/pdf_builder.h"

namespace {

namespace fs = std::filesystem;

// Opens a one-page PDF without encryption through the document class, so the choices are read from
// and applied to a real document. The document is released before the base fixture is torn down,
// and also when SetUp fails halfway, since TearDown still runs then.
class SecurityChoicesTest : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setUpToolkitData("");
    folvo::test::PdfBuilder builder;
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] >>")
        .trailer("/Root 1 0 R");
    doc = std::make_unique<CSollexVantaDoc>();
    // A failed assertion here skips the test body, so the tests use the document without checking
    // it.
    ASSERT_EQ(doc->OnOpenDocument(builder.write(dir / "plain.pdf").string()), 0);
  }
  void TearDown() override {
    doc.reset();
    AppScratchTest::TearDown();
  }
  folvo::test::ScriptedPrompt prompt;
  std::unique_ptr<CSollexVantaDoc> doc;
};

TEST_F(SecurityChoicesTest, PlainDocumentShowsNoneWithEverythingAllowed) {
  const SecurityChoices c = readSecurityChoices(doc->GetFPDoc());
  EXPECT_EQ(c.level, kSecurityNone);
  EXPECT_FALSE(c.userRequired);
  EXPECT_FALSE(c.ownerRequired);
  EXPECT_TRUE(c.editing && c.printing && c.copying && c.accessibility);
  EXPECT_FALSE(c.lowQualityPrint);
  EXPECT_TRUE(hasOwnerRights(doc->GetFPDoc()));
}

// The level decides which list counts: standard entries 0, 1, 2 give 1, 4, 5, and strong entries 0
// to 3 give 2 to 5. In the rows that allow editing under a security level, the other list holds an
// entry with a different result, so reading the wrong list fails: standard 0 beside strong 3 must
// give 1, not 5. Editing switched off gives 0 whatever the list says, and so does no security.
TEST_F(SecurityChoicesTest, ChangeLevelsByList) {
  SecurityChoices c;
  const struct {
    int level, standard, strong;
    bool editing;
    int changeLevel;
  } rows[] = {{kSecurityStandard, 0, 3, true, 1}, {kSecurityStandard, 1, 3, true, 4}, {kSecurityStandard, 2, 0, true, 5},
              {kSecurityStrong, 2, 0, true, 2},   {kSecurityStrong, 2, 1, true, 3},   {kSecurityStrong, 0, 2, true, 4},
              {kSecurityStrong, 0, 3, true, 5},   {kSecurityStrong, 0, 0, false, 0},  {kSecurityNone, 0, 0, true, 0}};
  for (const auto& row : rows) {
    c.level = row.level;
    c.standardEditing = row.standard;
    c.strongEditing = row.strong;
    c.editing = row.editing;
    EXPECT_EQ(securityChangeLevel(c), row.changeLevel) << row.level << row.standard << row.strong;
  }
}

TEST_F(SecurityChoicesTest, StrongRefusesAThreeLetterUserPassword) {
  SecurityChoices c = readSecurityChoices(doc->GetFPDoc());
  c.level = kSecurityStrong;
  c.userRequired = true;
  c.userPassword = "abc";
  EXPECT_FALSE(applySecurityChoices(doc->GetFPDoc(), c));
  // userPassword still holds "abc" here: the length rule applies only while a user password is
  // required, so clearing the flag is enough.
  c.userRequired = false;  // an empty user password passes
  EXPECT_TRUE(applySecurityChoices(doc->GetFPDoc(), c));
}

TEST_F(SecurityChoicesTest, AppliedSettingsAreSavedAndReadBack) {
  // Starting from the document's own choices leaves the fields not set below as they were read.
  SecurityChoices c = readSecurityChoices(doc->GetFPDoc());
  c.level = kSecurityStrong;
  c.userRequired = c.ownerRequired = true;
  c.userPassword = "opensesame";
  c.ownerPassword = "master";
  c.printing = true;
  c.lowQualityPrint = true;
  c.copying = false;
  c.strongEditing = 1;
  ASSERT_TRUE(applySecurityChoices(doc->GetFPDoc(), c));
  const fs::path out = dir / "locked.pdf";
  // Applying only changes the open document; the save writes the settings and reopens the document
  // from the new path. FPDoc is therefore asked for again afterwards instead of being kept from
  // before.
  ASSERT_TRUE(doc->OnSaveDocument(out.string()));
  // The reopened document shows what was chosen.
  const SecurityChoices again = readSecurityChoices(doc->GetFPDoc());
  EXPECT_EQ(again.level, kSecurityStrong);
  EXPECT_TRUE(again.userRequired);
  EXPECT_TRUE(again.printing);
  EXPECT_TRUE(again.lowQualityPrint);
  EXPECT_FALSE(again.copying);
  EXPECT_EQ(again.strongEditing, 1);
  EXPECT_EQ(again.userPassword, "opensesame");
  // Without the password the saved file does not open.
  fpSetOpenPassword(nullptr, 0);
  // fpDocOpen takes no password; the toolkit holds the user and owner passwords to try. Both are
  // cleared, as one left over could open the file and the check would prove nothing.
  fpSetOpenOwnerPassword(nullptr, 0);
  FPDoc* bare = fpDocOpen(out.c_str());
  EXPECT_EQ(bare, nullptr);
  EXPECT_EQ(trvGetError(), kErrMismatch);
  // Reached with a document only if the expectation above failed, since EXPECT carries on; it is
  // closed so that it does not leak.
  if (bare) fpDocClose(bare);
}

// A new password is asked again under "Verify New Password", naming which
// password it is; each mismatch asks again with one refusal more (the
// window then says "Not recognised"); Cancel gives up. An unchanged or
// empty password asks nothing.
TEST_F(SecurityChoicesTest, NewPasswordsAreConfirmedNamingWhichAndCountingRefusals) {
  // The prompt hands out these texts in order: two mismatches, then the match, hence three
  // questions with 0, 1 and 2 refusals.
  prompt.texts = {"wrong", "also wrong", "secret"};
  EXPECT_TRUE(confirmNewPassword("secret", "old", kStrSpecifyOwnerPassword));
  const std::string owner = "Verify New Password: Specify the password required to change security.";
  EXPECT_EQ(prompt.questions, (std::vector<std::string>{owner, owner, owner}));
  EXPECT_EQ(prompt.passwordAttempts, (std::vector<int>{0, 1, 2}));
  // The prompt keeps adding to its records, so they are emptied before the next count.
  prompt.questions.clear();
  prompt.passwordAttempts.clear();
  // One text for two questions: "nope" is refused, and the second question finds no text left,
  // which counts as Cancel.
  prompt.texts = {"nope"};
  EXPECT_FALSE(confirmNewPassword("opensesame", "", kStrSpecifyUserPassword));
  const std::string user = "Verify New Password: Specify the password required to open the document.";
  EXPECT_EQ(prompt.questions, (std::vector<std::string>{user, user}));
  EXPECT_EQ(prompt.passwordAttempts, (std::vector<int>{0, 1}));
  prompt.questions.clear();
  // No text is left, so a question asked here would be cancelled and give false.
  EXPECT_TRUE(confirmNewPassword("same", "same", kStrSpecifyUserPassword));
  EXPECT_TRUE(confirmNewPassword("", "old", kStrSpecifyUserPassword));
  EXPECT_TRUE(prompt.questions.empty());
}

}  // namespace
