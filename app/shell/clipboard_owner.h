#pragma once
// The private clipboard marker that tells one running instance from
// another: copied objects go on the clipboard as the path of a temporary
// PDF file of this instance's document ("DIREZEDIZE"), marked with the id
// of the instance's one user-interface thread ("TarvelFolvoPrivate"). Only
// the instance that marked it empties the clipboard when it exits or opens
// a document, because the temporary file goes with its document.
#include <cstdint>
#include <string>

constexpr const char* kPrivateClipboardFormat = "TarvelFolvoPrivate";
constexpr const char* kCopiedObjectsFormat = "DIREZEDIZE";
// Plain text, UTF-8, in the format every program reads.
constexpr const char* kClipboardTextFormat = "text/plain;charset=utf-8";

// The system clipboard as the marker uses it; the window layer registers
// its own, tests a fake. Formats are named; data are bytes.
class ClipboardPort {
 public:
  virtual ~ClipboardPort() = default;
  virtual bool open() = 0;
  virtual void close() = 0;
  virtual bool has(const std::string& format) = 0;
  // False when the format holds no data.
  virtual bool read(const std::string& format, std::string* bytes) = 0;
  virtual void add(const std::string& format, const std::string& bytes) = 0;
  virtual void empty() = 0;
};

// Installs the clipboard (not owned; null: none, and nothing is marked,
// found or emptied).
void setClipboardPort(ClipboardPort* port);

// The id of the calling thread, unique among the running threads.
uint32_t clipboardThreadId();

// Adds the marker (4 bytes: the thread id) to the open clipboard.
void markClipboardOwner();
// True when the marker holds this thread's id, or when the clipboard cannot
// be opened; false without a marker.
bool isClipboardOwner();
// True when `format` (non-empty) has data; for the copied-objects format
// only when it names a file copiedObjectsPath takes.
bool clipboardHasData(const std::string& format);
// Empties the clipboard when it holds this instance's copied objects
// (never before this process marked it).
void clearOwnClipboard();

// Puts the path of copied objects on the clipboard with this instance's
// marker; false when the clipboard cannot be opened.
bool putCopiedObjects(const std::string& path);
// The path of copied objects on the clipboard, else empty: only a file the
// program makes in the temporary folder counts (trvIsOwnTempFile), so a
// path another program put there is ignored.
std::string copiedObjectsPath();
// Whether the clipboard held copied objects when it was last asked
// (refreshCopiedObjects, or this instance's own copy since). Enabling
// Paste reads this: asking the system there would run a nested event loop.
bool copiedObjectsOnClipboard();
void refreshCopiedObjects();

// Puts UTF-8 text on the clipboard with this instance's marker; false when
// the clipboard cannot be opened.
bool putClipboardText(const std::string& utf8);
// The clipboard's text (UTF-8); false when it holds none or cannot be opened.
bool clipboardText(std::string* utf8);
