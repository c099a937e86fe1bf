#pragma once
// Services the application shell provides to the toolkit: the character
// converter entry points (over ICU, linked), the program's folder and the
// current document's path.
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <cstddef>

// ICU's ucnv_open: a converter for any name ICU knows, or null with `*err` set.
UConverter* ucnv_open_3_6(const char* name, UErrorCode* err);

// ICU's ucnv_close; null does nothing.
void ucnv_close_3_6(UConverter* converter);

// ICU's u_charName: the name of character `code` into `buffer`; returns its length.
int32_t u_charName_3_6(UChar32 code, UCharNameChoice nameChoice, char* buffer, int32_t bufferLength,
                       UErrorCode* err);

// ICU's ucnv_fromUChars: converts `srcLength` units (-1: terminated) into `dest`;
// returns the converted length.
int32_t ucnv_fromUChars_3_6(UConverter* converter, char* dest, int32_t destCapacity, const UChar* src,
                            int32_t srcLength, UErrorCode* err);

// ICU's ucnv_setFromUCallBack: installs the from-Unicode callback.
void ucnv_setFromUCallBack_3_6(UConverter* converter, UConverterFromUCallback newAction, const void* newContext,
                               UConverterFromUCallback* oldAction, const void** oldContext, UErrorCode* err);

// ICU's ucnv_cbFromUWriteUChars: writes replacement units from inside a callback.
void ucnv_cbFromUWriteUChars_3_6(UConverterFromUnicodeArgs* args, const UChar** source, const UChar* sourceLimit,
                                 int32_t offsetIndex, UErrorCode* err);

// ICU's ucnv_fromUnicode: streaming conversion.
void ucnv_fromUnicode_3_6(UConverter* converter, char** target, const char* targetLimit, const UChar** source,
                          const UChar* sourceLimit, int32_t* offsets, UBool flush, UErrorCode* err);

// Writes the folder of the running program (UTF-8, no trailing separator) into
// `buffer` of `size` bytes. Returns 0, error 1 "getProgramFolder" when it does
// not fit, or error 32 when the system cannot say; the buffer then holds the
// empty text (when size > 0).
int getProgramFolder(char* buffer, std::size_t size);

// Writes the folder of the assembled data files (UTF-8) into `buffer`: the
// folder named by $FOLVO_DATA, else the first folder named "data" holding a
// "cmaps" folder beside the program or up to three folders above it (a build
// puts its programs below the folder the data is assembled in). Returns 0, or
// error 15 "data folder" with the empty text when there is none, or error 1
// when it does not fit.
int getDataFolder(char* buffer, std::size_t size);

// Registers the path of the application's current document (null: none); the
// toolkit keeps a copy. Returns 0 or error 4 "setDocumentPath".
int setDocumentPath(const char* path);

// Writes the current document's path (empty when none) into `buffer` of `size`
// bytes, always terminated. Returns 0, or error 1 "getDocumentPath" with the
// empty text when the path does not fit (it is never cut).
int getDocumentPath(char* buffer, std::size_t size);
