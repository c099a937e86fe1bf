/*
 * Trims a Type 1 program by editing its decrypted private part as text and encrypting it again.
 * fpType1Subset decrypts the part, readCharStrings records byte offsets for the glyph count and
 * the entries, and seacGlyphs widens the wanted names with the components of accented glyphs. The
 * new part is spliced from slices of the decrypted text, so charstrings are copied still
 * encrypted. Entries hold views into that text, which must outlive them. FreeType has to open the
 * result before the caller's output is written.
 */
#include "doc/write/font_subset_type1_internal.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fonts/encoding/encoding.h"
#include "fonts/sfnt/ft_glue.h"

namespace {

// The keys of the encryption of a program's private part and of each
// charstring, and the two constants of the cipher.
constexpr uint16_t kEexecKey = 55665, kCharStringKey = 4330;
// The 32-bit unsigned type keeps the cipher's product from overflowing a signed int: the largest,
// (255 + 65535) * 52845 = 3476672550, is past 2^31 but fits below 2^32. The cast back to 16 bits
// then reduces the state.
constexpr uint32_t kCipherMultiplier = 52845, kCipherIncrement = 22719;
constexpr int kDefaultLenIV = 4;
// Charstring bytes: numbers from 32 up; 12 escapes a second operator byte,
// 6 of which is seac (asb adx ady bchar achar).
constexpr uint8_t kEscape = 12, kSeac = 6, kFirstNumber = 32;
constexpr std::size_t kMaxOperands = 48;
// No program has more glyphs than a CID can number.
constexpr std::size_t kMaxEntries = 65536;

std::string decrypt(std::string_view cipher, uint16_t key) {
  std::string plain(cipher.size(), '\0');
  uint16_t r = key;
  for (std::size_t k = 0; k < cipher.size(); ++k) {
    const auto c = static_cast<uint8_t>(cipher[k]);
    plain[k] = static_cast<char>(c ^ (r >> 8));
    r = static_cast<uint16_t>((c + r) * kCipherMultiplier + kCipherIncrement);
  }
  return plain;
}

// The state advances on the cipher byte both here and in decrypt, which makes the two exact
// inverses for the same key. A changed byte alters the state for what follows it, so an edited
// part has to be encrypted again through to its end.
std::string encrypt(std::string_view plain, uint16_t key) {
  std::string cipher(plain.size(), '\0');
  uint16_t r = key;
  for (std::size_t k = 0; k < plain.size(); ++k) {
    const auto c = static_cast<uint8_t>(static_cast<uint8_t>(plain[k]) ^ (r >> 8));
    cipher[k] = static_cast<char>(c);
    r = static_cast<uint16_t>((c + r) * kCipherMultiplier + kCipherIncrement);
  }
  return cipher;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A reading position in the decrypted private part.
struct Reader {
  std::string_view text;
  std::size_t at = 0;

  void skipBlanks() {
    while (at < text.size() && isBlank(text[at])) ++at;
  }
  std::string_view token() {
    skipBlanks();
    const std::size_t start = at;
    while (at < text.size() && !isBlank(text[at])) ++at;
    return text.substr(start, at - start);
  }
  // The whole token must be a decimal number: "12x" and an empty token give false. The token is
  // used up either way, and `*value` may hold 12 after the first, so the result must be checked
  // before the value is used.
  bool number(long* value) {
    const std::string_view digits = token();
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), *value);
    return error == std::errc() && end == digits.data() + digits.size();
  }
};

// One glyph of the CharStrings dictionary: its text from "/name" through
// its closing token, and its encrypted charstring.
struct Entry {
  std::string_view name;
  std::size_t start, end;
  std::string_view charString;
};

struct CharStrings {
  std::size_t countStart = 0, countEnd = 0;  // the dictionary's size
  std::size_t first = 0;                     // where the entries start
  std::size_t last = 0;                      // where "end" closes them
  std::vector<Entry> entries;
};

// Expects `in` to stand at a slash. With "/A 5 RD ", five bytes and " ND", counted from the slash,
// the charstring is bytes 8 to 12 and `end` is 16. The binary is passed over by its length,
// because it may itself hold blanks or slashes.
bool readEntry(Reader* in, Entry* entry) {
  entry->start = in->at;
  entry->name = in->token().substr(1);
  long length = 0;
  if (entry->name.empty() || !in->number(&length) || length < 0 || in->token().empty()) return false;
  ++in->at;  // the one blank before the binary charstring
  // The position is tested first: stepping over the blank can leave it one past the text, where
  // the subtraction would wrap around.
  if (in->at > in->text.size() || static_cast<std::size_t>(length) > in->text.size() - in->at) return false;
  entry->charString = in->text.substr(in->at, static_cast<std::size_t>(length));
  in->at += static_cast<std::size_t>(length);
  const std::string_view closing = in->token();
  if (closing.empty()) return false;
  if (closing == "noaccess") in->token();  // "noaccess def" spelt out
  entry->end = in->at;
  return true;
}

bool readCharStrings(std::string_view plain, CharStrings* out) {
  Reader in{plain, plain.find("/CharStrings")};
  if (in.at == std::string_view::npos) return false;
  in.at += std::string_view("/CharStrings").size();
  in.skipBlanks();
  // Blanks are skipped before this is noted, so the range covers the digits alone and the spacing
  // around them survives the splice.
  out->countStart = in.at;
  long count = 0;
  if (!in.number(&count)) return false;
  out->countEnd = in.at;
  const std::size_t begin = plain.find("begin", in.at);
  if (begin == std::string_view::npos) return false;
  in.at = out->first = begin + std::string_view("begin").size();
  // The closing "end" must be met before kMaxEntries entries have been gathered, or the dictionary
  // is refused.
  while (out->entries.size() < kMaxEntries) {
    in.skipBlanks();
    if (in.at >= plain.size()) return false;
    if (plain[in.at] != '/') {
      out->last = in.at;
      return plain.compare(in.at, 3, "end") == 0;
    }
    Entry entry{};
    if (!readEntry(&in, &entry)) return false;
    out->entries.push_back(entry);
  }
  return false;
}

