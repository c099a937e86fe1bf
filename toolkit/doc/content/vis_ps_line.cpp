/*
 * Compares a path node's flatness, line width, join and cap with a record of what was written, and
 * collects one operator for each difference. The record takes the node's value as each operator is
 * added, and the collected text goes out at the end.
 */
#include "doc/content/vis_ps_line.h"

#include <charconv>
#include <string>

#include "core/base/error_status.h"

namespace {

void appendFixed(std::string& out, float value) {
  // The largest float has 39 digits before the point; a sign, the point and three decimals bring
  // it to 44 characters, so any finite value fits.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  out.append(buffer, result.ec == std::errc{} ? result.ptr : buffer);
}

void appendInt(std::string& out, int value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// The state keeps flatness as a byte; values outside it are pinned to its ends.
uint8_t flatnessByte(float flatness) {
  // Written as a negation so that NaN, which fails the comparison, gives 0 too; its conversion to
  // an integer is undefined.
  if (!(flatness >= 0)) return 0;
  // 254.9 becomes 254, and 300 becomes 255.
  return flatness >= 255 ? 255 : static_cast<uint8_t>(flatness);
}

}  // namespace

int fpVisWritePSLineState(FILE* file, GState* written, const VisObj* node) {
  if (!file || !written || !node || node->kind != kVisPath) return 0;
  const VisPath* path = fpVisPath(node);
  std::string lines;
  if (path->flatness != written->flatness) {
    appendFixed(lines, path->flatness);
    lines += " setflat\n";
    written->flatness = flatnessByte(path->flatness);
  }
  if (path->lineWidth != written->lineWidth) {
    appendFixed(lines, path->lineWidth);
    lines += "  setlinewidth\n";
    written->lineWidth = path->lineWidth;
  }
  if (path->lineJoin != written->lineJoin) {
    appendInt(lines, path->lineJoin);
    lines += " setlinejoin\n";
    written->lineJoin = path->lineJoin;
  }
  if (path->lineCap != written->lineCap) {
    appendInt(lines, path->lineCap);
    lines += " setlinecap\n";
    written->lineCap = path->lineCap;
  }
  if (lines.empty()) return 0;
  if (std::fwrite(lines.data(), 1, lines.size(), file) != lines.size()) return trvSetError(kErrWriteFailed, "Write failed");
  return 0;
}
