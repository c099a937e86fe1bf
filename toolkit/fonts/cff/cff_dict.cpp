// CFF DICT data into dictionaries.
#include "core/objects/object_make.h"
#include "fonts/cff/cff_dict_internal.h"

#include <charconv>
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/text/pdf_string.h"
#include "fonts/cff/cff_index_internal.h"
#include "fonts/cff/cff_numbers.h"
#include "fonts/cff/cff_tables_internal.h"

namespace {

constexpr int kMaxOperands = 48;
constexpr int kEscapeBase = 1200;
constexpr int kMaxRealText = 64;

struct Parse {
  FPDoc* doc;
  bool top;
  const CFFStrings* strings;
  CFFDictRefs* refs;
  FPDict* dict;
  FPDict* fontInfo;
  double operands[kMaxOperands];
  int count;
};

int put(FPDict* dict, const char* key, const FPObj* value) { return fpDictPut(dict, fpNameIntern(key), value); }
int putInt(FPDict* dict, const char* key, double v) { return put(dict, key, fpObjInt(fpTruncateToInt(v))); }
int putReal(FPDict* dict, const char* key, double v) { return put(dict, key, fpObjReal(static_cast<float>(v))); }
int putBool(FPDict* dict, const char* key, bool v) {
  FPObj value = fpObjMakeBool(v);
  return put(dict, key, &value);
}

// The operands as an array; `deltas` adds each to the one before it.
int putArray(Parse* p, const char* key, bool integers, bool deltas) {
  FPArray* array = fpArrayCreate(p->doc, 0);
  if (!array) return trvGetError();
  double running = 0;
  for (int k = 0; k < p->count; ++k) {
    running = deltas ? running + p->operands[k] : p->operands[k];
    const FPObj* element = integers ? fpObjInt(fpTruncateToInt(running)) : fpObjReal(static_cast<float>(running));
    if (int rc = fpArrayAppend(array, element)) return rc;
  }
  FPObj value = fpObjMakeArray(array);
  return put(p->dict, key, &value);
}

// String `operands[0]` (a standard string or the program's own) stored
// under `key`.
int cffStringsResolve(Parse* p, FPDict* dict, const char* key) {
  std::string text;
  if (!cffSidText(p->strings, fpTruncateToInt(p->operands[0]), &text)) return cffDamaged("string ID");
  FPObj value = fpObjMakeString(fpStringCreate(p->doc->mainChain, text.data(), static_cast<uint32_t>(text.size())));
  return value.v.string ? put(dict, key, &value) : trvGetError();
}

void cffTopDictDefaults(Parse* p) {
  putBool(p->fontInfo, "isFixedPitch", false);
    putReal(p->fontInfo, "ItalicAngle", 0);
    putReal(p->fontInfo, "UnderlinePosition", -100);
    putReal(p->fontInfo, "UnderlineThickness", 50);
    putInt(p->dict, "PaintType", 0);
    putInt(p->dict, "CharStringType", 2);
    p->count = 6;
    const double matrix[6] = {0.001, 0, 0, 0.001, 0, 0};
    std::memcpy(p->operands, matrix, sizeof matrix);
    putArray(p, "FontMatrix", false, false);
    p->count = 4;
    std::memset(p->operands, 0, 4 * sizeof(double));
    putArray(p, "FontBBox", false, false);
  p->count = 0;
  putReal(p->dict, "StrokeWidth", 0);
}

void cffPrivateDictDefaults(Parse* p) {
  putReal(p->dict, "BlueScale", 0.039625);
  putReal(p->dict, "BlueShift", 7);
  putReal(p->dict, "BlueFuzz", 1);
  putBool(p->dict, "ForceBold", false);
  putReal(p->dict, "ForceBoldThreshold", 0);
  putInt(p->dict, "LanguageGroup", 0);
  putReal(p->dict, "ExpansionFactor", 0.06);
  putReal(p->dict, "initialRandomSeed", 0);
  putReal(p->dict, "defaultWidthX", 0);
  putReal(p->dict, "nominalWidthX", 0);
}

int32_t asInt(double v) { return v >= -2147483648.0 && v <= 2147483647.0 ? static_cast<int32_t>(v) : -1; }

// Top DICT operators: the values the toolkit keeps, and the offsets.
int topOp(Parse* p, int op) {
  const double* a = p->operands;
  CFFDictRefs* r = p->refs;
  switch (op) {
    case 0: return cffStringsResolve(p, p->fontInfo, "version");
    case 1: return cffStringsResolve(p, p->fontInfo, "Notice");
    case 2: return cffStringsResolve(p, p->fontInfo, "FullName");
    case 3: return cffStringsResolve(p, p->fontInfo, "FamilyName");
    case 4: return cffStringsResolve(p, p->fontInfo, "Weight");
    case 5: return putArray(p, "FontBBox", false, false);
    case 13: return putInt(p->dict, "UniqueID", a[0]);
    case 14: return putArray(p, "XUID", false, false);
    case 15: r->charset = asInt(a[0]); return 0;
    case 16: r->encoding = asInt(a[0]); return 0;
    case 17: r->charStrings = asInt(a[0]); return 0;
    case 18:
      if (p->count < 2) return cffDamaged("Private operands");
      r->privateSize = asInt(a[0]);
      r->privateOffset = asInt(a[1]);
      return 0;
    case kEscapeBase + 0: return cffStringsResolve(p, p->fontInfo, "Copyright");
    case kEscapeBase + 1: return putBool(p->fontInfo, "isFixedPitch", a[0] != 0);
    case kEscapeBase + 2: return putReal(p->fontInfo, "ItalicAngle", a[0]);
    case kEscapeBase + 3: return putReal(p->fontInfo, "UnderlinePosition", a[0]);
    case kEscapeBase + 4: return putReal(p->fontInfo, "UnderlineThickness", a[0]);
    case kEscapeBase + 5: return putInt(p->dict, "PaintType", a[0]);
    case kEscapeBase + 6: return putInt(p->dict, "CharStringType", a[0]);
    case kEscapeBase + 7: return putArray(p, "FontMatrix", false, false);
    case kEscapeBase + 8: return putReal(p->dict, "StrokeWidth", a[0]);
    case kEscapeBase + 21: return cffStringsResolve(p, p->dict, "PostScript");
    case kEscapeBase + 22: return cffStringsResolve(p, p->dict, "BaseFontName");
    case kEscapeBase + 30:
      if (p->count < 3) return cffDamaged("ROS operands");
      r->registry = asInt(a[0]);
      r->ordering = asInt(a[1]);
      if (int rc = cffStringsResolve(p, p->dict, "Registry")) return rc;
      p->operands[0] = a[1];
      if (int rc = cffStringsResolve(p, p->dict, "Ordering")) return rc;
      return putInt(p->fontInfo, "Supplement", a[2]);
    case kEscapeBase + 31: return putReal(p->fontInfo, "CIDFontVersion", a[0]);
    case kEscapeBase + 32: return putReal(p->fontInfo, "CIDFontRevision", a[0]);
    case kEscapeBase + 33: return putReal(p->fontInfo, "CIDFontType", a[0]);
    case kEscapeBase + 34: r->cidCount = asInt(a[0]); return 0;
    case kEscapeBase + 36: r->fdArray = asInt(a[0]); return 0;
    case kEscapeBase + 37: r->fdSelect = asInt(a[0]); return 0;
    case kEscapeBase + 38: return cffStringsResolve(p, p->dict, "FontName");
    default: return 0;
  }
}

int privateOp(Parse* p, int op) {
  const double* a = p->operands;
  switch (op) {
    case 6: return putArray(p, "BlueValues", true, true);
    case 7: return putArray(p, "OtherBlues", true, true);
    case 10: return putArray(p, "StdHW", false, false);
    case 11: return putArray(p, "StdVW", false, false);
    case 19: p->refs->subrs = asInt(a[0]); return 0;
    case 20: return putReal(p->dict, "defaultWidthX", a[0]);
    case 21: return putReal(p->dict, "nominalWidthX", a[0]);
    case kEscapeBase + 9: return putReal(p->dict, "BlueScale", a[0]);
    case kEscapeBase + 10: return putReal(p->dict, "BlueShift", a[0]);
    case kEscapeBase + 11: return putReal(p->dict, "BlueFuzz", a[0]);
    case kEscapeBase + 12: return putArray(p, "StemSnapH", false, true);
    case kEscapeBase + 13: return putArray(p, "StemSnapV", false, true);
    case kEscapeBase + 14: return putBool(p->dict, "ForceBold", a[0] != 0);
    case kEscapeBase + 15: return putReal(p->dict, "ForceBoldThreshold", a[0]);
    case kEscapeBase + 16: return putReal(p->dict, "lenIV", a[0]);
    case kEscapeBase + 17: return putInt(p->dict, "LanguageGroup", a[0]);
    case kEscapeBase + 18: return putReal(p->dict, "ExpansionFactor", a[0]);
    case kEscapeBase + 19: return putReal(p->dict, "initialRandomSeed", a[0]);
    default: return 0;
  }
}

// An operator with the operands it takes; operators without operands are
// skipped.
int cffDictOp(Parse* p, int op) {
  if (p->count == 0) return 0;
  return p->top ? topOp(p, op) : privateOp(p, op);
}

// A real number in nibbles, converted without the locale.
int readReal(const uint8_t* bytes, uint32_t length, uint32_t* pos, double* value) {
  char text[kMaxRealText + 1];
  int n = 0;
  bool done = false;
  while (!done) {
    if (*pos >= length) return cffDamaged("real number cut short");
    const uint8_t byte = bytes[(*pos)++];
    for (int nibble : {byte >> 4, byte & 0x0F}) {
      if (nibble == 0x0F) {
        done = true;
        break;
      }
      const char* piece = nibble <= 9 ? nullptr : nibble == 0xA ? "." : nibble == 0xB ? "e" : nibble == 0xC ? "e-" : nibble == 0xE ? "-" : "";
      char digit[2] = {static_cast<char>('0' + nibble), 0};
      if (!piece) piece = digit;
      for (const char* c = piece; *c; ++c) {
        if (n >= kMaxRealText) return cffDamaged("real number too long");
        text[n++] = *c;
      }
    }
  }
  *value = 0;
  std::from_chars(text, text + n, *value);
  return 0;
}

int readOperand(const uint8_t* bytes, uint32_t length, uint32_t* pos, uint8_t v, double* value) {
  const uint32_t at = *pos;
  auto need = [&](uint32_t n) { return length - at >= n; };
  if (v == 28) {
    if (!need(2)) return cffDamaged("number cut short");
    *value = static_cast<int16_t>(cffCard16(bytes + at));
    *pos += 2;
  } else if (v == 29) {
    if (!need(4)) return cffDamaged("number cut short");
    *value = static_cast<int32_t>(cffOffset32(bytes + at));
    *pos += 4;
  } else if (v == 30) {
    return readReal(bytes, length, pos, value);
  } else if (v <= 246) {
    *value = v - 139;
  } else if (v <= 250) {
    if (!need(1)) return cffDamaged("number cut short");
    *value = (v - 247) * 256 + bytes[at] + 108;
    *pos += 1;
  } else {
    if (!need(1)) return cffDamaged("number cut short");
    *value = -(v - 251) * 256 - bytes[at] - 108;
    *pos += 1;
  }
  return 0;
}

}  // namespace

