#pragma once
// The Place PDF dialog's rule: the page typed, from 1, within the source
// file's pages.
#include <string>

// The message shown while the page typed is not one of the file's.
inline constexpr const char* kPlacePageInvalid = "Please enter a valid page range";

// The page index (from 0) of `text` (digits only, 1 to `pageCount`), or -1.
int placePageIndex(const std::string& text, int pageCount);
