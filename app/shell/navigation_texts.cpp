/*
 * Turns zoom factors, page numbers and page sizes into the navigation bar's texts, and typed zoom
 * text back into a factor. Zooms are looked up in the preset table first and formatted as a
 * percentage only when no preset matches. Numbers go through std::to_chars and std::from_chars, so
 * the decimal point stays "." whatever the C locale is.
 */
#include "shell/navigation_texts.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>

#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "shell/app_tables.h"

const ZoomPreset kZoomPresets[kZoomPresetCount] = {
    {"3200 %", 32.0f}, {"1600 %", 16.0f}, {"800 %", 8.0f},    {"400 %", 4.0f},
    {"200 %", 2.0f},   {"150 %", 1.5f},   {"125 %", 1.25f},   {"100 %", 1.0f},
    {"50 %", 0.5f},    {"25 %", 0.25f},   {"12.5 %", 0.125f}, {"8.33 %", 0.0833f},
};

namespace {

constexpr int kPointsUnit = 2;

// The pattern with each "%.Nf" replaced by the next value in fixed notation
// with N decimals and "%%" by "%", written without the C locale (which the
// window layer changes).
std::string formatFixed(const char* pattern, std::initializer_list<double> values) {
  std::string out;
  auto value = values.begin();
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == '.' && p[2] >= '0' && p[2] <= '9' && p[3] == 'f' && value != values.end()) {
      // Reached only while a value is left; a surplus "%.1f" is copied to the output as plain
      // text.
      char digits[64];
      const auto result = std::to_chars(digits, digits + sizeof digits, *value++, std::chars_format::fixed, p[2] - '0');
      // A number too long for the buffer adds nothing rather than a partial text.
      out.append(digits, result.ec == std::errc() ? result.ptr : digits);
      p += 3;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

int zoomPresetOf(float zoom) {
  for (int i = 0; i < kZoomPresetCount; ++i) {
    // The tolerance absorbs rounding: a zoom of 1/12 (0.08333...) still finds the 0.0833 preset.
    // Neighbouring factors lie much further apart, so at most one matches.
    if (std::fabs(zoom - kZoomPresets[i].factor) < 0.0005f) return i;
  }
  return -1;
}

std::string zoomBoxText(float zoom) {
  const int index = zoomPresetOf(zoom);
  if (index >= 0) return kZoomPresets[index].text;
  return formatFixed("%.0f %%", {static_cast<double>(zoom) * 100.0});
}

bool parseZoomBoxText(const std::string& text, float* zoom) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const char* begin = text.data() + first;
  const char* end = text.data() + text.size();
  double percent = 0;
  const auto [rest, error] = std::from_chars(begin, end, percent);
  // std::from_chars also reads "inf" and "nan"; the negated comparison refuses the latter, the
  // finite test the former.
  if (error != std::errc() || !(percent > 0) || !std::isfinite(percent)) return false;
  std::string tail(rest, end);
  std::erase(tail, ' ');
  if (!tail.empty() && tail != "%") return false;
  *zoom = static_cast<float>(percent / 100.0);
  // A tiny percentage can pass the check above and still become 0 as a float, so the result is
  // tested again.
  return *zoom > 0;
}

std::string pageCounterText(int page, int count) {
  if (count <= 0) return "-/-";
  return std::to_string(page + 1) + "/" + std::to_string(count);
}

std::string pageSizeText(double width, double height, int rotation, int unitIndex) {
  const RulerUnit& unit = kRulerUnits[unitIndex >= 0 && unitIndex < kRulerUnitCount ? unitIndex : kPointsUnit];
  // The double remainder brings negative angles into 0 to 359: -90 becomes 270, and 270 % 180 is
  // 90, so the page counts as turned.
  const bool turned = ((rotation % 360 + 360) % 360) % 180 == 90;
  const double w = turned ? height : width;
  const double h = turned ? width : height;
  return formatFixed(unit.sizeFormat, {w / unit.pointsPerUnit, h / unit.pointsPerUnit});
}

std::string documentPageSizeText(FPDoc* doc, int page, int unitIndex) {
  FPPage* shown = doc && page >= 0 ? fpDocGetPage(doc, page) : nullptr;
  if (!shown) return {};
  // The box is copied because the page is released before the size is worked out.
  const FPRect box = *fpPageGetCropBox(shown);
  const int quarterTurns = fpPageGetRotation(shown);
  fpPageRelease(shown);
  // The absolute differences give a positive size whichever corners the box names first.
  return pageSizeText(std::abs(box.right - box.left), std::abs(box.top - box.bottom), quarterTurns * 90, unitIndex);
}
