#pragma once
// The toolkit's one process-wide error status. A failing routine records a
// code and a short formatted message here and returns the code (or null);
// callers pass the code on unchanged.

// Error codes that the toolkit sets; the texts are those of trvErrorString.
enum TrvErrorCode {
  kErrBufferTooSmall = 1,
  kErrBadExpression = 2,
  kErrNoSuchObject = 3,
  kErrOutOfMemory = 4,
  kErrOpenFailed = 5,
  kErrBadFilename = 6,
  kErrTooManyArguments = 7,
  kErrMissingQuote = 8,
  kErrUnknownMacro = 9,
  kErrMissingArguments = 10,
  kErrReadFailed = 11,
  kErrSyntax = 12,
  kErrFileNameTooLong = 13,
  kErrUnexpectedFormat = 14,
  kErrDoesNotExist = 15,
  kErrCreateFailed = 16,
  kErrInvalidImage = 17,
  kErrInternal = 18,
  kErrOutOfRange = 19,
  kErrStackOverflow = 20,
  kErrStackUnderflow = 21,
  kErrWriteFailed = 22,
  kErrBadNozzle = 23,
  kErrInvalidArgument = 24,
  kErrNotInScope = 25,
  kErrNotAvailable = 26,
  kErrNotReady = 27,
  kErrLimitCheck = 28,
  kErrMismatch = 29,
  kErrAtomicObject = 30,
  kErrUserCancel = 31,
  kErrSystem = 32,
  kErrUnmatchedMark = 33,
  kErrMissingKey = 34,
  kErrTypeCheck = 35,
  kErrParsing = 36,
  kErrPoorAccuracy = 39,
  kErrPermissionDenied = 40,
};

// Size of the message buffer; longer messages are cut, never overrun.
constexpr int kErrorMessageSize = 1024;

// Records `code` and the printf-style message (null format: empty message)
// with the current time. Returns `code` so failures read `return trvSetError(...)`.
int trvSetError(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Code 0 and an empty message; the time stays.
void trvClearError();

// The last code (0: none).
int trvGetError();

// The message buffer itself, valid for the whole run; overwritten by the next set.
char* trvGetErrorMsg();

// The generic text of the current code. Code 0 gives the text returned last
// (the empty text before any other call); unlisted codes give "(Unknown)".
const char* trvErrorString();
