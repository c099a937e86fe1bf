// Writing a CFF subset: header, the one name, a Top DICT whose offsets are
// five-byte numbers (so its size is known before the offsets are), the
// strings the subset names, the subroutines (those no kept glyph calls
// emptied), a format 0 charset, the kept charstrings and the Private DICT
// with its local subroutines right after it.
#include <limits>
#include <map>
#include <string_view>

#include "fonts/cff/cff_subset_internal.h"
#include "fonts/cff/cff_tables_internal.h"

namespace {

constexpr uint8_t kLongInt = 29, kEscapeByte = 12;
constexpr int32_t kCharsetOp = 15, kCharStringsOp = 17, kPrivateOp = 18, kSubrsOp = 19;
constexpr std::size_t kIntAndOp = 6;  // a five-byte number and a one-byte operator
// A subroutine no kept glyph calls: return at once.
constexpr std::string_view kEmptySubr = "\x0b";

void putCard(uint32_t value, int bytes, std::string* out) {
  for (int k = bytes - 1; k >= 0; --k) out->push_back(static_cast<char>(value >> (8 * k) & 0xFF));
}

void putIndex(const std::vector<std::string_view>& items, std::string* out) {
  putCard(static_cast<uint32_t>(items.size()), 2, out);
  if (items.empty()) return;
  uint64_t total = 1;
  for (std::string_view item : items) total += item.size();
  const int offSize = total <= 0xFF ? 1 : total <= 0xFFFF ? 2 : total <= 0xFFFFFF ? 3 : 4;
  putCard(static_cast<uint32_t>(offSize), 1, out);
  uint32_t offset = 1;
  putCard(offset, offSize, out);
  for (std::string_view item : items) putCard(offset += static_cast<uint32_t>(item.size()), offSize, out);
  for (std::string_view item : items) out->append(item);
}

void putInt(int64_t value, std::string* out) {
  out->push_back(static_cast<char>(kLongInt));
  putCard(static_cast<uint32_t>(value), 4, out);
}

void putOp(int32_t op, std::string* out) {
  if (op >= kCFFEscapedOp) out->push_back(static_cast<char>(kEscapeByte));
  out->push_back(static_cast<char>(op >= kCFFEscapedOp ? op - kCFFEscapedOp : op));
}

std::string_view itemOf(const CFFSource& source, const CFFSubrLocation& at) {
  return {reinterpret_cast<const char*>(source.data + at.offset), at.length};
}

// The program's own strings the subset names, numbered anew in the order
// first named; standard strings keep their numbers.
class Strings {
 public:
  explicit Strings(const CFFSource& source) : source_(source) {}

  bool renumber(int32_t sid, int32_t* out) {
    if (sid < kCFFStandardStringCount) {
      *out = sid;
      return sid >= 0;
    }
    const auto found = numbers_.find(sid);
    if (found != numbers_.end()) {
      *out = found->second;
      return true;
    }
    const auto custom = static_cast<std::size_t>(sid - kCFFStandardStringCount);
    if (custom >= source_.strings.size()) return false;
    *out = kCFFStandardStringCount + static_cast<int32_t>(kept_.size());
    kept_.push_back(itemOf(source_, source_.strings[custom]));
    numbers_.emplace(sid, *out);
    return true;
  }
  const std::vector<std::string_view>& kept() const { return kept_; }

 private:
  const CFFSource& source_;
  std::map<int32_t, int32_t> numbers_;
  std::vector<std::string_view> kept_;
};

struct Places {
  int64_t charset = 0, charStrings = 0, privateSize = 0, privateAt = 0;
};

// The Top DICT: its entries in their order, string IDs renumbered, then
// the places of the rewritten parts.
bool topDict(const CFFSource& source, Strings* strings, const Places& places, std::string* out) {
  out->clear();
  for (const CFFDictEntry& entry : source.top) {
    if (entry.kind == CFFEntryKind::kString) {
      int32_t sid = 0;
      if (!strings->renumber(entry.ints[0], &sid)) return false;
      putInt(sid, out);
    } else if (entry.kind == CFFEntryKind::kCopy || entry.kind == CFFEntryKind::kEncoding) {
      out->append(entry.operands);
    } else {
      continue;
    }
    putOp(entry.op, out);
  }
  putInt(places.charset, out);
  putOp(kCharsetOp, out);
  putInt(places.charStrings, out);
  putOp(kCharStringsOp, out);
  putInt(places.privateSize, out);
  putInt(places.privateAt, out);
  putOp(kPrivateOp, out);
  return true;
}

// The Private DICT; the local subroutines follow it at once.
std::string privateDict(const CFFSource& source) {
  std::string out;
  for (const CFFDictEntry& entry : source.privateDict) {
    if (entry.kind == CFFEntryKind::kSubrs) continue;
    out += entry.operands;
    putOp(entry.op, &out);
  }
  if (!source.localSubrs.empty()) {
    putInt(static_cast<int64_t>(out.size() + kIntAndOp), &out);
    putOp(kSubrsOp, &out);
  }
  return out;
}

std::string subrIndex(const CFFSource& source, const std::vector<CFFSubrLocation>& subrs, const std::vector<bool>& used,
                      bool known) {
  std::vector<std::string_view> items;
  for (std::size_t k = 0; k < subrs.size(); ++k)
    items.push_back(!known || used[k] ? itemOf(source, subrs[k]) : kEmptySubr);
  std::string out;
  putIndex(items, &out);
  return out;
}

}  // namespace

bool cffSubsetWrite(const CFFSource& source, const CFFReach& reach, std::string* out) {
  Strings strings(source);
  std::string charset(1, '\0');  // format 0: a string ID per glyph after .notdef
  std::vector<std::string_view> glyphs;
  for (std::size_t g = 0; g < source.charStrings.size(); ++g) {
    if (!reach.glyphs[g]) continue;
    glyphs.push_back(itemOf(source, source.charStrings[g]));
    int32_t sid = 0;
    if (g == 0) continue;
    if (!strings.renumber(source.charset[g], &sid)) return false;
    putCard(static_cast<uint32_t>(sid), 2, &charset);
  }
  std::string top;
  if (!topDict(source, &strings, Places{}, &top)) return false;
  std::string head = {1, 0, 4, 4};
  putIndex({itemOf(source, source.name)}, &head);
  std::string topIndex, rest;
  putIndex({top}, &topIndex);
  putIndex(strings.kept(), &rest);
  rest += subrIndex(source, source.globalSubrs, reach.globalSubrs, reach.subrsKnown);
  const std::string privateData = privateDict(source);
  Places places;
  places.charset = static_cast<int64_t>(head.size() + topIndex.size() + rest.size());
  rest += charset;
  places.charStrings = places.charset + static_cast<int64_t>(charset.size());
  putIndex(glyphs, &rest);
  places.privateAt = static_cast<int64_t>(head.size() + topIndex.size() + rest.size());
  places.privateSize = static_cast<int64_t>(privateData.size());
  rest += privateData;
  if (!source.localSubrs.empty()) rest += subrIndex(source, source.localSubrs, reach.localSubrs, reach.subrsKnown);
  const std::size_t topSize = topIndex.size();
  topDict(source, &strings, places, &top);
  topIndex.clear();
  putIndex({top}, &topIndex);
  if (topIndex.size() != topSize || head.size() + topSize + rest.size() > std::numeric_limits<int32_t>::max())
    return false;
  *out = head + topIndex + rest;
  return true;
}
