/*
 * Completes a dialog filter by counting bars once the closing ones are gone: an odd count means
 * whole pairs, an even one that the last name lacks its pattern.
 */
#include "shell/file_filter.h"

#include <algorithm>

std::string frameworkFilter(std::string filter) {
  while (!filter.empty() && filter.back() == '|') filter.pop_back();
  if (filter.empty() || std::count(filter.begin(), filter.end(), '|') % 2 == 1) return filter;
  const std::size_t name = filter.rfind('|') == std::string::npos ? 0 : filter.rfind('|') + 1;
  // The search starts at the last name, so brackets in earlier entries are not taken: "PDF
  // (*.PDF)" gives "*.PDF".
  const std::size_t open = filter.find('(', name), close = filter.rfind(')');
  const bool bracketed = open != std::string::npos && close != std::string::npos && close > open + 1;
  return filter + "|" + (bracketed ? filter.substr(open + 1, close - open - 1) : std::string("*"));
}
