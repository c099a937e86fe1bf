// Reading a whole CFF program for its subset: only the forms a subset can
// rewrite soundly are taken; anything else keeps the program whole.
#include <cstdlib>
#include <map>

#include "fonts/cff/cff_index_internal.h"
#include "fonts/cff/cff_charset_internal.h"
#include "fonts/cff/cff_dict_internal.h"
#include "fonts/cff/cff_numbers.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/cff/cff_subset_internal.h"
#include "fonts/sfnt/tt_bytes_internal.h"

namespace {

// Splits a CFF program into DICT entries, INDEX item locations and string IDs per glyph.
// cffSourceRead moves one cursor through the parts that follow each other, then jumps to those the
// Top DICT places by offset. Each DICT is cut up by cffDictEntries and then passed through
// classify, whose operand checks let later code use `ints[0]` without testing. The locations refer
// to the caller's bytes, which must outlive the CFFSource.
constexpr std::size_t kMaxOperands = 48;
constexpr uint8_t kEscapeByte = 12, kShortInt = 28, kLongInt = 29, kReal = 30, kFirstSmall = 32;
constexpr uint8_t kRealEnd = 0xF;
constexpr int32_t kCharstringTypeOp = kCFFEscapedOp + 6;
constexpr int32_t kType2Charstrings = 2;
constexpr uint8_t kMajorVersion = 1;
constexpr uint32_t kHeaderSize = 4;
// Encodings 0 and 1 are the predefined ones, found by string ID.
constexpr int32_t kLastPredefinedEncoding = 1;

using Kind = CFFEntryKind;

// The Top DICT operators a subset knows; the CID-keyed, synthetic and
// multiple-master ones are not among them.
const std::map<int32_t, Kind>& topKinds() {
  // An operator missing here makes classify fail: ROS, the mark of a CID-keyed font, is 12 30, so
  // it arrives as 1230 and is not found. A kind other than kCopy also commits the entry to integer
  // operands.
  static const std::map<int32_t, Kind> kinds = {
      {0, Kind::kString},         {1, Kind::kString},           {2, Kind::kString},
      {3, Kind::kString},         {4, Kind::kString},           {5, Kind::kCopy},
      {13, Kind::kCopy},          {14, Kind::kCopy},            {15, Kind::kCharset},
      {16, Kind::kEncoding},      {17, Kind::kCharStrings},     {18, Kind::kPrivate},
      {kCFFEscapedOp + 0, Kind::kString},  {kCFFEscapedOp + 1, Kind::kCopy},   {kCFFEscapedOp + 2, Kind::kCopy},
      {kCFFEscapedOp + 3, Kind::kCopy},    {kCFFEscapedOp + 4, Kind::kCopy},   {kCFFEscapedOp + 5, Kind::kCopy},
      {kCharstringTypeOp, Kind::kCopy},    {kCFFEscapedOp + 7, Kind::kCopy},   {kCFFEscapedOp + 8, Kind::kCopy},
      {kCFFEscapedOp + 21, Kind::kString}, {kCFFEscapedOp + 22, Kind::kString}, {kCFFEscapedOp + 23, Kind::kCopy},
  };
  return kinds;
}

const std::map<int32_t, Kind>& privateKinds() {
  // Subrs (19) is the one entry here that holds an offset, so it alone needs a kind of its own;
  // the rest can be copied byte for byte.
  static const std::map<int32_t, Kind> kinds = {
      {6, Kind::kCopy},  {7, Kind::kCopy},  {8, Kind::kCopy},  {9, Kind::kCopy},   {10, Kind::kCopy},
      {11, Kind::kCopy}, {19, Kind::kSubrs}, {20, Kind::kCopy}, {21, Kind::kCopy},
      {kCFFEscapedOp + 9, Kind::kCopy},  {kCFFEscapedOp + 10, Kind::kCopy}, {kCFFEscapedOp + 11, Kind::kCopy},
      {kCFFEscapedOp + 12, Kind::kCopy}, {kCFFEscapedOp + 13, Kind::kCopy}, {kCFFEscapedOp + 14, Kind::kCopy},
      {kCFFEscapedOp + 17, Kind::kCopy}, {kCFFEscapedOp + 18, Kind::kCopy}, {kCFFEscapedOp + 19, Kind::kCopy},
  };
  return kinds;
}

// One operand at `*at`: its bytes are taken, its value when an integer.
bool readOperand(const uint8_t* bytes, uint32_t length, uint32_t* at, CFFDictEntry* entry) {
  const uint8_t b = bytes[*at];
  uint32_t size = 1;
  int32_t value = 0;
  bool integer = true;
  if (b == kShortInt) {
    size = 3;
  } else if (b == kLongInt) {
    size = 5;
  } else if (b == kReal) {
    integer = false;
    // A real packs two nibbles to a byte and ends at the first nibble F. For 1E A5 FF (.5) the
    // loop stops at size 2, and the increment after it makes 3, the lead byte included.
    for (size = 1;; ++size) {
      if (*at + size >= length) return false;
      const uint8_t pair = bytes[*at + size];
      if ((pair >> 4) == kRealEnd || (pair & 0xF) == kRealEnd) break;
    }
    ++size;
  } else if (b >= 247 && b <= 254) {
    size = 2;
  } else if (b < kFirstSmall || b == 255) {
    return false;
  }
  // Must precede the decoding below, which reads up to four bytes past `p`. The caller keeps `*at`
  // below `length`, so the subtraction cannot wrap.
  if (size > length - *at) return false;
  const uint8_t* p = bytes + *at;
  // Two-byte forms carry on where one byte stops at 107: 247 0 gives 108, 250 255 gives 1131, and
  // 251 0 gives -108. A real also gets a value here, but it is dropped because `integer` is false.
  if (b == kShortInt) value = static_cast<int16_t>(cffCard16(p + 1));
  else if (b == kLongInt) value = static_cast<int32_t>(cffOffset32(p + 1));
  else if (b <= 246) value = b - 139;
  else if (b <= 250) value = (b - 247) * 256 + p[1] + 108;
  else if (b <= 254) value = -(b - 251) * 256 - p[1] - 108;
  if (entry->ints.size() >= kMaxOperands) return false;
  entry->operands.append(reinterpret_cast<const char*>(p), size);
  // One real clears the flag for the whole entry. `ints` then has fewer values than there are
  // operands, so test `integers` before relying on positions in it.
  entry->integers = entry->integers && integer;
  if (integer) entry->ints.push_back(value);
  *at += size;
  return true;
}

// Every entry's operator is one the table knows; its kind is set.
bool classify(std::vector<CFFDictEntry>* entries, const std::map<int32_t, Kind>& kinds) {
  for (CFFDictEntry& entry : *entries) {
    const auto found = kinds.find(entry.op);
    if (found == kinds.end()) return false;
    entry.kind = found->second;
    // These values are followed or rewritten, so their number must be exact: size and offset for
    // Private, one value for the others. Copied entries may hold reals, as FontMatrix does.
    const bool needsIntegers = entry.kind != Kind::kCopy;
    if (needsIntegers && (!entry.integers || entry.ints.size() != (entry.kind == Kind::kPrivate ? 2u : 1u)))
      return false;
    // Reached only when the operator is present; a DICT without it passes, Type 2 being the
    // format's default.
    if (entry.op == kCharstringTypeOp && (!entry.integers || entry.ints != std::vector<int32_t>{kType2Charstrings}))
      return false;
  }
  return true;
}

// Null means the DICT lacks the entry; each caller decides whether that is a failure or a default.
const CFFDictEntry* entryOf(const std::vector<CFFDictEntry>& entries, Kind kind) {
  for (const CFFDictEntry& entry : entries)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

bool readIndex(TTBytes* in, std::vector<CFFSubrLocation>* items) {
  CFFSubrIndex index{};
  if (cffIndexRead(in, &index) != 0) return false;
  items->assign(index.items, index.items + index.count);
  std::free(index.items);
  return true;
}

// An INDEX at `offset` from the program's start.
bool readIndexAt(const CFFSource& source, int64_t offset, std::vector<CFFSubrLocation>* items) {
  TTBytes in = ttBytes(source.data, source.size);
  // The range is tested in 64 bits before the cast, so a negative or oversized offset cannot turn
  // into a valid one.
  return offset >= 0 && offset <= source.size && ttSeek(&in, static_cast<uint32_t>(offset)) == 0 &&
         readIndex(&in, items);
}

bool readPrivate(CFFSource* source, const CFFDictEntry& entry) {
  // Widened to 64 bits so that the sum of two large operands cannot overflow in the test below.
  const int64_t size = entry.ints[0], offset = entry.ints[1];
  if (size < 0 || offset < 0 || offset + size > source->size) return false;
  if (!cffDictEntries(source->data + offset, static_cast<uint32_t>(size), &source->privateDict) ||
      !classify(&source->privateDict, privateKinds()))
    return false;
  const CFFDictEntry* subrs = entryOf(source->privateDict, Kind::kSubrs);
  // The Subrs offset counts from the start of the Private DICT: with the DICT at 900 and an
  // operand of 40, the INDEX is at 940. Without the entry `localSubrs` stays empty.
  return !subrs || readIndexAt(*source, offset + subrs->ints[0], &source->localSubrs);
}

bool readCharset(CFFSource* source) {
  const CFFDictEntry* entry = entryOf(source->top, Kind::kCharset);
  const auto glyphs = static_cast<int32_t>(source->charStrings.size());
  uint16_t* charset = nullptr;
  // A missing entry means offset 0, the predefined ISOAdobe charset.
  const int32_t offset = entry ? entry->ints[0] : 0;
  if (offset < 0 || cffCharsetRead(source->data, source->size, offset, glyphs, &charset) != 0) return false;
  // Gives `charset` exactly one string ID per charstring, so a glyph number valid in one is valid
  // in the other. The charstrings must therefore be read first.
  source->charset.assign(charset, charset + glyphs);
  std::free(charset);
  return true;
}

bool readTop(CFFSource* source, TTBytes* in) {
  std::vector<CFFSubrLocation> names, tops;
  // Reading both INDEXes in this order also leaves the cursor at the String INDEX, where
  // cffSourceRead goes on.
  if (!readIndex(in, &names) || !readIndex(in, &tops) || names.size() != 1 || tops.size() != 1) return false;
  source->name = names[0];
  return cffDictEntries(source->data + tops[0].offset, tops[0].length, &source->top) &&
         classify(&source->top, topKinds());
}

}  // namespace

bool cffDictEntries(const uint8_t* bytes, uint32_t length, std::vector<CFFDictEntry>* entries) {
  entries->clear();
  CFFDictEntry entry{};
  for (uint32_t at = 0; at < length;) {
    const uint8_t b = bytes[at];
    // Operands pile up in `entry` until an operator closes it: 8C 0F gives operator 15 with `ints`
    // {1}. Byte 31 is reserved and falls through to the failure below.
    if (b >= kShortInt && b != 31) {
      if (!readOperand(bytes, length, &at, &entry)) return false;
      continue;
    }
    if (b > 21) return false;
    if (b == kEscapeByte && at + 1 >= length) return false;
    // Escaped operators are moved above the one-byte range, so 12 7 becomes 1207 and cannot be
    // confused with 7.
    entry.op = b == kEscapeByte ? kCFFEscapedOp + bytes[at + 1] : b;
    at += b == kEscapeByte ? 2 : 1;
    entries->push_back(std::move(entry));
    // A fresh entry keeps operands and a cleared `integers` flag from leaking into the next
    // operator.
    entry = CFFDictEntry{};
  }
  return entry.operands.empty();
}

bool cffSourceRead(const uint8_t* bytes, uint32_t size, CFFSource* source) {
  *source = CFFSource{};
  source->data = bytes;
  source->size = size;
  // The size test comes first so that the header bytes can be read. Byte 2 is the header's own
  // length, and the Name INDEX starts there even when the header is longer than four bytes.
  if (size < kHeaderSize || bytes[0] != kMajorVersion || bytes[2] < kHeaderSize || bytes[2] > size) return false;
  TTBytes in = ttBytes(bytes, size);
  in.pos = bytes[2];
  if (!readTop(source, &in) || !readIndex(&in, &source->strings) || !readIndex(&in, &source->globalSubrs)) return false;
  const CFFDictEntry* charStrings = entryOf(source->top, Kind::kCharStrings);
  const CFFDictEntry* privateDict = entryOf(source->top, Kind::kPrivate);
  const CFFDictEntry* encoding = entryOf(source->top, Kind::kEncoding);
  // No Encoding entry is accepted too, as the default is predefined encoding 0.
  const bool ownEncoding = encoding && (encoding->ints[0] < 0 || encoding->ints[0] > kLastPredefinedEncoding);
  if (!charStrings || !privateDict || ownEncoding) return false;
  // At least one charstring is required because cffReachOf starts from glyph 0 without checking
  // that it exists.
  if (!readIndexAt(*source, charStrings->ints[0], &source->charStrings) || source->charStrings.empty() ||
      source->charStrings.size() > static_cast<std::size_t>(kCFFMaxGlyphs))
    return false;
  return readPrivate(source, *privateDict) && readCharset(source);
}

bool cffSourceString(const CFFSource& source, int32_t sid, std::string* text) {
  // A view over the vector's own storage: nothing is copied, and there is nothing to free.
  const CFFSubrIndex custom = {const_cast<CFFSubrLocation*>(source.strings.data()),
                               static_cast<int32_t>(source.strings.size()), 0};
  const CFFStrings strings = {source.data, &custom};
  return cffSidText(&strings, sid, text);
}
