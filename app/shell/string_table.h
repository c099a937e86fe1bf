#pragma once
// The application's string table: texts by number, and the loaders that turn
// toolkit error codes and export labels into texts. Buffers are the caller's
// with their sizes; a text that does not fit is cut at a character boundary
// and always terminated.
#include <cstddef>
#include <string>

// String numbers the shell uses by name.
enum AppStringId {
  kStrDataFileMissing = 101,
  kStrAppTitle = 102,
  kStrExportFolderTitle = 104,
  kStrSaveContentAs = 106,
  kStrExportFailed = 108,
  kStrCopyProtected = 143,
  kStrCopyImageToFile = 144,
  kStrCopyTableToFile = 147,
  kStrImageExtractionFailed = 149,
  kStrTableExtractionFailed = 150,
  kStrCannotWriteTable = 151,
  kStrViewError = 268,
  kStrDefaultEncoding = 284,
  kStrEncodingCount = 441,
  kStrOpenFilter = 562,
  kStrPressOkWhenInstalled = 620,
  kStrCannotSetHistory = 610,
  kStrCannotLoadPdf = 614,
  kStrBookmarkNotSaved = 632,
  kStrDeleteBookmarks = 636,
  kStrCannotAddBookmark = 640,
  kStrCannotMoveBookmark = 643,
  kStrCannotWriteDisk = 623,
  kStrNoFallbackCopy = 625,
  kStrNoDocumentBackup = 627,
  kStrErrorSaving = 629,
  kStrCannotInitialise = 648,
  kStrAlreadyBookmarked = 651,
  kStrBookmarksFailed = 658,
  kStrSpellcheckerError = 663,
  kStrCannotPlaceHyperlinks = 666,
  kStrCannotFinishArticle = 675,
  kStrCannotInsertImage = 677,
  kStrEditingNotAllowed = 678,
  kStrProblemStartingEditing = 740,
  kStrFontLacksCharacter = 745,
  kStrCopyNotAllowed = 794,
  kStrEnterPositiveNumber = 728,
  kStrChangeFontSize = 756,
  kStrMakeScript = 759,
  kStrFontLacksCharacters = 777,
  kStrFontStillLacksCharacters = 787,
  kStrChangeFont = 790,
  kStrChangeParaKey = 799,
  kStrRedefineStyle = 800,
  kStrAnnotationOpFailed = 707,
  kStrArticleOpFailed = 712,
  kStrCannotRotatePages = 698,
  kStrBookmarksNotLoaded = 826,
  kStrPageTreeNotLoaded = 827,
  kStrRevertToSaved = 812,
  kStrFileNotFound = 829,
  kStrManualDownloadPage = 867,
  kStrManualMissing = 872,
  kStrCannotDeletePages = 892,
  kStrCannotCropPages = 896,
  kStrCannotInsertPages = 900,
  kStrCannotExtractPages = 905,
  kStrCannotResizePages = 907,
  kStrCannotReorderPages = 909,
  kStrPrintProtected = 843,
  kStrPrintNoTempFile = 853,
  kStrPrintFailed = 857,
  kStrAutoSaving = 912,
  kStrSaveRestoring = 962,
  kStrChooseLongerPassword = 983,
  kStrSpecifyOwnerPassword = 1169,
  kStrSpecifyUserPassword = 879,
  kStrThreeLetterPassword = 985,
  kStrLinkNotEditable = 1003,
  kStrUnableToUndo = 729,
  kStrUnableToCopy = 730,
  kStrUnableToPaste = 731,
  kStrCannotReleaseClip = 735,
  kStrCannotAddToClip = 738,
  kStrCannotMakeClip = 805,
  kStrLockNotAllowed = 1002,
  kStrCannotChangeProperties = 1006,
  kStrAutosaveNeedsPassword = 1019,
  kStrTableBoxNeedsSave = 1021,
  kStrLanguageNotInstalled = 809,
  kStrLanguageDownload = 810,
  kStrLoadingSystemFonts = 967,
  kStrLoadingDocumentFonts = 969,
  kStrRotation270 = 1012,
  kStrRotation90 = 1013,
  kStrRotation180 = 1015,
  kStrRotation0 = 1016,
  kStrInvalidPageRange = 1241,
  kStrReorderInsideRange = 1008,
  kStrSizeTooLow = 1009,
  kStrWidthNotNumeric = 1010,
  kStrHeightNotNumeric = 1011,
  kStrFolderNameReserved = 597,
  kStrFolderNameInvalidChars = 600,
  kStrFolderGone = 602,
  kStrFolderNotFolder = 604,
  kStrCannotCreateFolder = 605,
  kStrInvalidFolderName = 607,
  kStrProcessing = 1020,
  kStrTextHiddenByClip = 965,
  kStrSaving = 1201,
  kStrLoading = 1202,
  kStrCreatingBackup = 1203,
  kStrCompleteArticleByClick = 1204,
  kStrCompleteArticleByEscape = 1205,
  kStrRendering = 1207,
  kStrIdle = 57345,
};

// The text of string `id`, or null when there is none.
const char* appString(int id);

// The string (empty when there is none) into `buffer`.
void loadStringA(char* buffer, std::size_t size, int id);
void loadStringW(char16_t* buffer, std::size_t size, int id);
// The string in one process-wide buffer that the next call overwrites.
const char* loadStringA(int id);

// The generic text of toolkit error code `code` (empty for codes without one).
const char* errorTextFor(int code);
void loadErrorTextA(char* buffer, std::size_t size, int code);
void loadErrorTextW(char16_t* buffer, std::size_t size, int code);

// The export summary label `index` (string index + 112: "Subject:", ...).
void loadExportLabel(char* buffer, std::size_t size, int index);
void loadExportTextW(char16_t* buffer, std::size_t size, int index);

// String 284 as a number, minus 1 (-1: no encoding chosen), and string 441
// (the number of character encodings) minus 1.
int getDefaultEncodingIndex();
int getEncodingCount();
// The same number as the index of the last encoding (37).
inline int getLastEncodingIndex() { return getEncodingCount(); }
