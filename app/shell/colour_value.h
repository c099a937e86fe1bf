#pragma once
// The colour record of the dialogs, the colour buttons and the tools: a
// colour model and four components, and the conversions between the five
// models. RGB, Grey and HSB convert by arithmetic here; CMYK and Lab go
// through the toolkit's colour converters; every other pair passes through
// RGB. Components that become bytes for the converters are truncated
// toward zero (and held to 0-255).
#include <cstdint>

// The models, by number; 0 to 3 are also the colour picker's slider sets.
enum ColourModel : int32_t {
  kModelGrey = 0,  // c0: black in percent (0 white, 100 black)
  kModelHSB = 1,   // c0: hue 0-360 (360 included); c1 saturation, c2 lightness in percent
  kModelRGB = 2,   // c0-c2: red, green, blue 0-255
  kModelCMYK = 3,  // c0-c3: cyan, magenta, yellow, black in percent
  kModelLab = 4,   // c0-c2: the toolkit's 8-bit Lab as floats 0-255
};

// A first component of exactly these values: no colour, and the mixed
// colours of several objects. Such a value is never converted.
constexpr float kNoColourMarker = 16777216.0f;
constexpr float kMixedColourMarker = 33554432.0f;

// Converts (c0..c3) of model `from` into model `to`. The same model copies
// the components; otherwise the outputs start at 0 (those the target does
// not use stay 0, except Grey to RGB, which fills red, green and blue), and
// a model outside 0-4 leaves them so.
void ConvertColourModel(int from, float c0, float c1, float c2, float c3, int to, float* out0, float* out1,
                        float* out2, float* out3);

struct ColourValue {
  float hue = 0;  // the hue last stored through the HSB model
  int32_t model = kModelRGB;
  float c0 = 0, c1 = 0, c2 = 0, c3 = 0;

  ColourValue() = default;
  // The components as held in `model`; the hue is left alone.
  ColourValue(int32_t model, float c0, float c1, float c2, float c3);

  // Stores a colour given in any model: Grey and RGB values follow the
  // colour between those two (HSB, CMYK and Lab values keep their model); a
  // marker replaces c0 alone; anything else is converted into the held
  // model. A colour given in HSB leaves its c0 as the hue.
  void Set(int32_t given, float v0, float v1, float v2, float v3);
  // The colour in `wanted` (out1 to out3 may be null); a marker is written
  // to out0 alone.
  void GetAs(int32_t wanted, float* out0, float* out1, float* out2, float* out3) const;
  // The colour in `wanted` with component `index` (0-3) replaced by
  // `value`, converted to RGB: a slider's gradient. Markers are not
  // tested (the caller substitutes a colour first).
  void GetVariantRGB(int32_t wanted, int index, int value, float* red, float* green, float* blue) const;
  bool IsMarker() const { return c0 == kNoColourMarker || c0 == kMixedColourMarker; }
};
