#pragma once
// The fixed one-page document of the content targets: every kind of
// resource content can name (fonts, an image, a form, a graphics state,
// colour spaces, a property list), with the input as the page's content
// stream.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_files.h"

namespace folvo::fuzz {

// The document's bytes with `data` as the page's content stream (the last
// object, ahead of the cross-reference table). Its page is 200 x 100 points.
std::string contentDocument(const uint8_t* data, size_t size);

// Writes that document into `folder` and puts its path in `path`; false
// when it cannot.
bool writeContentDocument(const RunFolder& folder, const uint8_t* data, size_t size, std::string* path);

}  // namespace folvo::fuzz
