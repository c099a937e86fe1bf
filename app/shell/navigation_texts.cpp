#include "shell/navigation_texts.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "shell/app_tables.h"

const ZoomPreset kZoomPresets[kZoomPresetCount] = {
    {"3200 %", 32.0f}, {"1600 %", 16.0f}, {"800 %", 8.0f},    {"400 %", 4.0f},
    {"200 %", 2.0f},   {"150 %", 1.5f},   {"125 %", 1.25f},   {"100 %", 1.0f},
    {"50 %", 0.5f},    {"25 %", 0.25f},   {"12.5 %", 0.125f}, {"8.33 %", 0.0833f},
};

namespace {

// Each preset's least zoom in thousandths (31.99 still shows "3200 %").
constexpr long kPresetThousandths[kZoomPresetCount] = {31990, 16000, 8000, 4000, 2000, 1500,
                                                       1250,  1000,  500,  250,  125,  83};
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
      char digits[64];
      const auto result = std::to_chars(digits, digits + sizeof digits, *value++, std::chars_format::fixed, p[2] - '0');
      out.append(digits, result.ec == std::errc() ? result.ptr : digits);
      p += 3;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

int zoomPresetIndex(float zoom) {
  // In single precision, as the zoom is kept: 31.99 gives 31990.
  const float thousandths = zoom * 1000.0f;
  if (!(thousandths >= kPresetThousandths[kZoomPresetCount - 1])) return -1;
  const long v = thousandths > 1e9f ? 1000000000L : static_cast<long>(thousandths);
  for (int i = 0; i < kZoomPresetCount; ++i) {
    if (v >= kPresetThousandths[i]) return i;
  }
  return -1;
}

std::string zoomBoxText(float zoom) {
  const int index = zoomPresetIndex(zoom);
  if (index >= 0) return kZoomPresets[index].text;
  return formatFixed("%.0f %%", {static_cast<double>(zoom) * 100.0});
}

std::string pageCounterText(int page, int count) {
  if (count <= 0) return "-/-";
  return std::to_string(page + 1) + "/" + std::to_string(count);
}

std::string pageSizeText(double width, double height, int rotation, int unitIndex) {
  const RulerUnit& unit = kRulerUnits[unitIndex >= 0 && unitIndex < kRulerUnitCount ? unitIndex : kPointsUnit];
  const bool turned = ((rotation % 360 + 360) % 360) % 180 == 90;
  const double w = turned ? height : width;
  const double h = turned ? width : height;
  return formatFixed(unit.sizeFormat, {w / unit.pointsPerUnit, h / unit.pointsPerUnit});
}

std::string documentPageSizeText(FPDoc* doc, int page, int unitIndex) {
  FPPage* shown = doc && page >= 0 ? fpDocGetPage(doc, page) : nullptr;
  if (!shown) return {};
  const FPRect box = *fpPageGetCropBox(shown);
  const int quarterTurns = fpPageGetRotation(shown);
  fpPageRelease(shown);
  return pageSizeText(std::abs(box.right - box.left), std::abs(box.top - box.bottom), quarterTurns * 90, unitIndex);
}
