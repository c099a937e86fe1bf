#pragma once
// File dialogs' filters: the program writes them as "Name|*.ext|...||"; the
// framework wants the pairs without the closing bars.
#include <string>

// `filter` as the framework takes it: the closing bars dropped, and a name
// left without its pattern (Insert Document's "All Files (*.*)|*.*|PDF
// (*.PDF)||") given the one its brackets hold, or "*" without brackets.
// The framework refuses a name without a pattern.
std::string frameworkFilter(std::string filter);
