#pragma once
// PDF and PostScript values. An FPObj is a small tagged value passed and
// stored by value; composite values (names, strings, arrays, dictionaries,
// streams) are records it points to, owned by a document's chain arena.
#include <cstddef>
#include <cstdint>

struct FPDoc;
struct FPDict;
struct FPStream;
struct FPArray;
struct FPName;
struct FPSTRING;
struct TRVChain;

// Object types. Bit 0x80 marks an executable object.
enum FPObjType : uint8_t {
  kObjNull = 0,
  kObjDict = 1,
  kObjName = 2,
  kObjString = 3,
  kObjBool = 4,
  kObjInt = 5,
  kObjReal = 6,
  kObjArray = 7,
  kObjRef = 10,
  kObjArrayMark = 12,
  kObjDictMark = 13,
  kObjMark = 14,
  kObjProc = 0x87,
  kObjFile = 0x88,
  kObjOperator = 0x8B,
  kObjStop = 0x8F,
  kObjUnknownToken = 0x90,
  kObjLoopMark = 0x91,
};
constexpr uint8_t kObjExecutable = 0x80;

// Key of an indirect object: number << 10 | generation (0..1023).
typedef uint32_t FPObjKey;
constexpr FPObjKey fpObjKeyMake(uint32_t number, uint32_t generation) {
  return number << 10 | (generation & 0x3FF);
}
constexpr uint32_t fpObjKeyNumber(FPObjKey key) { return key >> 10; }
constexpr uint32_t fpObjKeyGeneration(FPObjKey key) { return key & 0x3FF; }

// An interpreter operator's handler: runs on the document being interpreted,
// returns 0 or an error code.
typedef int (*FPOpHandler)(FPDoc* doc);

struct FPObj {
  uint8_t type;
  union {
    void* ptr;
    FPDict* dict;        // kObjDict
    FPName* name;        // kObjName
    FPSTRING* string;    // kObjString
    int32_t boolean;     // kObjBool: 0 false, non-zero true
    int32_t integer;     // kObjInt
    double real;         // kObjReal: as read, so that it is written back as read
    FPArray* array;      // kObjArray, kObjProc
    FPObjKey key;        // kObjRef
    int32_t level;       // kObjArrayMark, kObjDictMark: nesting level when pushed
    FPStream* stream;    // kObjFile: a stream, or a document's stream head
    FPOpHandler op;      // kObjOperator
    char* token;         // kObjUnknownToken: text in the document's main chain
  } v;
};

// An interned name: equal texts give the same record, so names compare by
// identity. Lives in the engine's name arena until the last engine stop.
constexpr int kNameMaxLength = 255;
struct FPName {
  uint16_t length;
  char text[1];  // `length` bytes and a terminator
};

// A PDF string: literal or hexadecimal, bytes without a promised terminator.
// Long strings (signatures, scripts) are kept whole up to kStringMaxLength.
constexpr uint32_t kStringMaxLength = 1u << 28;
struct FPSTRING {
  uint8_t isHex;
  uint32_t length;
  uint8_t bytes[1];  // `length` bytes
};

// An array owned by a document: the record and its element block live in the
// owner's main chain. `cursor` is the next element to run as a procedure.
struct FPArray {
  FPDoc* owner;
  FPObjKey ownKey;  // 0 when the array is direct
  int32_t count;
  int32_t capacity;
  int32_t cursor;
  FPObj* elements;
};
