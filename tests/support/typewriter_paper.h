#pragma once
// A two-page, two-column paper whose e-mail lines under the authors' names
// are set as TeX sets them: the braces in the text face and the names
// between them in a typewriter face, each run a text object of its own, so
// that one word of the page is read from several runs. The typewriter face
// is used on page 2 too.
#include <filesystem>

namespace folvo::test {

std::filesystem::path writeTypewriterPaper(const std::filesystem::path& path);

}  // namespace folvo::test
