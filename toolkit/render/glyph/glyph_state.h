#pragma once
// The glyph state of a render context: the flags of the glyph pipeline
// being drawn, the glyph origin and slot, smoothing, the device's
// oversampling and the program drawn from. Drawing a text node changes
// them, also inside a glyph procedure whose own paths still need them.
#include "render/context/rend_struct.h"

// Keeps the glyph state and puts it back when it goes out of scope,
// whatever the exit.
class GlyphStateScope {
 public:
  explicit GlyphStateScope(RendStruct* context);
  ~GlyphStateScope();
  GlyphStateScope(const GlyphStateScope&) = delete;
  GlyphStateScope& operator=(const GlyphStateScope&) = delete;

 private:
  RendStruct* context_;
  float oversampling_;
  uint8_t outline_, uncached_, type3_, centre_, smoothing_;
  float originX_, originY_;
  int16_t slot_;
  RawFont* program_;
};