bool cffSidText(const CFFStrings* strings, int32_t sid, std::string* out) {
  if (sid < 0) return false;
  if (sid < kCFFStandardStringCount) {
    *out = kCFFStandardStrings[sid];
    return true;
  }
  const int32_t custom = sid - kCFFStandardStringCount;
  if (!strings->custom || custom >= strings->custom->count) return false;
  const CFFSubrLocation& at = strings->custom->items[custom];
  out->assign(reinterpret_cast<const char*>(strings->data + at.offset), at.length);
  return true;
}

int cffDictParse(FPDoc* doc, const uint8_t* bytes, uint32_t length, bool top, const CFFStrings* strings,
                 CFFDictRefs* refs, FPDict* dict, FPDict* fontInfo) {
  Parse p = {doc, top, strings, refs, dict, fontInfo, {}, 0};
  if (top) cffTopDictDefaults(&p);
  else cffPrivateDictDefaults(&p);
  if (top) {
    FPObj info = fpObjMakeDict(fontInfo);
    if (int rc = put(dict, "FontInfo", &info)) return rc;
  }
  uint32_t pos = 0;
  while (pos < length) {
    const uint8_t v = bytes[pos++];
    if (v <= 21) {
      int op = v;
      if (v == 12) {
        if (pos >= length) return cffDamaged("escaped operator cut short");
        op = kEscapeBase + bytes[pos++];
      }
      if (int rc = cffDictOp(&p, op)) return rc;
      p.count = 0;
      continue;
    }
    if (v == 31 || v == 255 || (v > 21 && v < 28)) {
      p.count = 0;
      continue;
    }
    double value = 0;
    if (int rc = readOperand(bytes, length, &pos, v, &value)) return rc;
    if (p.count >= kMaxOperands) return cffDamaged("too many DICT operands");
    p.operands[p.count++] = value;
  }
  return 0;
}
