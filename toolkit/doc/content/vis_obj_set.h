#pragma once
// A set of display-list nodes, for a render or a writer that passes some of
// a page's nodes over without marking them on the page: the page may be the
// one the user edits and sees, and its marks are its own.
#include <unordered_set>

struct VisObj;

using VisObjSet = std::unordered_set<const VisObj*>;
