#pragma once
// A Type 1 program read with the interpreter's entry reader and without it:
// everything the read leaves behind, for tests that compare the two.
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/filters/stream_record.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/parser/interp.h"
#include "core/parser/operator_table.h"
#include "core/parser/run_budget.h"
#include "fonts/type1/program_entries.h"
#include "fonts/type1/type1_program.h"

namespace folvo::test {

// What a read of a program gave: its result and error text, the work and
// main-chain memory it took, the font it defined last written out whole, and
// how often the entry reader took bytes.
struct ProgramReadOutcome {
  int rc = 0;
  std::string message;
  int64_t work = 0;
  std::size_t memory = 0;
  std::string font;
  int readerTook = 0;
  bool operator==(const ProgramReadOutcome& other) const {
    return rc == other.rc && message == other.message && work == other.work && memory == other.memory &&
           font == other.font;
  }
};

inline std::ostream& operator<<(std::ostream& out, const ProgramReadOutcome& outcome) {
  return out << "rc " << outcome.rc << " '" << outcome.message << "' work " << outcome.work << " memory "
             << outcome.memory << " font " << outcome.font.size() << " bytes: " << outcome.font.substr(0, 300);
}

// Every value under `object` as text: dictionaries by key, strings in hex.
inline void writeProgramValue(const FPObj& object, int depth, std::string* out) {
  if (depth > 12) {
    *out += "...";
    return;
  }
  char number[32];
  switch (object.type) {
    case kObjDict: {
      std::pair<std::string*, int> state(out, depth);
      *out += "<<";
      fpDictForEach(
          object.v.dict,
          [](const char* key, FPObj* value, void* user) {
            auto* state = static_cast<std::pair<std::string*, int>*>(user);
            *state->first += " /" + std::string(key) + " ";
            writeProgramValue(*value, state->second + 1, state->first);
            return 0;
          },
          &state);
      *out += " >>";
      return;
    }
    case kObjArray:
    case kObjProc:
      *out += object.type == kObjProc ? "{" : "[";
      for (int32_t i = 0; i < object.v.array->count; ++i) {
        *out += " ";
        writeProgramValue(object.v.array->elements[i], depth + 1, out);
      }
      *out += object.type == kObjProc ? " }" : " ]";
      return;
    case kObjString:
      *out += "<";
      for (uint32_t i = 0; i < object.v.string->length; ++i) {
        std::snprintf(number, sizeof number, "%02x", object.v.string->bytes[i]);
        *out += number;
      }
      *out += ">";
      return;
    case kObjName:
      *out += "/" + std::string(object.v.name->text);
      return;
    case kObjOperator: {
      const char* name = fpOperatorName(object.v.op);
      *out += name ? name : "?";
      return;
    }
    case kObjInt:
      *out += std::to_string(object.v.integer);
      return;
    case kObjReal:
      std::snprintf(number, sizeof number, "%g", static_cast<double>(object.v.real));
      *out += number;
      return;
    case kObjBool:
      *out += object.v.boolean ? "true" : "false";
      return;
    default:
      *out += "type" + std::to_string(object.type);
  }
}

inline int& programReaderTook() {
  static int took = 0;
  return took;
}

// The entry reader, counting the calls in which it took bytes.
inline int countingEntryReader(FPDoc* doc, FPStream* file) {
  const uint8_t* before = file->topFeed ? file->topFeed->next : nullptr;
  int rc = fpType1ReadEntries(doc, file);
  if (file->topFeed && file->topFeed->next != before) ++programReaderTook();
  return rc;
}

// Reads the program of `fontFile` into `doc` with the entry reader or
// without it, under `limits` (within the program's own).
inline ProgramReadOutcome readProgramOutcome(FPDoc* doc, FPStream* fontFile, bool withReader,
                                             const FPRunLimits& limits = kRunLimitsProgram) {
  FPEntryReader saved = fpInterpSetEntryReader(withReader ? countingEntryReader : nullptr);
  programReaderTook() = 0;
  const int64_t work = doc->workDone;
  const std::size_t memory = trvChainUsed(doc->mainChain);
  trvClearError();
  ProgramReadOutcome outcome;
  outcome.rc = fpRunWithBudget(doc, limits, doc->mainChain, [&] { return fpFontParseType1Stream(doc, fontFile); });
  outcome.message = outcome.rc ? trvGetErrorMsg() : "";
  outcome.work = doc->workDone - work;
  outcome.memory = trvChainUsed(doc->mainChain) - memory;
  if (doc->lastFontDict) {
    FPObj font = {};
    font.type = kObjDict;
    font.v.dict = doc->lastFontDict;
    writeProgramValue(font, 0, &outcome.font);
  }
  outcome.readerTook = programReaderTook();
  fpInterpSetEntryReader(saved);
  trvClearError();
  return outcome;
}

}  // namespace folvo::test
