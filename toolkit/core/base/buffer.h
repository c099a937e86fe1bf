#pragma once
// Growable byte buffer: collects 8-bit and 16-bit text and bytes, and also
// serves as a growable array of pointers. Capacity doubles as it grows.
#include <cstddef>

// Users read the three fields directly; only the functions below change them.
struct TRVBuffer {
  char* data;             // null until the first growth; owned by the buffer
  std::size_t length;     // bytes in use
  std::size_t capacity;   // bytes in the data block
};

// An empty buffer without a data block, owned by the caller (trvBufferFree).
// Null with error 4 "TRVBuffer" when memory runs out.
TRVBuffer* trvBufferCreate();

// Appends `count` bytes (which must not lie inside the buffer) and writes two
// zero bytes after them, so text can be read in place. 0, or 4 with error 4
// "TRVBuff memory" when growing fails (the buffer then keeps its data).
int trvBufferAdd(TRVBuffer* buffer, const void* bytes, std::size_t count);

// Appends the 8-bit text without its terminator; results as trvBufferAdd.
int trvBufferAddStr(TRVBuffer* buffer, const char* text);

// Appends the 16-bit units of `text` without its terminator; results as trvBufferAdd.
int trvBufferAddIstr(TRVBuffer* buffer, const char16_t* text);

// Appends one 16-bit unit (two bytes, no terminator). 0, or 4 with error 4
// "TRVBuff memory".
int trvBufferAddChar(TRVBuffer* buffer, char16_t unit);

// Appends `pointer` at the length rounded down to a multiple of the pointer
// size, so the data reads as an array of pointers. 0, or 4 with error 4
// "TRVBuffer expand" (the buffer unchanged).
int trvBufferAddPtr(TRVBuffer* buffer, void* pointer);

// Adds `count` bytes of undefined content to the length, with room for one more
// byte after them; returns where they start, valid until the buffer next grows.
// Null with error 4 "TRVBuff memory".
void* trvBufferReserve(TRVBuffer* buffer, std::size_t count);

// Length 0; the data block is kept.
void trvBufferReset(TRVBuffer* buffer);

// A new block (freed by the caller with free) holding the data followed by two
// zero bytes; its byte count goes to `*length` when `length` is not null. A
// buffer that never held data gives an empty text. Null with error 4 "trvBufferDupStr".
char* trvBufferDupStr(const TRVBuffer* buffer, std::size_t* length);

// Frees the data and the record; a null buffer is ignored.
void trvBufferFree(TRVBuffer* buffer);
