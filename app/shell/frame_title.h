#pragma once
// The main window's title.
#include <string>

// "<name> - Folvo", with "*" before the name while the document has changes
// not saved yet; "Folvo" alone without a document (an empty name).
std::string frameTitle(const std::string& documentName, bool modified);
