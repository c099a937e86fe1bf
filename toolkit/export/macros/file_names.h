#pragma once
// The names an export makes from the document's file name.
#include <string>

struct TRVDoc;

// The document's path: the layout document's, else (an open document
// exported) its PDF document's; "" when neither has one.
const char* macroDocumentPath(TRVDoc* doc);

// The base name (UTF-8) cleaned for a file name: letters, digits and
// " ()+-.=" kept, '[' and ']' as '(' and ')', anything else '_'.
std::string cleanFileName(const std::string& baseName);

// `text` with every unit outside 32 to 126, and every character that would
// end or redirect a web address or an attribute value ("&'\"#%?\\`"),
// written as the first two digits of its lower-case hexadecimal code.
std::u16string httpSafeText(const std::u16string& text);
