// Each entry is matched against the window first, without touching
// anything; only a whole match is then run. Running one does what the
// interpreter would do with its tokens, in the same order as far as anyone
// can tell: the same bytes read, the same string made in the same chain,
// the same value stored, and every step, byte and lookup of the budget paid
// at the point where the interpreter pays it, so that a program that runs
// out of work or memory fails with the same error.
#include "fonts/type1/program_entries.h"

#include <cstring>
#include <initializer_list>

#include "core/filters/feed.h"
#include "core/filters/stream_record.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/base/error_status.h"
#include "core/parser/dict_stack.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"
#include "core/parser/run_budget.h"
#include "core/parser/scanner.h"
#include "core/parser/value_keep.h"
#include "core/text/pdf_string.h"
#include "core/text/text_utils.h"
#include "fonts/type1/type1_operators.h"

namespace {

// Longer words and names are left to the interpreter.
constexpr int kTokenLimit = 64;
// The no-op words (noaccess, readonly) a storing procedure may start with.
constexpr int kNoOpLimit = 3;
// Room an entry takes above the tops of the stacks as it runs: the array
// and its copy, the index, the length or string and the file on the operand
// stack; a procedure and its element on the execution stack.
constexpr int kOperandRoom = 4;
constexpr int kExecRoom = 2;
// Steps of the reading procedure: each of its five operators is one to
// push and one to run, and one more finds it finished.
constexpr int kReadSteps = 11;
// More than the steps of any entry.
constexpr int64_t kEntryStepsAbove = 64;

constexpr FPOpHandler kReadProcedure[] = {fpfString, fpfCurrentfile, fpfExch, fpfReadstring, fpfPop};

// Bytes by what they may be in a token: printable ASCII other than the
// delimiters stays in a word, and in a name unless it is '#' (an escape).
// Anything else (a segment header's byte, a control byte) is left to the
// scanner.
enum ByteClass : uint8_t { kOther = 0, kWordOnly = 1, kWordOrName = 3 };
struct ByteClasses {
  uint8_t of[256];
  constexpr ByteClasses() : of() {
    for (int c = 33; c < 127; ++c)
      if (!fpScanIsDelimiter(c)) of[c] = c == '#' ? kWordOnly : kWordOrName;
  }
};
constexpr ByteClasses kByteClasses;

// The bytes of the window not yet read.
struct Window {
  const uint8_t* at;
  const uint8_t* end;
};

// A word or literal name as the scanner takes it: its text in the window (a
// name's without the slash), and the bytes it reads, the white space before
// it and the end after it included.
struct Token {
  const char* text;
  int length;
  int64_t bytes;
  bool is(const char* word) const {
    return static_cast<std::size_t>(length) == std::strlen(word) && std::memcmp(text, word, length) == 0;
  }
};

// A word the interpreter looks up for a procedure: the procedure and the
// dictionaries its lookup searches.
struct Definition {
  FPArray* procedure;
  int searched;
};

// What the last reading and storing words named, kept through one run of
// entries: only the entries themselves change anything meanwhile, and a
// definition of one of these names, or a put into one of their procedures,
// drops the entry (the names are then looked up again).
struct KnownWord {
  char text[kTokenLimit + 1];
  int length = -1;
  Definition definition;
};

struct Known {
  KnownWord read, store;
};

struct Entry {
  bool subroutine;  // dup i n RD ... NP; else /name n RD ... ND
  int64_t firstBytes, indexBytes, lengthBytes, readBytes, storeBytes;
  int32_t index;
  int32_t length;
  FPName* name;
  Definition read, store;
  int noOps;  // before the store procedure's put or def
};

bool isDigitOrDot(uint8_t c) { return (c >= '0' && c <= '9') || c == '.'; }

// The bytes that end a token and go with it: one white byte, a CR only with
// the LF after it. 0 for anything else: the scanner would push back the
// byte after a lone CR, and read on through a delimiter or a control byte.
int tokenEnd(const uint8_t* p, const uint8_t* end) {
  if (p == end) return 0;
  if (*p == '\r') return p + 1 != end && p[1] == '\n' ? 2 : 0;
  return fpScanIsWhite(*p) ? 1 : 0;
}

// Takes the next token of the window when it is a word (`name` false) or a
// literal name, read as the scanner reads it. False, with the window as it
// was, for anything else or a token not ended within the window.
bool takeToken(Window* window, bool name, Token* token) {
  const uint8_t* p = window->at;
  while (p != window->end && *p <= 32) ++p;
  if (name) {
    if (p == window->end || *p != '/') return false;
    ++p;
  }
  const uint8_t* start = p;
  const uint8_t* limit = window->end - start > kTokenLimit ? start + kTokenLimit : window->end;
  const uint8_t mask = name ? kWordOrName - kWordOnly : kWordOnly;
  for (; p != limit && (kByteClasses.of[*p] & mask); ++p) {
    // In a word, '-' after a digit or point starts another number.
    if (!name && *p == '-' && p != start && isDigitOrDot(p[-1])) break;
  }
  const int end = tokenEnd(p, window->end);
  if (p == start || end == 0) return false;
  token->text = reinterpret_cast<const char*>(start);
  token->length = static_cast<int>(p - start);
  token->bytes = p + end - window->at;
  window->at = p + end;
  return true;
}

// A word of 1 to 9 digits: the integer it reads as.
bool takeCount(Window* window, int32_t* value, int64_t* bytes) {
  Token token;
  if (!takeToken(window, false, &token) || token.length > 9) return false;
  int32_t number = 0;
  for (int i = 0; i < token.length; ++i) {
    if (token.text[i] < '0' || token.text[i] > '9') return false;
    number = number * 10 + (token.text[i] - '0');
  }
  *value = number;
  *bytes = token.bytes;
  return true;
}

bool runsOperator(const FPObj& element, FPOpHandler handler) {
  return element.type == kObjOperator && element.v.op == handler;
}

// The procedure the interpreter runs for `word`, and what finding it
// searches: null for a number, an operator, or a word defined otherwise.
Definition lookUp(FPDoc* doc, const char* word) {
  Definition definition = {};
  if (numberTextKind(word) != kNotNumber) return definition;
  FPOpHandler handler = fpOperatorFind(word);
  if (handler && fpOperatorAllowedInMode(doc, handler)) return definition;
  const FPObj* value = fpDictStackLocate(doc, fpNameFind(word), &definition.searched);
  if (value && value->type == kObjProc) definition.procedure = value->v.array;
  return definition;
}

// What `token` names, from `known` when it is the word looked up last.
Definition definitionOf(FPDoc* doc, const Token& token, KnownWord* known) {
  if (token.length != known->length || std::memcmp(token.text, known->text, token.length) != 0) {
    std::memcpy(known->text, token.text, token.length);
    known->text[token.length] = '\0';
    known->length = token.length;
    known->definition = lookUp(doc, known->text);
  }
  return known->definition;
}

bool isReadProcedure(const FPArray* procedure) {
  if (!procedure || procedure->count != 5) return false;
  for (int i = 0; i < 5; ++i)
    if (!runsOperator(procedure->elements[i], kReadProcedure[i])) return false;
  return true;
}

// The no-op words of a store procedure whose last operator is `last`, or -1
// for another procedure.
int storeNoOps(const FPArray* procedure, FPOpHandler last) {
  if (!procedure || procedure->count < 1 || procedure->count > kNoOpLimit + 1) return -1;
  const int noOps = procedure->count - 1;
  for (int i = 0; i < noOps; ++i)
    if (!runsOperator(procedure->elements[i], fpNoOp)) return -1;
  return runsOperator(procedure->elements[noOps], last) ? noOps : -1;
}

bool takeReadWord(FPDoc* doc, Window* window, Known* known, Entry* entry) {
  Token token;
  if (!takeToken(window, false, &token)) return false;
  entry->read = definitionOf(doc, token, &known->read);
  entry->readBytes = token.bytes;
  return isReadProcedure(entry->read.procedure);
}

// The word after the bytes: a procedure of no-op words and then put or def.
bool takeStoreWord(FPDoc* doc, Window* window, Known* known, Entry* entry) {
  Token token;
  if (!takeToken(window, false, &token)) return false;
  entry->store = definitionOf(doc, token, &known->store);
  entry->storeBytes = token.bytes;
  entry->noOps = storeNoOps(entry->store.procedure, entry->subroutine ? fpfPut : fpfDef);
  return entry->noOps >= 0;
}

// `dup i n`, with an array on top of the operand stack that has an element
// i and is neither known procedure.
bool takeSubroutineHead(FPDoc* doc, Window* window, const Known& known, Entry* entry) {
  Token dup;
  if (!takeToken(window, false, &dup) || !dup.is("dup")) return false;
  entry->firstBytes = dup.bytes;
  if (!takeCount(window, &entry->index, &entry->indexBytes)) return false;
  if (fpOpStackCount(doc) < 1 || doc->opTop + kOperandRoom >= kOpStackSize) return false;
  const FPObj& top = doc->opStack[doc->opTop];
  return top.type == kObjArray && entry->index < top.v.array->count &&
         top.v.array != known.read.definition.procedure && top.v.array != known.store.definition.procedure;
}

// `/name`, with a current dictionary to define it in.
bool takeCharStringHead(FPDoc* doc, Window* window, Entry* entry) {
  Token name;
  if (!takeToken(window, true, &name)) return false;
  entry->firstBytes = name.bytes;
  if (doc->dictTop <= doc->dictFloor || doc->opTop + kOperandRoom >= kOpStackSize) return false;
  // The interpreter makes the name as it reads it.
  char text[kTokenLimit + 1];
  std::memcpy(text, name.text, name.length);
  text[name.length] = '\0';
  entry->name = fpNameIntern(text);
  return entry->name != nullptr;
}

// Matches the whole entry at the start of the window, touching nothing.
bool matchEntry(FPDoc* doc, Window window, Known* known, Entry* entry) {
  const uint8_t* first = window.at;
  while (first != window.end && *first <= 32) ++first;
  if (first == window.end) return false;
  entry->subroutine = *first != '/';
  if (entry->subroutine ? !takeSubroutineHead(doc, &window, *known, entry) : !takeCharStringHead(doc, &window, entry))
    return false;
  if (!takeCount(&window, &entry->length, &entry->lengthBytes) || entry->length > kOperatorSizeLimit) return false;
  if (!takeReadWord(doc, &window, known, entry)) return false;
  if (window.end - window.at < entry->length) return false;
  window.at += entry->length;
  return takeStoreWord(doc, &window, known, entry) && doc->execTop + kExecRoom < kExecStackSize;
}

// The budget of one entry's run. While the work left covers the whole entry
// no step can fail for work: then only the first step after memory was
// made (the string, the stored entry) is taken as a step, for its look at
// the memory, and the rest of the work is paid in one sum at the end.
// Otherwise every step and charge is paid as the interpreter pays it.
class EntryMeter {
 public:
  EntryMeter(FPDoc* doc, const Entry& entry) : doc_(doc) {
    const int64_t work = entry.firstBytes + entry.indexBytes + entry.lengthBytes + entry.readBytes + entry.storeBytes +
                         entry.read.searched + entry.store.searched + 2 * int64_t{entry.length} + kEntryStepsAbove;
    covered_ = doc->runBudget && doc->runBudget->workLeft > work;
  }
  ~EntryMeter() {
    if (owed_) fpRunAddWork(doc_, owed_);
  }
  int steps(int count) {
    if (!covered_) return fpRunSteps(doc_, count);
    if (count > 0 && memoryMade_) {
      memoryMade_ = false;
      --count;
      if (int rc = fpRunStep(doc_)) return rc;
    }
    owed_ += count;
    return 0;
  }
  void add(int64_t units) {
    if (covered_)
      owed_ += units;
    else
      fpRunAddWork(doc_, units);
  }
  int charge(int64_t units) {
    if (!covered_) return fpRunCharge(doc_, units);
    owed_ += units;
    return 0;
  }
  void madeMemory() { memoryMade_ = true; }

