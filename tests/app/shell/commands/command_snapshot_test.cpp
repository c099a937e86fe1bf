// The document's part of the commands' snapshot, read from a real document.
#include "shell/commands/command_snapshot.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/security/security_settings.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/command_ids.h"
#include "shell/sollex_doc.h"
#include "support/test_paths.h"

namespace {

TEST(CommandSnapshot, WithoutADocument) {
  // A null document with page -1 is a valid request and gives a state with its flags off, which
  // the enabling rules can take as it is.
  const FrameCommandState s = readCommandState(nullptr, -1);
  EXPECT_FALSE(s.document);
  EXPECT_FALSE(s.toolkitDocument);
  EXPECT_FALSE(s.page);
  EXPECT_FALSE(frameCommandUpdate(cmd::kCloseDocument, s).enabled);
}

class CommandSnapshotTest : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setUpToolkitData("");
    doc = std::make_unique<CSollexVantaDoc>();
    // Opened in place and not copied: the test sets the modified flag but never saves.
    ASSERT_EQ(doc->OnOpenDocument(folvo::test::fixture("app/two-pages.pdf").string()), 0);
  }
  folvo::test::ScriptedPrompt prompt;
  std::unique_ptr<CSollexVantaDoc> doc;
};

TEST_F(CommandSnapshotTest, AnOpenDocument) {
  // Pages count from 0, so 1 is the second and last page of this document.
  FrameCommandState s = readCommandState(doc.get(), 1);
  EXPECT_TRUE(s.toolkitDocument);
  EXPECT_TRUE(s.page);
  EXPECT_EQ(s.pageNumber, 1);
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_TRUE(HasPermission(s, kPermModify | kPermCopy | kPermPrint)) << "an unencrypted document allows all";
  EXPECT_TRUE(s.canAssemble);
  EXPECT_FALSE(s.untitled);
  EXPECT_FALSE(s.needsSave);
  EXPECT_EQ(s.edit.selected, 0);
  EXPECT_TRUE(frameCommandUpdate(cmd::kDeletePages, s).enabled);
  EXPECT_TRUE(frameCommandUpdate(cmd::kRevert, s).enabled);
  EXPECT_FALSE(frameCommandUpdate(cmd::kSave, s).enabled) << "nothing changed";
  doc->SetModifiedFlag(true);
  // The snapshot is a plain copy. The one in s still says unchanged, so a new one has to be read
  // after the flag is set.
  EXPECT_TRUE(frameCommandUpdate(cmd::kSave, readCommandState(doc.get(), 1)).enabled);
  s = readCommandState(doc.get(), 5);
  EXPECT_FALSE(s.page) << "a page the document does not have";
  // With two pages the valid numbers are 0 and 1; 5 is replaced by -1 and not kept, so no rule
  // sees a number past the end.
  EXPECT_EQ(s.pageNumber, -1);
}

}  // namespace
