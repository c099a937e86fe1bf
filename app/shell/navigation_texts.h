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

// The preset whose factor `zoom` is (within 0.05 percent); -1 for none.
int zoomPresetOf(float zoom);
// What the zoom box shows for `zoom`: the zoom itself, as its preset's text
// when it is one, else in whole percent ("137 %").
std::string zoomBoxText(float zoom);
// The zoom typed into the zoom box: a percentage with or without its "%"
// ("300", "300 %", " 12.5% "); false for anything else or a value not
// above 0. The view keeps it within its limits.
bool parseZoomBoxText(const std::string& text, float* zoom);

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
