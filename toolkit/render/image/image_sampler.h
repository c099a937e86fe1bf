#pragma once
// One image being drawn: the layout of its samples, the rows of samples
// held, the inverse of its matrix and the turning of samples into device
// colours, cached because neighbouring samples repeat.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"
#include "doc/content/image_info.h"
#include "render/context/rend_struct.h"
#include "render/image/image_store.h"

struct ImageColourSlot;

struct ImageSampler {
  VisObj* node;
  int32_t rows;              // of the samples held: the image's, or fewer held for a small drawing
  int32_t columns;
  int32_t components;        // samples a pixel: 1 for Indexed spaces and stencils
  int32_t bitsPerComponent;  // as stored: 1, 2, 4, 8 or 16
  int64_t rowBytes;
  int64_t totalBytes;
  const uint8_t* samples;    // the held rows, from firstRow on
  int32_t firstRow;
  int32_t heldRows;
  uint8_t* ownBuffer;        // in-memory samples completed with zeros where they end early
  ImageHeld held;            // the samples decoded into the render's image store
  uint8_t stencil;
  uint8_t upright;           // no rotation or skew: a device row is one image row
  uint8_t dataShort;         // the samples ended early; zeros stand for the rest
  uint8_t colourKey;         // samples within the key ranges are not painted (/Mask array)
  uint32_t keyLow[kColourMaxComponents];   // per component, raw sample values
  uint32_t keyHigh[kColourMaxComponents];
  FPMatrix inverse;          // page space to the image's unit square
  float base[kColourMaxComponents];  // a component's value for sample 0, Decode applied
  float step[kColourMaxComponents];  // its change per sample unit
  FPColour source;           // the image's colour space, filled per sample
  FPColour fill;             // a stencil's paint as a device colour
  FPColour device;           // the device colour being written
  ImageColourSlot* cache;
  uint8_t* lineMemory;       // one row of device pixels
  int64_t lineBytes;
};

// Lays out `node`'s samples for drawing with `inverse` (page space to the
// unit square): the sample sizes checked before anything is allocated, the
// Decode ranges, a stencil's paint (selected now, so that a pattern paint
// installs its writers) or the image's transparency, the colour-key ranges
// of a /Mask array and the line memory. 0, error 28 for samples too
// large to draw, 4 for memory, or the paint's error; the sampler is then
// freed.
int imageSamplerSetUp(RendStruct* context, ImageSampler* sampler, VisObj* node, const FPMatrix* inverse);
void imageSamplerFree(RendStruct* context, ImageSampler* sampler);

// Holds every row of the image: the node's samples in memory (an inline
// image's), zeros standing for samples they lack; else the samples of its
// stream from the render's image store at the size the drawing needs (the
// sampler's rows and columns then those held). 0; error 17 for an image
// whose data gives nothing, 4 for memory.
int imageSamplerHold(RendStruct* context, ImageSampler* sampler);

// The device colour of the sample at (row, column), rows and columns
// clamped to those held; null with the conversion's error.
const FPColour* imageSampleColour(RendStruct* context, ImageSampler* sampler, int32_t row, int32_t column);

// True when the sample at (row, column) lies within the colour-key ranges
// of the image's /Mask array in every component: the pixel is not painted.
bool imageSampleKeyedOut(const ImageSampler* sampler, int32_t row, int32_t column);

// A stencil paints where its decoded sample is 0.
bool imageStencilPaints(const ImageSampler* sampler, int32_t row, int32_t column);
