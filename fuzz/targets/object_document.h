#pragma once
// Documents made of object definitions from the input followed by fixed
// objects of the target's own (a catalog, pages, contents), for the targets
// whose input is what a page's resources name.
#include <cstddef>
#include <cstdint>
#include <string>

namespace folvo::fuzz {

// "N 0 obj", the body and "endobj", each on its own line.
std::string pdfObject(int number, const std::string& body);

// A file holding the input's bytes, then `fixed`, then a trailer whose
// /Root is object `catalog`. There is no cross-reference table: startxref
// leads to the trailer, so the directory is rebuilt from the object
// headers, and the fixed objects, coming later, win over the input's.
std::string objectDocument(const uint8_t* data, size_t size, const std::string& fixed, int catalog);

}  // namespace folvo::fuzz
