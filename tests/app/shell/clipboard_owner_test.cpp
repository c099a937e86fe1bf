/*
 * Checks how a program instance tells its own clipboard contents from another's, on a fake
 * clipboard whose formats are map entries the tests write directly. The fixture puts a file path
 * under the copied-objects format and a thread id under the private one; the tests then ask who
 * the owner is, whether the objects can be pasted and whether clearing may empty the clipboard.
 * The fake counts emptyings and shows whether it was left open, so several tests also check that a
 * query closes what it opened.
 */
#include "shell/clipboard_owner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/base/file_utils.h"
#include "shell/app_test_helpers.h"

namespace {

using folvo::test::FakeClipboard;

// The id as its four raw bytes in the machine's own byte order, which is the form the marker
// takes; on a little-endian machine id 1 gives 01 00 00 00.
std::string idOf(uint32_t id) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &id, 4);
  return bytes;
}

class ClipboardOwner : public folvo::test::AppScratchTest {
 protected:
  void TearDown() override {
    // Tests that never call copiedBy leave the name empty. A file the test has already deleted
    // does no harm here, since remove then returns false.
    if (!copy.empty()) std::filesystem::remove(copy);
    AppScratchTest::TearDown();
  }
  // Copied objects of an instance whose thread id is `id`, naming a file
  // the program made in the temporary folder.
  void copiedBy(uint32_t id) {
    // One file serves the whole test, so a later call changes the id alone and the path stays
    // valid.
    if (copy.empty()) {
      char name[256];
      ASSERT_EQ(trvTempName(name, sizeof name), 0);
      copy = name;
      std::ofstream(copy) << "%PDF-1.4";
    }
    onClipboard(copy);
    clipboard.data[kPrivateClipboardFormat] = idOf(id);
  }
  // The added zero byte counts in the string's size, so an empty path still makes a one-byte
  // entry.
  void onClipboard(const std::string& path) { clipboard.data[kCopiedObjectsFormat] = path + std::string(1, '\0'); }
  FakeClipboard clipboard;
  std::string copy;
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
  // The format is still on the clipboard; what is gone is the file its path names.
  std::filesystem::remove(copy);
  EXPECT_FALSE(clipboardHasData(kCopiedObjectsFormat));
  clipboard.data[kCopiedObjectsFormat] = "";
  EXPECT_FALSE(clipboardHasData(kCopiedObjectsFormat));
  clipboard.locked = true;
  EXPECT_FALSE(clipboardHasData("text"));
  EXPECT_FALSE(clipboard.opened);
}

// Another program's path on the clipboard is not taken for copied objects:
// only a regular file of the program's own kind in the temporary folder.
TEST_F(ClipboardOwner, OnlyTheProgramsTemporaryFilesArePasted) {
  copiedBy(1);
  EXPECT_EQ(copiedObjectsPath(), copy);
  const std::string elsewhere = (dir / "tarvelcopy").string();
  std::ofstream(elsewhere) << "%PDF-1.4";
  const std::filesystem::path temp = std::filesystem::path(copy).parent_path();
  // Same folder and content as the real copy, so the changed start of its name is what must get it
  // refused.
  const std::string unnamed = (temp / ("other" + std::filesystem::path(copy).filename().string())).string();
  std::filesystem::copy_file(copy, unnamed);
  const std::string link = copy + "-link";
  std::filesystem::create_symlink(elsewhere, link);
  const std::string folder = copy + "-folder";
  std::filesystem::create_directory(folder);
  for (const std::string& path : {elsewhere, unnamed, link, folder, std::string("/etc/passwd"), std::string()}) {
    onClipboard(path);
    EXPECT_EQ(copiedObjectsPath(), "") << path;
    EXPECT_FALSE(clipboardHasData(kCopiedObjectsFormat)) << path;
  }
  std::filesystem::remove(unnamed);
  std::filesystem::remove(link);
  std::filesystem::remove(folder);
  // What enabling reads follows the last answer and this instance's copies.
  refreshCopiedObjects();
  // The loop ended with the empty path on the clipboard, hence no.
  EXPECT_FALSE(copiedObjectsOnClipboard());
  onClipboard(copy);
  EXPECT_FALSE(copiedObjectsOnClipboard()) << "not asked again yet";
  refreshCopiedObjects();
  EXPECT_TRUE(copiedObjectsOnClipboard());
}

// Exit or an open empties the clipboard only of this instance's copies.
TEST_F(ClipboardOwner, ClearsOnlyItsOwnCopies) {
  ASSERT_TRUE(clipboard.open());
  markClipboardOwner();
  clipboard.close();
  // Replaces the marker just set with a different id, so the path and the id must both survive the
  // clearing.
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
  // Ownership without a port is answered as for a clipboard that cannot be opened: yes.
  setClipboardPort(nullptr);
  markClipboardOwner();
  EXPECT_FALSE(clipboardHasData(kCopiedObjectsFormat));
  clearOwnClipboard();
  EXPECT_TRUE(isClipboardOwner());
}

}  // namespace
