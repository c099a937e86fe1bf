#pragma once
// Checking content written from a display list: the content is read again
// into a list of its own and compared with the list it was written from,
// item by item, as a reader would draw both.
#include "core/filters/stream_record.h"
#include "doc/page/page_record.h"

// Compares `written`, the first node of a list that content was written
// from (as it stands after the writing), with `readBack`, the first node of
// the list that content reads into. What the writer leaves out is passed
// over on both sides: save levels, excluded nodes, text it never writes,
// the start and end of forms whose members it writes in place, widgets and
// their appearances, marked content that holds nothing. The rest is
// compared in order: each glyph (code, start and end point, font, render
// mode and clip run, the colours and line width it paints with), each path
// (paint code, segments, colours, line style), each image strip (matrix,
// size, sample format, colour space, the XObject or the inline samples),
// each form drawn by name (its stream and placement) and each
// marked-content node (kind and tag); for all of them the clip path and
// the form they lie in, the lock and the ExtGState dictionaries in force.
// A page drawn before it is written compares as the page it was read as:
// the stripes of its shadings are passed over, and each shaded path is
// taken with the paint code and fill it was read with (a shading drawn by
// sh in a clip of its own path, as the writer writes it).
// Numbers agree within the precision the writer writes them with.
// 0 when the lists agree; else error 29 "Written content differs: %s"
// naming the first difference.
int fpVisListCompareWritten(const VisObj* written, const VisObj* readBack);

// Reads `stream`, content written from the page's display list, into a
// list of its own (tidied as a parse tidies a page) and compares it with
// the page's list (fpVisListCompareWritten). The content must also read
// without error, restore no state it did not save and end with every state
// it saved restored. The page's own list and reading state stay as they
// were. 0 when all of this holds; else error 29 "Written content differs:
// %s" (naming the reading's error when it does not read), or 4 without
// memory.
int fpPageCheckWrittenContent(FPPage* page, FPStream* stream);
