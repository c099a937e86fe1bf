#include "core/parser/scanner.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/text/char_class.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/run_budget.h"

namespace {

// A literal string token is its bytes and two parentheses.
constexpr std::size_t kTokenMaxLength = static_cast<std::size_t>(kStringMaxLength) + 2;

bool isDigitOrDot(char c) { return (c >= '0' && c <= '9') || c == '.'; }

class Scanner {
 public:
  Scanner(FPDoc* doc, FPFeed* feed) : doc_(doc), feed_(feed), fontProgram_(doc->readMode == kReadFontProgram) {}

  // Bytes read from the feed so far, white space and comments included.
  int64_t consumed() const { return consumed_; }

  int scan() {
    doc_->tokenLength = 0;
    if (doc_->token) doc_->token[0] = '\0';
    int c = skipToToken();
    if (c < 0) return 0;
    switch (c) {
      case '(': return literalString();
      case '/': return name();
      case '<': return openAngle();
      case '>': return closeAngle();
      case '{':
        if (doc_->procDepth > 0) ++doc_->procDepth;
        return single(c);
      case '}':
        // A stray '}' must not leave the depth negative: procedures read later
        // would then run their words instead of collecting them.
        if (doc_->procDepth > 0) --doc_->procDepth;
        return single(c);
      case '[': case ']': case ')':
        return single(c);
      default:
        return word(c);
    }
  }

 private:
  // The next byte; in a font program a segment header (0x80 and the five
  // bytes after it) between the text and binary parts is skipped.
  int next() {
    for (;;) {
      int c = get();
      if (c != 0x80 || !fontProgram_) return c;
      for (int i = 0; i < 5; ++i) get();
    }
  }

  // Every byte taken from the feed is work, whatever becomes of it.
  int get() {
    ++consumed_;
    return fpFeedGetc(feed_);
  }

  void unget(int c) {
    if (c >= 0) fpFeedUngetc(feed_, c);
  }

  bool grow() {
    std::size_t capacity = doc_->tokenCapacity ? doc_->tokenCapacity * 2 : kTokenBufferInitialSize;
    if (capacity > kTokenMaxLength + 1) capacity = kTokenMaxLength + 1;
    auto* buffer = static_cast<char*>(trvMalloc(capacity, "Scratch Memory"));
    if (!buffer) return false;
    if (length_) std::memcpy(buffer, doc_->token, length_);
    std::free(doc_->token);
    doc_->token = buffer;
    doc_->tokenCapacity = capacity;
    return true;
  }

  bool put(int c) {
    if (length_ >= kTokenMaxLength) {
      trvSetError(kErrLimitCheck, "Limit check");
      return false;
    }
    if (length_ + 1 >= doc_->tokenCapacity && !grow()) return false;
    doc_->token[length_++] = static_cast<char>(c);
    return true;
  }

  // A byte that may start a segment header: in a font program a run stops
  // before it and the byte loops (through `next`) deal with it.
  bool headerByte(uint8_t c) const { return fontProgram_ && c == 0x80; }

  // Takes the bytes `accept`s (given each byte and the one before it) straight
  // from the feed's window of decoded bytes, kept in the token or dropped:
  // the common runs without a call per byte. Outside a window the byte loops
  // do it all.
  template <typename Accept>
  void takeRun(Accept accept, bool keep) {
    if (feed_->hasPushBack || feed_->atEnd || (keep && length_ + 1 >= kTokenMaxLength)) return;
    const uint8_t* start = feed_->next;
    const uint8_t* end = feed_->end;
    if (!start || start == end) return;
    // A kept run stops short of the token's limit: `put` reports passing it.
    if (keep && static_cast<std::size_t>(end - start) > kTokenMaxLength - length_ - 1)
      end = start + (kTokenMaxLength - length_ - 1);
    char last = length_ ? doc_->token[length_ - 1] : '\0';
    const uint8_t* p = start;
    for (; p != end && accept(*p, last) && !headerByte(*p); ++p) last = static_cast<char>(*p);
    const auto count = static_cast<std::size_t>(p - start);
    if (keep && count) {
      while (length_ + count + 1 > doc_->tokenCapacity)
        if (!grow()) return;
      std::memcpy(doc_->token + length_, start, count);
      length_ += count;
    }
    feed_->next = p;
    consumed_ += static_cast<int64_t>(count);
  }

  bool putText(const char* text) {
    while (*text)
      if (!put(*text++)) return false;
    return true;
  }

  int finish() {
    if (!doc_->token && !grow()) return -1;
    doc_->token[length_] = '\0';
    doc_->tokenLength = length_;
    return 1;
  }

  int single(int c) { return put(c) ? finish() : -1; }

  // White space ends a token and is consumed; a CR takes an LF after it along.
  void consumeLineEnd(int c) {
    if (c != '\r') return;
    int after = get();
    if (after != '\n') unget(after);
  }

  int skipToToken() {
    for (;;) {
      takeRun([](uint8_t c, char) { return c <= 32; }, false);
      int c = next();
      if (c < 0) return -1;
      if (c <= 32) continue;  // white space, and other control bytes are dropped
      if (c != '%') return c;
      do c = next();
      while (c >= 0 && c != '\r' && c != '\n');
    }
  }

  // A byte that continues a word after `last`.
  static bool continuesWord(uint8_t c, char last) {
    return c > 32 && !fpScanIsDelimiter(c) && !(c == '-' && isDigitOrDot(last));
  }