 private:
  FPDoc* doc_;
  bool covered_ = false;
  // Nothing was made since the step that read the file last looked.
  bool memoryMade_ = false;
  int64_t owed_ = 0;
};

// A token the interpreter reads: its bytes taken and paid for.
void readToken(EntryMeter* meter, FPFeed* feed, int64_t bytes) {
  feed->next += bytes;
  meter->add(bytes);
}

// The reading procedure run: `string` makes the string, `readstring`
// fills it from the file. The bytes go into it as it is made, in one copy.
int runRead(FPDoc* doc, EntryMeter* meter, FPFeed* feed, const Entry& entry, FPObj* string) {
  if (int rc = meter->steps(2)) return rc;
  if (int rc = meter->charge(entry.length)) return rc;
  FPSTRING* bytes = fpStringCreate(doc->currentChain, feed->next, static_cast<uint32_t>(entry.length));
  if (!bytes) return trvGetError();
  meter->madeMemory();
  string->type = kObjString;
  string->v.string = bytes;
  if (int rc = meter->steps(6)) return rc;
  if (int rc = meter->charge(entry.length)) return rc;
  feed->next += entry.length;
  entry.read.procedure->cursor = entry.read.procedure->count;
  return meter->steps(kReadSteps - 8);
}

// The store procedure run on `string`: its no-op words, then the put into
// the array or the def into the current dictionary.
int runStore(FPDoc* doc, EntryMeter* meter, const Entry& entry, const FPObj& string) {
  if (int rc = meter->steps(2 * entry.noOps + 2)) return rc;
  int rc = 0;
  if (entry.subroutine) {
    FPArray* array = doc->opStack[doc->opTop].v.array;
    rc = fpObjKeep(doc, &string, &array->elements[entry.index]);
  } else {
    rc = fpDictPutKept(doc, fpDictStackPeek(doc, 0), entry.name, &string);
  }
  if (rc != 0) return rc;
  meter->madeMemory();
  entry.store.procedure->cursor = entry.store.procedure->count;
  return meter->steps(1);
}

// Runs a matched entry as the interpreter would: from the read of its first
// token (its step paid) to the step that finds the store procedure done,
// and the step of the next read of the file.
int runEntry(FPDoc* doc, FPFeed* feed, const Entry& entry) {
  EntryMeter meter(doc, entry);
  readToken(&meter, feed, entry.firstBytes);
  // dup runs, then the file is read again; a name is pushed as it is read.
  if (int rc = meter.steps(entry.subroutine ? 2 : 1)) return rc;
  if (entry.subroutine) {
    readToken(&meter, feed, entry.indexBytes);
    if (int rc = meter.steps(1)) return rc;
  }
  readToken(&meter, feed, entry.lengthBytes);
  if (int rc = meter.steps(1)) return rc;
  readToken(&meter, feed, entry.readBytes);
  meter.add(entry.read.searched);
  FPObj string = {};
  if (int rc = runRead(doc, &meter, feed, entry, &string)) return rc;
  // The file is read again for the store word.
  if (int rc = meter.steps(1)) return rc;
  readToken(&meter, feed, entry.storeBytes);
  meter.add(entry.store.searched);
  if (int rc = runStore(doc, &meter, entry, string)) return rc;
  return meter.steps(1);
}

// An entry that defined one of the known words' names: they are looked up again.
void forgetDefined(const Entry& entry, Known* known) {
  if (entry.subroutine) return;
  for (KnownWord* word : {&known->read, &known->store})
    if (word->length >= 0 && std::strcmp(word->text, entry.name->text) == 0) word->length = -1;
}

}  // namespace

int fpType1ReadEntries(FPDoc* doc, FPStream* file) {
  FPFeed* feed = file->topFeed;
  Known known;
  for (;;) {
    if (!feed || feed->hasPushBack || feed->atEnd || !feed->next) return 0;
    Entry entry = {};
    if (!matchEntry(doc, Window{feed->next, feed->end}, &known, &entry)) return 0;
    if (int rc = runEntry(doc, feed, entry)) return rc;
    forgetDefined(entry, &known);
  }
}
