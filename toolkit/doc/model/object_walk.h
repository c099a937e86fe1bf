#pragma once
// Walks over every object of a document and over the decoded data of its
// streams: the probe's listings and the load benchmarks use them.
#include <cstdint>

#include "core/objects/document_record.h"

// Called with each object in use; a non-zero result stops the walk and is
// returned (set the error status first).
typedef int (*FPObjectVisit)(FPObjKey key, FPObj* object, void* user);

// Loads every object in use of the cross-reference, in number order (the
// objects of one object stream together, at the first of them), and visits
// it. An object the document did not hold is read for the visit alone and
// forgotten after it: the visitor keeps no pointer into it. An object that
// cannot be read for what the file holds is passed over with a repair note
// (fpDocNoteRepair), as other readers go on past it. 0, the visitor's result, or the loader's error when memory or a
// budget ran out.
int fpDocForEachObject(FPDoc* doc, FPObjectVisit visit, void* user);

// 1 when a filter of the stream's /Filter only makes sense to a renderer
// (DCT, JPX, JBIG2, CCITT fax), else 0.
int fpStreamNeedsRenderer(FPStream* stream);

// Called with each block of decoded data.
typedef void (*FPStreamSink)(const char* data, long length, void* user);

// Rewinds the stream of a stream object and passes its whole decoded data to
// `sink` (which may be null). The byte count, or -1 with the error status set
// when the object is no stream or a filter fails on its data (what came
// before the failure has reached the sink). The chain is closed afterwards,
// releasing its decoders' memory; the next rewind reopens it.
long fpStreamDrain(const FPObj* streamObject, FPStreamSink sink, void* user);
