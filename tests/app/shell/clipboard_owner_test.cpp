#include "shell/clipboard_owner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "shell/app_test_helpers.h"

namespace {

using folvo::test::FakeClipboard;

std::string idOf(uint32_t id) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &id, 4);
  return bytes;
}

class ClipboardOwner : public folvo::test::AppScratchTest {
 protected:
  // Copied objects of an instance whose thread id is `id`, naming a file
  // that exists.
  void copiedBy(uint32_t id) {
    const std::string file = (dir / "copy.pdf").string();
    std::ofstream(file) << "%PDF-1.4";
    clipboard.data[kCopiedObjectsFormat] = file + std::string(1, '\0');
    clipboard.data[kPrivateClipboardFormat] = idOf(id);
  }
  FakeClipboard clipboard;
};

TEST_F(ClipboardOwner, MarkHoldsThisThreadsId) {
  ASSERT_TRUE(clipboard.open());
  markClipboardOwner();
  clipboard.close();
  EXPECT_EQ(clipboard.data[kPrivateClipboardFormat], idOf(clipboardThreadId()));
  EXPECT_EQ(clipboard.data[kPrivateClipboardFormat].size(), 4u);
  EXPECT_TRUE(isClipboardOwner());
  EXPECT_FALSE(clipboard.opened);
}

TEST_F(ClipboardOwner, OwnerAnswers) {
  EXPECT_FALSE(isClipboardOwner());  // no marker
  clipboard.data[kPrivateClipboardFormat] = idOf(clipboardThreadId() + 1);
  EXPECT_FALSE(isClipboardOwner());
  clipboard.locked = true;
  EXPECT_TRUE(isClipboardOwner());  // cannot be opened
  EXPECT_FALSE(clipboard.opened);
}

TEST_F(ClipboardOwner, HasDataNeedsTheCopiedFile) {
  EXPECT_FALSE(clipboardHasData(""));
  EXPECT_FALSE(clipboardHasData("text"));
  clipboard.data["text"] = "x";
  EXPECT_TRUE(clipboardHasData("text"));
  copiedBy(1);
  EXPECT_TRUE(clipboardHasData(kCopiedObjectsFormat));
  std::filesystem::remove(dir / "copy.pdf");
  EXPECT_FALSE(clipboardHasData(kCopiedObjectsFormat));
  clipboard.data[kCopiedObjectsFormat] = "";
  EXPECT_FALSE(clipboardHasData(kCopiedObjectsFormat));
  clipboard.locked = true;
  EXPECT_FALSE(clipboardHasData("text"));
  EXPECT_FALSE(clipboard.opened);
}

// Exit or an open empties the clipboard only of this instance's copies.
TEST_F(ClipboardOwner, ClearsOnlyItsOwnCopies) {
  ASSERT_TRUE(clipboard.open());
  markClipboardOwner();
  clipboard.close();
  copiedBy(clipboardThreadId() + 1);
  clearOwnClipboard();
  EXPECT_EQ(clipboard.emptied, 0);
  EXPECT_EQ(clipboard.data.size(), 2u);
  copiedBy(clipboardThreadId());
  clearOwnClipboard();
  EXPECT_EQ(clipboard.emptied, 1);
  EXPECT_TRUE(clipboard.data.empty());
  EXPECT_FALSE(clipboard.opened);
  clipboard.data["text"] = "x";
  clipboard.data[kPrivateClipboardFormat] = idOf(clipboardThreadId());
  clearOwnClipboard();  // no copied objects: left alone
  EXPECT_EQ(clipboard.emptied, 1);
}

TEST(ClipboardOwnerWithoutPort, DoesNothing) {
  setClipboardPort(nullptr);
  markClipboardOwner();
  EXPECT_FALSE(clipboardHasData(kCopiedObjectsFormat));
  clearOwnClipboard();
  EXPECT_TRUE(isClipboardOwner());
}

}  // namespace