// The program's lenIV: the random bytes before each charstring's own.
int lenIV(std::string_view plain) {
  Reader in{plain, plain.find("/lenIV")};
  long value = kDefaultLenIV;
  if (in.at == std::string_view::npos) return kDefaultLenIV;
  in.at += std::string_view("/lenIV").size();
  // -1 means the charstrings are not encrypted, while 0 means encrypted with no leading bytes. A
  // malformed or out-of-range value falls back to 4.
  return in.number(&value) && value >= -1 && value < 256 ? static_cast<int>(value) : kDefaultLenIV;
}

// The StandardEncoding names of the base and accent glyphs that the
// charstring's seac builds its character from.
void seacGlyphs(std::string_view charString, int skip, std::set<std::string>* names) {
  const std::string plain = skip < 0 ? std::string(charString) : decrypt(charString, kCharStringKey);
  std::vector<long> operands;
  for (std::size_t k = skip < 0 ? 0 : static_cast<std::size_t>(skip); k < plain.size(); ++k) {
    const auto b = static_cast<uint8_t>(plain[k]);
    long value = 0;
    if (b >= kFirstNumber) {
      if (b <= 246) {
        value = b - 139;
      } else if (b <= 254) {
        if (++k >= plain.size()) return;
        const long next = static_cast<uint8_t>(plain[k]);
        // Two-byte numbers cover 108 to 1131 and their negatives. Bytes 247 and 86 give 0 + 86 +
        // 108 = 194, the StandardEncoding code of acute; the single byte 204 gives 65, the code of
        // A.
        value = b <= 250 ? (b - 247) * 256 + next + 108 : -(b - 251) * 256 - next - 108;
      } else {
        if (k + 4 >= plain.size()) return;
        value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(plain[k + 1])) << 24 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(plain[k + 2])) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(plain[k + 3])) << 8 |
                                     static_cast<uint8_t>(plain[k + 4]));
        k += 4;
      }
      if (operands.size() < kMaxOperands) operands.push_back(value);
      continue;
    }
    // The increment inside the condition uses up the second operator byte even when it is not
    // seac, so that it is not read as an operator of its own. The last two operands are the base
    // and accent codes.
    if (b == kEscape && k + 1 < plain.size() && static_cast<uint8_t>(plain[++k]) == kSeac && operands.size() >= 5) {
      for (long code : {operands[operands.size() - 2], operands[operands.size() - 1]})
        if (const char* name = code >= 0 && code < 256 ? fpEncodingGlyphName(static_cast<int>(code), kEncodingStandard) : nullptr)
          names->insert(name);
    }
    // An operator ends its operands; without this, numbers left from an earlier operator could
    // pass for seac's five.
    operands.clear();
  }
}

// FreeType reads the subset as a Type 1 program and finds each kept glyph.
bool subsetReads(const Type1Parts& subset, const std::vector<std::string>& names) {
  const std::string program = subset.clear + subset.encrypted + subset.trailer;
  FT_Face face = nullptr;
  FT_Library library = fpFTLibrary();
  // FreeType does not copy a memory face's bytes, so `program` has to stay alive until
  // FT_Done_Face.
  if (!library || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()),
                                     static_cast<FT_Long>(program.size()), 0, &face) != 0)
    return false;
  bool found = true;
  // FT_Get_Name_Index returns 0 for a missing name, which is also the index of .notdef, hence its
  // exemption.
  for (const std::string& name : names)
    found = found && (name == ".notdef" || FT_Get_Name_Index(face, const_cast<FT_String*>(name.c_str())) != 0);
  FT_Done_Face(face);
  return found;
}

}  // namespace

bool fpType1Subset(const Type1Parts& whole, const std::set<std::string>& keep, Type1Parts* subset) {
  const std::string plain = decrypt(whole.encrypted, kEexecKey);
  CharStrings charStrings;
  if (!readCharStrings(plain, &charStrings)) return false;
  std::set<std::string> wanted = keep;
  wanted.insert(".notdef");
  const int skip = lenIV(plain);
  // This pass finishes before any entry is copied, so a component that lies ahead of its accented
  // glyph in the dictionary is still kept.
  for (const Entry& entry : charStrings.entries)
    if (wanted.count(std::string(entry.name))) seacGlyphs(entry.charString, skip, &wanted);
  std::string kept;
  std::vector<std::string> keptNames;
  for (const Entry& entry : charStrings.entries) {
    if (!wanted.count(std::string(entry.name))) continue;
    kept += "\n";
    kept.append(plain, entry.start, entry.end - entry.start);
    keptNames.emplace_back(entry.name);
  }
  // The count is rewritten to match the kept entries: "/CharStrings 229 dict dup begin" with three
  // kept becomes "/CharStrings 3 dict dup begin". Text before the count and from "end" onwards is
  // carried over unchanged.
  const std::string rebuilt = plain.substr(0, charStrings.countStart) + std::to_string(keptNames.size()) +
                              plain.substr(charStrings.countEnd, charStrings.first - charStrings.countEnd) + kept +
                              "\n" + plain.substr(charStrings.last);
  Type1Parts made = {whole.clear, encrypt(rebuilt, kEexecKey), whole.trailer};
  // The check covers names found in the program; a name in `keep` that the program lacks is passed
  // over without failing.
  if (!subsetReads(made, keptNames)) return false;
  *subset = std::move(made);
  return true;
}
