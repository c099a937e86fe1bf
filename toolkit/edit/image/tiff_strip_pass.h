#pragma once
// A TIFF image whose one strip is compressed the way a PDF filter reads
// (Deflate, LZW) goes into the document with that strip as its data: no
// samples decoded and compressed again, the document holding what the file
// held.
struct FPDict;
struct FPDoc;
struct FPStream;

// Copies the entries of an image's dictionary but those of its data
// (Length, Filter, DecodeParms, DL): 0 or the error.
int copyImageEntries(FPDict* from, FPDict* to);

// A new stream of `doc` carrying the strip of the TIFF file `path` with its
// filter (and the TIFF's horizontal predictor as its DecodeParms), with the
// entries of `converted` (the image its conversion made) but those of its
// data. Null with the error status cleared when the file is not one strip
// of 8-bit grey or RGB samples in a filter PDF reads, or when `converted`
// shows other samples than the strip holds; null with the error when a
// temporary file or the stream cannot be made.
FPStream* tiffStripStream(FPDoc* doc, const char* path, FPStream* converted);
