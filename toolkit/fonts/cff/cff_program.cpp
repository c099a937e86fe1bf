// The parsed CFF program record.
#include "fonts/cff/cff_program.h"

#include <cmath>
#include <cstdlib>

#include "core/base/error_status.h"

// Turns the operand of a callsubr or callgsubr into a place in the program's bytes, and frees the
// blocks a parsed program owns. The bias depends only on the subroutine count, so it is stored
// with the INDEX and cffSubrLoad merely adds it.
int32_t cffSubrBias(int32_t count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

int32_t cffSubrLoad(const CFFProgram* cff, const CFFSubrIndex* local, bool global, float value, const uint8_t** bytes,
                    int32_t* length) {
  const CFFSubrIndex* index = global ? (cff ? &cff->globalSubrs : nullptr) : local;
  // Tested before the cast below, because converting a NaN or a value beyond int32_t is undefined.
  if (!index || !std::isfinite(value) || std::fabs(value) > 1e6f) {
    trvSetError(kErrOutOfRange, "Charstring subroutine missing");
    return -1;
  }
  // With 100 subroutines the bias is 107: operand -107 names number 0, -8 names 99, and -7 gives
  // 100 and is refused.
  const int32_t number = static_cast<int32_t>(value) + index->bias;
  if (number < 0 || number >= index->count) {
    trvSetError(kErrOutOfRange, "Charstring subroutine %d missing", number);
    return -1;
  }
  const CFFSubrLocation& at = index->items[number];
  *bytes = cff->data + at.offset;
  *length = static_cast<int32_t>(at.length);
  return number;
}

void cffProgramFree(CFFProgram* program) {
  if (!program) return;
  std::free(program->charStrings.items);
  std::free(program->globalSubrs.items);
  std::free(program->localSubrs.items);
  std::free(program->strings.items);
  std::free(program->charset);
  std::free(program->fdSelect);
  // The entries' own subroutine blocks must go before the array that holds them.
  for (int32_t k = 0; program->fdArray && k < program->fdCount; ++k) std::free(program->fdArray[k].localSubrs.items);
  std::free(program->fdArray);
  std::free(program);
}
