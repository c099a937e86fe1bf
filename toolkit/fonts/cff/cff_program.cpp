// The parsed CFF program record.
#include "fonts/cff/cff_program.h"

#include <cstdlib>

int32_t cffSubrBias(int32_t count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

void cffProgramFree(CFFProgram* program) {
  if (!program) return;
  std::free(program->charStrings.items);
  std::free(program->globalSubrs.items);
  std::free(program->localSubrs.items);
  std::free(program->strings.items);
  std::free(program->charset);
  std::free(program->fdSelect);
  for (int32_t k = 0; program->fdArray && k < program->fdCount; ++k) std::free(program->fdArray[k].localSubrs.items);
  std::free(program->fdArray);
  std::free(program);
}
