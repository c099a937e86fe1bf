#pragma once
// The navigation bar's texts: the page counter, the page size in the ruler
// unit and the zoom box's presets.
#include <string>

#include "core/objects/document_record.h"

constexpr int kZoomPresetCount = 12;
// The preset shown for a zoom of 1.0.
constexpr int kZoomPresetActual = 7;

struct ZoomPreset {
  const char* text;
  float factor;
};
// From the largest ("3200 %") to the smallest ("8.33 %").
extern const ZoomPreset kZoomPresets[kZoomPresetCount];

// The largest preset not above `zoom` (by thousandths, truncated); -1 below
// the smallest.
int zoomPresetIndex(float zoom);
// What the zoom box shows for `zoom`: its preset, else the zoom in percent
// ("%.0f %%").
std::string zoomBoxText(float zoom);

// "N/M" for page `page` (from 0) of `count`; "-/-" without a document
// (count 0 or less).
std::string pageCounterText(int page, int count);
// The page box's size in ruler unit `unitIndex` (kRulerUnits; an unknown
// index counts as points), width and height swapped for a page turned by
// 90 or 270 degrees.
std::string pageSizeText(double width, double height, int rotation, int unitIndex);
// pageSizeText of the crop box of page `page` (from 0) of `doc` as the
// view shows it (turned by its /Rotate); empty without the page.
std::string documentPageSizeText(FPDoc* doc, int page, int unitIndex);
