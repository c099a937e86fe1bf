#pragma once
// Hand-made CFF programs for tests: INDEXes, DICT operands, Type 2
// charstrings written from text, and one font assembled with correct
// offsets (every offset in its Top DICT a five-byte number, so the DICT's
// size is known before the offsets are).
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace folvo::test {

// An INDEX of `items` with offsets of `offSize` bytes.
inline std::string cffIndex(const std::vector<std::string>& items, int offSize = 2) {
  if (items.empty()) return std::string(2, '\0');
  std::string out = {char(items.size() >> 8), char(items.size() & 0xFF), char(offSize)};
  uint32_t offset = 1;
  auto put = [&](uint32_t v) {
    for (int k = offSize - 1; k >= 0; --k) out += char(k >= 4 ? 0 : v >> (8 * k) & 0xFF);
  };
  put(offset);
  for (const std::string& item : items) put(offset += static_cast<uint32_t>(item.size()));
  for (const std::string& item : items) out += item;
  return out;
}

// DICT operands: a five-byte integer, and an operator (escaped from 1200).
inline std::string dictInt(int32_t v) {
  return {char(29), char(v >> 24 & 0xFF), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}
inline std::string dictOp(int op) { return op >= 1200 ? std::string{char(12), char(op - 1200)} : std::string{char(op)}; }

// A Type 2 charstring from text: integers, "f:" fixed numbers (16.16) and
// operator names.
inline std::string type2(const std::string& text) {
  static const std::map<std::string, std::string> ops = {
      {"hstem", "\x01"}, {"vstem", "\x03"}, {"vmoveto", "\x04"}, {"rlineto", "\x05"}, {"hlineto", "\x06"},
      {"vlineto", "\x07"}, {"rrcurveto", "\x08"}, {"callsubr", "\x0a"}, {"return", "\x0b"}, {"endchar", "\x0e"},
      {"hstemhm", "\x12"}, {"hintmask", "\x13"}, {"rmoveto", "\x15"}, {"hmoveto", "\x16"}, {"vstemhm", "\x17"},
      {"rcurveline", "\x18"}, {"rlinecurve", "\x19"}, {"vvcurveto", "\x1a"}, {"hhcurveto", "\x1b"},
      {"callgsubr", "\x1d"}, {"vhcurveto", "\x1e"}, {"hvcurveto", "\x1f"}, {"flex", "\x0c\x23"},
      {"hflex", "\x0c\x22"}, {"mask", "\xff"}, {"add", "\x0c\x0a"}, {"roll", "\x0c\x1e"}, {"index", "\x0c\x1d"},
  };
  std::istringstream words(text);
  std::string word, out;
  while (words >> word) {
    if (auto op = ops.find(word); op != ops.end()) {
      out += op->second;
    } else if (word.rfind("f:", 0) == 0) {
      const auto v = static_cast<int32_t>(std::stod(word.substr(2)) * 65536);
      out += {char(255), char(v >> 24 & 0xFF), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
    } else {
      const int v = std::stoi(word);
      if (v >= -107 && v <= 107) out += char(v + 139);
      else out += {char(28), char(v >> 8 & 0xFF), char(v & 0xFF)};
    }
  }
  return out;
}

// One simple (or CID-keyed) font: its pieces, assembled by build().
struct CFFFont {
  std::vector<std::string> names = {"Test"};
  std::string topExtra;                  // more Top DICT data, before the offsets
  std::vector<std::string> strings;      // custom strings (SID 391 on)
  std::vector<std::string> globalSubrs;
  std::vector<std::string> glyphs = {type2("endchar")};
  std::string charset;                   // the charset's bytes; empty: ISOAdobe (offset 0)
  std::string privateDict = dictInt(0) + dictOp(20) + dictInt(0) + dictOp(21);
  std::vector<std::string> localSubrs;
  bool cid = false;                      // ROS, FDArray of one font dictionary, FDSelect format 0
  std::string fdSelect;                  // CID-keyed: its bytes; empty: format 0, all 0
  int offSize = 2;

  std::string build() const {
    const std::string header = {1, 0, 4, 4};
    const std::string nameIndex = cffIndex(names, offSize);
    const std::string stringIndex = cffIndex(strings, offSize);
    const std::string gsubrIndex = cffIndex(globalSubrs, offSize);
    const std::string charStrings = cffIndex(glyphs, offSize);
    const std::string subrIndex = cffIndex(localSubrs, offSize);
    const std::string privateData = privateDict + (localSubrs.empty() ? "" : dictInt(static_cast<int32_t>(privateDict.size() + 6)) + dictOp(19));
    // Top DICT of fixed size: extra, charset, CharStrings, Private, [ROS, FDArray, FDSelect].
    const std::string ros = dictInt(391) + dictInt(392) + dictInt(0) + dictOp(1230);
    auto topOf = [&](uint32_t charsetAt, uint32_t charStringsAt, uint32_t privateAt, uint32_t fdArrayAt, uint32_t fdSelectAt) {
      std::string top = (cid ? ros : "") + topExtra + dictInt(static_cast<int32_t>(charsetAt)) + dictOp(15) +
                        dictInt(static_cast<int32_t>(charStringsAt)) + dictOp(17);
      if (!cid) top += dictInt(static_cast<int32_t>(privateData.size())) + dictInt(static_cast<int32_t>(privateAt)) + dictOp(18);
      else top += dictInt(static_cast<int32_t>(fdArrayAt)) + dictOp(1236) + dictInt(static_cast<int32_t>(fdSelectAt)) + dictOp(1237);
      return top;
    };
    std::vector<std::string> cidStrings = strings;
    if (cid && cidStrings.size() < 2) cidStrings = {"Adobe", "Identity"};
    const std::string allStrings = cffIndex(cidStrings, offSize);
    const std::string probeTop = cffIndex({topOf(0, 0, 0, 0, 0)}, offSize);
    uint32_t at = static_cast<uint32_t>(header.size() + nameIndex.size() + probeTop.size() + allStrings.size() + gsubrIndex.size());
    const uint32_t charsetAt = charset.empty() ? 0 : at;
    at += static_cast<uint32_t>(charset.size());
    const uint32_t charStringsAt = at;
    at += static_cast<uint32_t>(charStrings.size());
    const uint32_t privateAt = at;
    at += static_cast<uint32_t>(privateData.size() + (localSubrs.empty() ? 0 : subrIndex.size()));
    const std::string fdDict = dictInt(static_cast<int32_t>(privateData.size())) + dictInt(static_cast<int32_t>(privateAt)) + dictOp(18);
    const std::string fdArray = cffIndex({fdDict}, offSize);
    const uint32_t fdArrayAt = at;
    at += static_cast<uint32_t>(fdArray.size());
    const uint32_t fdSelectAt = at;
    const std::string select = !fdSelect.empty() ? fdSelect : std::string(1, '\0') + std::string(glyphs.size(), '\0');
    std::string out = header + nameIndex + cffIndex({topOf(charsetAt, charStringsAt, privateAt, fdArrayAt, fdSelectAt)}, offSize) +
                      allStrings + gsubrIndex + charset + charStrings + privateData + (localSubrs.empty() ? "" : subrIndex);
    if (cid) out += fdArray + select;
    return out;
  }
};

}  // namespace folvo::test
