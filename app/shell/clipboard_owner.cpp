#include "shell/clipboard_owner.h"

#include <cstring>
#include <string_view>

#include <unistd.h>

#include "core/base/file_utils.h"

namespace {

ClipboardPort* gPort = nullptr;
bool gMarked = false;  // this process put its marker on the clipboard
bool gCopiedObjects = false;  // the last answer about copied objects

// Opens the clipboard for one operation and closes it on every way out.
class OpenClipboard {
 public:
  OpenClipboard() : open_(gPort && gPort->open()) {}
  ~OpenClipboard() {
    if (open_) gPort->close();
  }
  OpenClipboard(const OpenClipboard&) = delete;
  OpenClipboard& operator=(const OpenClipboard&) = delete;
  bool isOpen() const { return open_; }

 private:
  bool open_;
};

std::string idBytes(uint32_t id) {
  std::string bytes(sizeof id, '\0');
  std::memcpy(bytes.data(), &id, sizeof id);
  return bytes;
}

}  // namespace

void setClipboardPort(ClipboardPort* port) { gPort = port; }

uint32_t clipboardThreadId() { return static_cast<uint32_t>(::gettid()); }

void markClipboardOwner() {
  if (!gPort) return;
  gPort->add(kPrivateClipboardFormat, idBytes(clipboardThreadId()));
  gMarked = true;
}

bool isClipboardOwner() {
  OpenClipboard clipboard;
  if (!clipboard.isOpen()) return true;
  std::string bytes;
  if (!gPort->has(kPrivateClipboardFormat) || !gPort->read(kPrivateClipboardFormat, &bytes)) return false;
  return bytes == idBytes(clipboardThreadId());
}

bool clipboardHasData(const std::string& format) {
  if (format.empty()) return false;
  OpenClipboard clipboard;
  if (!clipboard.isOpen() || !gPort->has(format)) return false;
  if (format != kCopiedObjectsFormat) return true;
  std::string path;
  if (!gPort->read(format, &path)) return false;
  path = path.c_str();  // the text ends at its first zero byte
  return trvIsOwnTempFile(path.c_str()) != 0;
}

// An instance that never marked the clipboard owns nothing on it: it does
// not ask the system (whose answer runs a nested event loop under GTK).
void clearOwnClipboard() {
  if (!gMarked) return;
  if (!clipboardHasData(kCopiedObjectsFormat) || !isClipboardOwner()) return;
  OpenClipboard clipboard;
  if (clipboard.isOpen()) gPort->empty();
  gCopiedObjects = false;
}

namespace {

// The clipboard emptied and given `bytes` in `format`, with the marker.
bool putMarked(const char* format, const std::string& bytes) {
  OpenClipboard clipboard;
  if (!clipboard.isOpen()) return false;
  gPort->empty();
  gPort->add(format, bytes);
  markClipboardOwner();
  // Text put there replaces copied objects.
  gCopiedObjects = format == std::string_view(kCopiedObjectsFormat);
  return true;
}

}  // namespace

bool putCopiedObjects(const std::string& path) { return putMarked(kCopiedObjectsFormat, path); }

bool putClipboardText(const std::string& utf8) { return putMarked(kClipboardTextFormat, utf8); }

bool clipboardText(std::string* utf8) {
  OpenClipboard clipboard;
  return clipboard.isOpen() && gPort->has(kClipboardTextFormat) && gPort->read(kClipboardTextFormat, utf8);
}

std::string copiedObjectsPath() {
  if (!clipboardHasData(kCopiedObjectsFormat)) return {};
  OpenClipboard clipboard;
  std::string path;
  if (!clipboard.isOpen() || !gPort->read(kCopiedObjectsFormat, &path)) return {};
  return path.c_str();
}

bool copiedObjectsOnClipboard() { return gCopiedObjects; }

void refreshCopiedObjects() { gCopiedObjects = clipboardHasData(kCopiedObjectsFormat); }
