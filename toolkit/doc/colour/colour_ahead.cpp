// Making the CMYK-to-RGB transform on a thread of its own. It samples the
// whole CMYK profile into a table, which costs more than the rest of a
// window's first page: made while the program starts, it is ready (or
// nearly) when that page first draws CMYK. The thread works in a Little CMS
// context of its own over profiles it opens itself, so that nothing it
// touches is shared with the converters of the main thread, and it makes the
// transform with the same call, intent and flags, so the pixels are the same.
#include "doc/colour/colour_ahead_internal.h"

#include <future>
#include <string>
#include <system_error>
#include <utility>

#include "doc/colour/colour_convert.h"

namespace {

ColourAheadTransform makeCmykToRgb(const std::string& rgbPath, const std::string& cmykPath) {
  ColourAheadTransform made;
  made.context = cmsCreateContext(nullptr, nullptr);
  if (!made.context) return made;
  cmsHPROFILE rgb = rgbPath.empty() ? cmsCreate_sRGBProfileTHR(made.context)
                                    : cmsOpenProfileFromFileTHR(made.context, rgbPath.c_str(), "r");
  cmsHPROFILE cmyk = cmsOpenProfileFromFileTHR(made.context, cmykPath.c_str(), "r");
  if (rgb && cmyk)
    made.transform = cmsCreateTransformTHR(made.context, cmyk, TYPE_CMYK_8, rgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
  if (rgb) cmsCloseProfile(rgb);
  if (cmyk) cmsCloseProfile(cmyk);
  if (!made.transform) colourAheadFree(&made);
  return made;
}

// The one transform being made ahead, with the profiles it is made of. A
// transform never taken is freed when the program ends.
class Ahead {
 public:
  ~Ahead() { drop(); }

  void start(std::string rgbPath, std::string cmykPath) {
    drop();
    try {
      made_ = std::async(std::launch::async, makeCmykToRgb, rgbPath, cmykPath);
    } catch (const std::system_error&) {
      return;  // no thread: the converters make it at its first use
    }
    rgbPath_ = std::move(rgbPath);
    cmykPath_ = std::move(cmykPath);
  }

  ColourAheadTransform take(const std::string& rgbPath, const std::string& cmykPath) {
    if (!made_.valid() || rgbPath != rgbPath_ || cmykPath != cmykPath_) return {};
    return made_.get();
  }

 private:
  void drop() {
    if (!made_.valid()) return;
    ColourAheadTransform left = made_.get();
    colourAheadFree(&left);
  }

  std::future<ColourAheadTransform> made_;
  std::string rgbPath_;
  std::string cmykPath_;
};

Ahead gAhead;

std::string pathText(const char* path) { return path ? path : ""; }

}  // namespace

void fpColourMakeAhead(const char* rgbProfilePath, const char* cmykProfilePath) {
  if (!cmykProfilePath || !*cmykProfilePath) return;
  gAhead.start(pathText(rgbProfilePath), cmykProfilePath);
}

ColourAheadTransform colourAheadTake(const char* rgbProfilePath, const char* cmykProfilePath) {
  return gAhead.take(pathText(rgbProfilePath), pathText(cmykProfilePath));
}

void colourAheadFree(ColourAheadTransform* made) {
  if (made->transform) cmsDeleteTransform(made->transform);
  if (made->context) cmsDeleteContext(made->context);
  *made = {};
}
