#pragma once
// The technical attributes of an image as the Image Properties dialog
// lists them: lines that alternate property and value (colour space,
// channels, bits, size), the colour table of an indexed image, whether the
// image is inline, and every entry of its OPI dictionary.
#include <string>
#include <vector>

#include "doc/content/vis_obj.h"
#include "doc/page/page_record.h"

// At most this many lines are kept.
constexpr int kImageAttributeLines = 100;

// The lines of image node `image` (kind 3 or 6) of `page`: property/value
// pairs, except that the sub-space, inline-image and missing-OPI lines
// stand alone. Empty for a node that is no image.
std::vector<std::string> getImageAttributes(FPPage* page, VisObj* image);

// Adds a line with `prefix` and the key, then one with the value, for each
// entry of the OPI dictionary `dictionary`; a dictionary value is walked
// the same way with its key and a dot added to the prefix (to a depth of
// eight). 0, or the walk's error.
int listOpiEntries(std::vector<std::string>* lines, const FPObj* dictionary, const std::string& prefix);