  // A word that ends inside the feed's window taken in one go, as the byte
  // loop would take it (its bytes counted the same): most of a content
  // stream's tokens are numbers and operators. The white space after it is
  // consumed; a delimiter after it stays in the window for the next token
  // rather than being read and pushed back. False, with nothing taken, when
  // the word runs to the window's end, is long, or ends in a CR or another
  // control byte: the byte loop handles those. In a font program the word
  // must end in white space too: readstring, which may come next, reads past
  // a pushed-back delimiter but not past one left in the window.
  bool wholeWord(int first) {
    if (feed_->hasPushBack || feed_->atEnd || !feed_->next) return false;
    const uint8_t* start = feed_->next;
    const uint8_t* end = feed_->end;
    const uint8_t* p = start;
    for (char last = static_cast<char>(first); p != end && continuesWord(*p, last) && !headerByte(*p); ++p)
      last = static_cast<char>(*p);
    if (p == end || headerByte(*p)) return false;
    const auto count = static_cast<std::size_t>(p - start);
    const bool white = *p <= 32;
    if (count + 2 >= kTokenMaxLength || (white && (!fpScanIsWhite(*p) || *p == '\r')) || (fontProgram_ && !white))
      return false;
    while (count + 2 > doc_->tokenCapacity)
      if (!grow()) return false;
    doc_->token[0] = static_cast<char>(first);
    for (std::size_t i = 0; i < count; ++i) doc_->token[i + 1] = static_cast<char>(start[i]);
    length_ = count + 1;
    feed_->next = white ? p + 1 : p;
    consumed_ += static_cast<int64_t>(count) + 1;
    return true;
  }

  int word(int first) {
    if (length_ == 0 && wholeWord(first)) return finish();
    if (!put(first)) return -1;
    for (;;) {
      takeRun(continuesWord, true);
      int c = next();
      if (c < 0) return finish();
      if (fpScanIsWhite(c)) {
        consumeLineEnd(c);
        return finish();
      }
      if (c < 32) continue;
      // '-' after a digit or point starts a new number: "1-2" is 1 and -2.
      if (fpScanIsDelimiter(c) || (c == '-' && isDigitOrDot(doc_->token[length_ - 1]))) {
        unget(c);
        return finish();
      }
      if (!put(c)) return -1;
    }
  }

  int name() {
    if (!put('/')) return -1;
    for (;;) {
      int c = next();
      if (c < 0) return finish();
      if (fpScanIsWhite(c)) {
        consumeLineEnd(c);
        return finish();
      }
      if (fpScanIsDelimiter(c)) {
        unget(c);
        return finish();
      }
      if (c == '#') {
        if (!hexEscape()) return -1;
        continue;
      }
      if (!put(c)) return -1;
    }
  }

  // '#' and two hex digits stand for that byte. Some producers write a '#'
  // that no digits follow ("/Im#"): it stays in the name, as other readers
  // keep it, and the characters after it are read as usual.
  bool hexEscape() {
    int high = get();
    if (high < 0 || !isHexByte(high)) {
      unget(high);
      return put('#');
    }
    int low = get();
    if (low < 0 || !isHexByte(low)) {
      unget(low);
      return put('#') && put(high);
    }
    return put(hexDigitValue(high) * 16 + hexDigitValue(low));
  }

  static bool isHexByte(int c) { return hexDigitValue(c) >= 0; }

  int literalString() {
    if (!put('(')) return -1;
    int depth = 1;
    for (;;) {
      takeRun([](uint8_t c, char) { return c != '\\' && c != '(' && c != ')'; }, true);
      int c = get();
      if (c < 0) return finish();  // unterminated: no closing parenthesis
      if (c == '\\') {
        c = escape();
        if (c == kNoByte) continue;
        if (c < 0) return finish();
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return put(')') ? finish() : -1;
      }
      if (!put(c)) return -1;
    }
  }

  static constexpr int kNoByte = -2;

  // The byte an escape stands for, kNoByte for a line continuation, -1 at the end.
  int escape() {
    int c = get();
    switch (c) {
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'b': return '\b';
      case 'f': return '\f';
      case '\r':
        consumeLineEnd(c);
        return kNoByte;
      case '\n':
        return kNoByte;
      default: break;
    }
    if (c < '0' || c > '7') return c;
    int value = c - '0';
    for (int i = 1; i < 3; ++i) {
      int digit = get();
      if (digit < '0' || digit > '7') {
        unget(digit);
        break;
      }
      value = value * 8 + (digit - '0');
    }
    return value & 0xFF;
  }

  int openAngle() {
    int c = next();
    while (c >= 0 && fpScanIsWhite(c)) c = next();
    if (c == '<') return putText("<<") ? finish() : -1;
    if (c == '>') return putText("<>") ? finish() : -1;
    if (!put('<')) return -1;
    for (; c >= 0; c = next()) {
      if (c == '>') return put('>') ? finish() : -1;
      if (c <= 32) continue;
      if (!put(c)) return -1;
      takeRun([](uint8_t b, char) { return b > 32 && b != '>'; }, true);
    }
    trvSetError(kErrSyntax, "Unterminated hex string <...>");
    return -1;
  }

  int closeAngle() {
    int c = next();
    if (c == '>') return putText(">>") ? finish() : -1;
    unget(c);
    return word('>');
  }

  FPDoc* doc_;
  FPFeed* feed_;
  bool fontProgram_;
  std::size_t length_ = 0;
  int64_t consumed_ = 0;
};

}  // namespace

int fpScanToken(FPDoc* doc, FPFeed* feed) {
  Scanner scanner(doc, feed);
  int result = scanner.scan();
  fpRunAddWork(doc, scanner.consumed());
  return result;
}
