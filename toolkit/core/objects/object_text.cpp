/*
 * Turns an interpreter object into text in two forms that share helpers: a fuller one returned in
 * new memory and a short one written to a static buffer. Both choose the wording by the object's
 * type tag, and the short form hands the types it has no wording of its own for to the full one.
 * Only arrays and procedures are descended into, so size and depth limits are needed there alone;
 * a dictionary prints as a fixed marker.
 */
#include "core/objects/object_text.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "core/parser/operator_table.h"

namespace {

constexpr std::size_t kStringTextLimit = 253;
constexpr std::size_t kArrayTextLimit = 251;
constexpr std::size_t kShortStringLimit = 100;
// Arrays can hold themselves (through put); nesting deeper than this prints " ...".
constexpr int kMaxPrintDepth = 16;

std::string realText(float value) {
  // The longest finite float in this format takes 47 characters (sign, 39 digits, point, six
  // decimals), so to_chars cannot run out of room and its error code is not looked at.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  std::string text(buffer, result.ptr);
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  return text;
}

// The form of an indirect reference in a PDF file: number 12, generation 0 gives "12 0 R".
std::string keyText(FPObjKey key) {
  return std::to_string(fpObjKeyNumber(key)) + " " + std::to_string(fpObjKeyGeneration(key)) + " R";
}

// Bytes with those outside 32..126 as "/%03o", stopping once `limit` characters are written.
std::string printableBytes(const FPSTRING* string, std::size_t limit) {
  std::string text;
  // The limit is tested before each byte, not after, so an escape begun one character short of it
  // still goes in whole: at 252 of 253 characters, a byte 10 adds "/012" and the text ends at 256.
  for (uint32_t i = 0; i < string->length && text.size() < limit; ++i) {
    uint8_t byte = string->bytes[i];
    if (byte >= 32 && byte <= 126) {
      text += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "/%03o", byte);
      text += escaped;
    }
  }
  return text;
}

// The name lookup gives null for a handler it does not know, and a std::string must not be built
// from null, hence the fixed text.
std::string operatorText(FPOpHandler handler) {
  const char* name = fpOperatorName(handler);
  return name ? std::string("<") + name + ">" : std::string("<UNKNOWN FUNCTION>");
}

std::string toText(const FPObj* object, int depth);

// Each element is turned into text first and then added only if it fits. The array 1 2 grows as
// "[", "[ 1", "[ 1 2" and closes as "[ 1 2]".
std::string arrayText(const FPArray* array, int depth) {
  std::string text = "[";
  for (int32_t i = 0; i < array->count; ++i) {
    std::string element = depth < kMaxPrintDepth ? toText(&array->elements[i], depth + 1) : "...";
    // What has been gathered stays at 250 characters or fewer, so with " ..." and "]" the result
    // never passes 255. A nested array too long to fit is dropped whole, not cut again. At the
    // depth limit an array with elements prints "[ ...]", while an empty one still prints "[]"
    // because the loop is not entered.
    if (text.size() + 1 + element.size() >= kArrayTextLimit || depth >= kMaxPrintDepth) {
      text += " ...";
      break;
    }
    text += " " + element;
  }
  return text + "]";
}

// Passes `depth` on to arrayText, which raises it by one for each nested array; outside callers
// start at 0. Procedures print in the same brackets as arrays, so this form does not tell them
// apart.
std::string toText(const FPObj* object, int depth) {
  switch (object->type) {
    case kObjNull: return "<null>";
    case kObjDict: return "<<dict>>";
    case kObjName: return std::string("/") + object->v.name->text;
    case kObjString: return printableBytes(object->v.string, kStringTextLimit);
    case kObjBool: return object->v.boolean ? "true" : "false";
    case kObjInt: return std::to_string(object->v.integer);
    case kObjReal: return realText(object->v.real);
    case kObjArray: case kObjProc: return arrayText(object->v.array, depth);
    case kObjRef: return keyText(object->v.key);
    case kObjArrayMark: return "<array mark>";
    case kObjDictMark: return "<dict mark>";
    case kObjMark: return "<mark>";
    case kObjFile: return "<stream>";
    case kObjOperator: return operatorText(object->v.op);
    case kObjStop: return "<stop>";
    case kObjLoopMark: return "<loop mark>";
    default: return "** Unknown **";
  }
}

std::string shortText(const FPObj* object) {
  switch (object->type) {
    case kObjNull: return "null";
    case kObjDict: {
      // A zero key means the dictionary has no object number of its own, and then only the bare
      // marker is printed.
      FPObjKey own = object->v.dict->ownKey;
      return own ? "<<dict>> " + keyText(own) : "<<dict>>";
    }
    case kObjString: {
      std::string text(1, '(');  // built by appending: GCC 12 misreads "(" + temporary as overlapping
      text += printableBytes(object->v.string, kShortStringLimit);
      return text += ')';
    }
    case kObjArray: case kObjProc:
      return std::string("array ") + (object->type == kObjProc ? "exec" : "") + " [" +
             std::to_string(object->v.array->count) + "]";
    case kObjArrayMark: return "array mark";
    case kObjDictMark: return "dict mark";
    case kObjMark: return "mark";
    case kObjFile: return "stream";
    case kObjOperator: {
      if (const char* name = fpOperatorName(object->v.op)) return std::string("<") + name + ">";
      char text[64];
      std::snprintf(text, sizeof text, "<UNKNOWN FUNCTION 0x%lx>",
                    static_cast<unsigned long>(reinterpret_cast<uintptr_t>(object->v.op)));
      return text;
    }
    case kObjStop: return "stop";
    case kObjLoopMark: return "loop mark";
    // Names, booleans, numbers and references have no short wording here and take their full text,
    // as does an unknown type.
    default: return toText(object, 0);
  }
}

}  // namespace

// A null pointer reads the same as a null object here, unlike in the short form. The copy takes
// the terminating zero along, hence the size plus one.
char* fpObjToString(const FPObj* object) {
  std::string text = object ? toText(object, 0) : "<null>";
  auto* copy = static_cast<char*>(trvMalloc(text.size() + 1, "fpObjToString"));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

const char* fpObjShortText(const FPObj* object) {
  // Two calls within one argument list would both show the text of whichever ran last, and threads
  // would overwrite each other's, so use or copy the result at once.
  static char buffer[256];
  std::string text = object ? shortText(object) : "[NULL]";
  // Cuts anything over 255 characters, such as a long name. The text goes in as an argument, not
  // as the format, because it may hold '%' from the document.
  std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
  return buffer;
}
