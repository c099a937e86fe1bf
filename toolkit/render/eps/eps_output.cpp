/*
 * Sends text to the output stream and keeps the graphics-state stack in step with the gsave and
 * grestore it writes. A failed write sets a lasting flag that drops later text until epsFlushError
 * reports it. epsStackReset must come first, as entry 0 has to exist.
 */
#include <charconv>
#include <cmath>

#include "core/base/error_status.h"
#include "render/eps/eps_internal.h"

void epsPut(EpsContext* eps, const std::string& text) {
  if (eps->writeFailed || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), eps->out) != text.size()) eps->writeFailed = 1;
}

int epsFlushError(EpsContext* eps) {
  // Buffered bytes may fail only when flushed.
  if (!eps->writeFailed && std::fflush(eps->out) != 0) eps->writeFailed = 1;
  return eps->writeFailed ? trvSetError(kErrWriteFailed, "Write failed: EPS PostScript section") : 0;
}

void epsAppendNumber(std::string* out, double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  out->append(text, result.ec == std::errc{} ? result.ptr : text);
}

void epsStackReset(EpsContext* eps, const EpsGState& initial) {
  eps->stack.assign(1, initial);
  eps->top = 0;
}

EpsGState* epsCurrentState(EpsContext* eps) { return &eps->stack[static_cast<std::size_t>(eps->top)]; }

int epsSave(EpsContext* eps) {
  if (eps->top + 1 >= kEpsStackDepth) return trvSetError(kErrStackOverflow, "Graphics state nesting too deep");
  EpsGState copy = eps->stack[static_cast<std::size_t>(eps->top)];
  // A restore lowers top but leaves its entry, so stale levels go first: with top 1 and three
  // entries, two stay and the copy becomes entry 2.
  eps->stack.resize(static_cast<std::size_t>(eps->top) + 1);
  eps->stack.push_back(copy);
  ++eps->top;
  epsPut(eps, "gsave\n");
  return 0;
}

int epsRestore(EpsContext* eps) {
  if (eps->top == 0) return 0;
  --eps->top;
  epsPut(eps, "grestore\n");
  return 0;
}
