#pragma once
// Process-wide engine settings: the application sets them after each engine
// start; the toolkit reads them. The engine start gives every setting its
// default and the last stop frees them. Paths are heap copies of any length.

struct ProgBar;

// Revisions 5 and 6 of the standard security handler take passwords of up to
// 127 bytes; the earlier ones the first 32 of them.
constexpr int kPasswordMaxLength = 127;

// How long operations advance the application's progress bar (trvProgressAdvance).
typedef int (*FPProgressAdvance)(ProgBar* bar, float step);

// Store a password tried when a document is opened (null: empty); at most
// kPasswordMaxLength bytes are kept.
void fpSetOpenPassword(const void* bytes, int length);
void fpSetOpenOwnerPassword(const void* bytes, int length);
// Copy the password and a terminator into `buffer` (kPasswordMaxLength + 1
// bytes) and return its length; 0 for a null buffer.
int fpGetOpenPassword(char* buffer);
int fpGetOpenOwnerPassword(char* buffer);

// Store a path (null: empty). 0, or error 15 "'%s'" when nothing exists
// there (the path is stored anyway), or 4 without memory.
int fpSetUniFontPath(const char* path);
int fpSetCMapDir(const char* path);
// The same for the folder of installed fonts; a null path empties it with
// error 15 "font path undefined".
int fpSetFontPath(const char* path);
// The folder of the built-in substitute fonts and their index, fonts.dir:
// the text is stored as given (null: none). 0, or 4 without memory.
int fpSetBuiltInFontDir(const char* folder);
// The stored paths, never null (empty when unset); valid until they are set again.
const char* fpGetUniFontPath();
const char* fpGetCMapDir();
const char* fpGetFontPath();
const char* fpGetBuiltInFontDir();
// The configured edit-font name: empty, as nothing sets it.
const char* fpGetEditFontName();

// Drops the reference to the current hyphenation dictionary and takes the
// one of the pattern file at `path`: 0, or the loader's error.
int fpSetHyphenationDict(const char* path);

// The progress bar that long operations report to, the share of it they
// fill, and how they advance it; null values for none.
void fpSetProgress(ProgBar* bar, float value, FPProgressAdvance advance);
void fpGetProgress(ProgBar** bar, float* value, FPProgressAdvance* advance);

// Stores the change log's user name as UTF-8 (null: empty). 0, or 4.
int fpSetUserName(const char16_t* name);
// The user name as UTF-8, never null; valid until it is set again.
const char* fpGetUserName();

void fpSetRemoveRedundantClips(int flag);
int fpGetRemoveRedundantClips();
void fpSetWordWrapSingleLineParas(int flag);
int fpGetWordWrapSingleLineParas();
void fpSetDecorationRuns(int flag);
int fpGetDecorationRuns();
void fpSetSubsetFonts(int flag);
int fpGetSubsetFonts();
void fpSetIntermediateSave(int flag);
int fpGetIntermediateSave();
// Whether page content written from a display list is read again and
// compared with the list before it replaces the page's content (a
// difference fails the write); off at engine start, for tests and fuzzing.
void fpSetCheckWrittenContent(int flag);
int fpGetCheckWrittenContent();
void fpSetEngineFlag(int flag);
int fpGetEngineFlag();

// Engine start and stop only: the defaults, and freeing every setting.
void fpEngineSettingsReset();
void fpEngineSettingsFree();
