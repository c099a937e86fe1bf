#pragma once
// Change ids on display-list nodes: stamping changed nodes, the shown range
// and the change-id tag of written content.
#include <cstdint>
#include <cstdio>

#include "core/objects/object.h"

struct FPPage;
struct VisObj;

// While change tracking is active on the document: records the node for
// undo (kind 0x8021, its change id) and stamps it with the document's
// change id. 0, or the undo record's error (the node then stays unstamped).
int fpVisMarkChanged(FPDoc* doc, VisObj* node);

// 1 when the node's change id is set and lies within the document's shown
// change range (both ends included, compared as unsigned 16-bit values).
int fpVisInShownChangeRange(const FPPage* page, const VisObj* node);

// 1 for a BDC node tagged Span whose operand is a dictionary holding an
// integer /CI.
int fpVisIsChangeSpan(const VisObj* node);

// Writes the change-id tag "\n/TarvelCID <</CI id>> DP\n" to `file` and
// makes `id` the page's current change id. 0, or error 22 "Write failed"
// when writing fails.
int fpPageWriteChangeIdTag(FPPage* page, int16_t id, FILE* file);
