#include "shell/clipboard_owner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "shell/app_test_helpers.h"

namespace {

// One clipboard shared by "instances": formats and bytes, with the opens
// counted so that every operation is seen to close what it opened.
class FakeClipboard : public ClipboardPort {
 public:
  FakeClipboard() { setClipboardPort(this); }
  ~FakeClipboard() override { setClipboardPort(nullptr); }
  bool open() override {
    if (locked || opened) return false;
    opened = true;
    return true;
  }
  void close() override { opened = false; }
  bool has(const std::string& format) override { return data.count(format) != 0; }
  bool read(const std::string& format, std::string* bytes) override {
    auto found = data.find(format);
    if (found == data.end()) return false;
    *bytes = found->second;
    return true;
  }
  void add(const std::string& format, const std::string& bytes) override { data[format] = bytes; }
  void empty() override {
    data.clear();
    ++emptied;
  }

  std::map<std::string, std::string> data;
  bool locked = false;  // another program holds it open
  bool opened = false;
  int emptied = 0;
};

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
