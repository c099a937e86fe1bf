#pragma once
// The application's message boxes over toolkit errors, asked through the
// prompt (shell/prompt.h) with the application's title as caption.
#include <string>

enum class PromptAnswer;

// The text of a box that shows the toolkit's current error: the text, a blank
// line, then the error's message as a sentence (its name when it has none).
std::string formatErrorMessage(const std::string& text);

// String 829 for `path`: the path, "File not found" and a hint, each on a line.
std::string fileNotFoundMessage(const std::string& path);

// "<text>: <generic text of the current error code>, <last message>".
std::string formatToolkitMessage(const std::string& text);

// "<error name>: <last message>".
std::string formatEngineError();

// A box with `text` (with the toolkit's error appended under the stop icon when
// `withError`, else under the exclamation icon), Yes and No buttons when
// `yesNo`. True when the user chose OK or Yes. `caption` is not shown: every
// box carries the application's title.
bool showAppMessage(const std::string& text, const char* caption, bool yesNo, bool withError);

// showAppMessage with formatToolkitMessage's text.
bool showToolkitMessage(const std::string& text, bool yesNo, bool withError);

// A box with formatEngineError's text and the stop icon.
void showEngineError();

// A plain box with `text` and the exclamation icon.
void showMessage(const char* text);

// Message 965, asked when a re-flow left text outside its clipping path:
// Yes (delete the path) and No, and Cancel too while Replace All runs.
PromptAnswer askDeleteHidingClip(bool replaceAllRunning);
