#pragma once
// What a link leads to, as the link listings print it.
#include <string>

#include "core/objects/object.h"

// The text in lower case (ASCII letters only).
std::string lowerCase(const char* text);

// What the link `annotation` of kind `kind` (its action in lower case)
// leads to: the web address of "uri", the page from 1 of "goto", the file
// of "gotor" and "launch"; empty for anything else or a page not found.
std::string probeLinkTarget(FPDoc* doc, const FPObj* annotation, const std::string& kind);
