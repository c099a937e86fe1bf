#pragma once
// A copy of a PDF file whose text is invisible (every text object in render
// mode 3), for comparing pictures with other readers on all but text, whose
// glyphs each reader rasterises its own way.
#include <filesystem>

namespace folvo::test {

// Writes the copy into `folder` (qpdf writes the file as QDF, its text
// objects are edited, fix-qdf puts it right again) and returns its path.
// Needs qpdf and fix-qdf.
std::filesystem::path textlessCopy(const std::filesystem::path& pdf, const std::filesystem::path& folder);

}  // namespace folvo::test
