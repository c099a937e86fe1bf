#pragma once
// Writing a page's display list back as PDF content: each node kind becomes
// its operators, state is written only where it changes, resources are
// named in the page resources, and the text is compressed into a new
// stream object that replaces the page's /Contents.
#include <cstdint>

#include "core/objects/char_string.h"
#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "core/filters/stream_record.h"
#include "doc/page/page_record.h"

// Writes the page's display list as its new content stream: the page is
// parsed first when needed; the list is written (fpVisListWrite) and
// compressed into a new stream object; the temporary resources are flushed
// into the page resources, /Contents becomes a reference to the new stream
// and a change is counted on the page. The old /Contents stream object is
// deleted unless another page's /Contents uses it too; an old array stays.
// A page whose list does not hold all of its content (incompletely parsed,
// or not parsable) is never rewritten: its /Contents stays and the result is
// 0. On any failure /Contents stays as it was; the error is returned.
int fpPageWriteContent(FPPage* page);

// fpPageWriteContent for a modified page written before a save, so that
// its editing state can be let go: the stream objects its /Contents named
// stay in the document (an undo may put them back; a save leaves them out
// while no page draws them), and a page written so is no longer modified.
// A page whose list does not hold all of its content stays modified, its
// content as it was. 0, or the error of fpPageWriteContent.
int fpPageWriteBack(FPPage* page);

// Writes the page's display list as it stands into a new compressed stream
// object (its key in `*key`) and puts the names it uses into the page
// resources; /Contents is not changed. 0, or the failure (no object made).
int fpPageWriteContentStream(FPPage* page, FPObjKey* key);

// Deletes the file named by `*name` (a heap text, or null) and puts a new
// temporary file's name there (heap, the caller's). 0, or error 5
// "fpPageStreamModify: %s" with the system's error text.
int fpPageStreamModify(char** name);

// Writes the nodes from `first` up to, not including, `last` (null: the end
// of the list) as content into the file `path` (made anew). `resources` is
// the dictionary whose names the content uses: the page resources, or the
// stream dictionary of a form whose own stream is written. `bboxOut`, when
// given, receives the union of the boxes of the visual nodes written. The
// display list may change: consecutive text nodes that continue each other
// are merged. Nothing without a path (0). 0, or the first failure (error 5
// when the file cannot be made, 22 "Write failed" when writing fails, a
// node writer's error); the file is then incomplete.
int fpVisListWrite(FPPage* page, VisObj* first, VisObj* last, const char* path, FPRect* bboxOut, FPDict* resources);

// Compresses the file `path` in place with Flate (default level) and gives
// it to a stream: `stream`, or (null) a new stream of the document with a
// new dictionary, stored as a new indirect object. /Length (the compressed
// size) and /Filter /FlateDecode are set and the stream reads the file from
// then on; the file is deleted when the stream's feeds are freed. Returns
// the stream (owned by the document), or null with error 5 "'%s', reason:
// %s" when the file cannot be opened, 5 or 11 "deflate init error", 22 when
// it cannot be read or written back, or the stream's open error.
FPStream* fpStreamFileCompress(FPDoc* doc, const char* path, FPStream* stream);

// The same for a file already encoded with `filter` (such as a JPEG file's
// DCTDecode): the file becomes the stream's data as it stands, deleted with
// the stream's feeds. Errors as fpStreamFileCompress's after its compression.
FPStream* fpStreamFromFile(FPDoc* doc, const char* path, FPStream* stream, const char* filter);

// The temporary file `path` of the document as a new stream object whose
// data is the file's bytes unfiltered until the stream is first written or
// copied, when fpStreamDeflateHeld compresses them: a font program embedded
// whole while typing is often trimmed by the save and never written whole,
// and compressing it would hold up the keystroke. Null with
// fpStreamFromFile's errors.
FPStream* fpStreamFileDeflateLater(FPDoc* doc, const char* path);

// A stream held unfiltered (fpStreamFileDeflateLater) compressed with Flate
// into a new temporary file of its document, which it reads from then on
// (its /Filter, /Length as fpStreamFileCompress sets them); nothing for any
// other stream. 0, or the compression's errors.
int fpStreamDeflateHeld(FPStream* stream);

// Before writing: every font that a text node outside unchanged forms uses
// is given a name in the page's temporary resources unless the resources in
// force hold it already (a font carrying /OffDisc loses it, unless a save in
// progress only writes). Changed group or widget forms stack their
// resources while their members are looked at. 0, or the first error.
int fpPageWriterPrepare(FPPage* page, VisObj* first);

// Makes the font's dictionary an indirect object when it is not one (with
// its /FontDescriptor, or each /DescendantFonts dictionary with its
// /FontDescriptor and /CIDSystemInfo, which must then be there) and gives
// it a name under "Font" in the page's temporary resources. 0, or the
// failing lookup's or allocation's error.
int fpPageRegisterFont(FPPage* page, FPFont* font);

// A heap string (tag "fpCharStringToFPString", freed by the caller) of the
// codes of `count` character entries in the bytes the font reads them
// from, placeholders left out: two bytes for a code above 255, and for a
// CID-keyed font as its Encoding CMap splits codes (without one, as
// fpFontTwoByteCodesWithoutCMap says), just as the codes were read; a string
// holding two-byte codes is a hexadecimal one. Null with error 4.
FPSTRING* fpCharStringToFPString(int32_t count, FPFont* font, const FPCharEntry* chars);

// Groups each form of the page whose dictionary has /TarvelAttribs through
// the selection, so it is edited as one object. Forms nested more than 511
// deep end the walk. 0, or the first grouping's error.
int fpPageRegroupAttribForms(FPPage* page);
