#pragma once
// Whether a node still stands where the page's content put it. A page's
// places are written back as the floats they are only while they are the
// ones read: a place an edit changed, even one that an undo then took back
// through the inverse transform, is off in its last bits and is written
// rounded, so that the file drawn after the undo is the file drawn before
// the edit.
#include <cstdint>

#include "doc/content/vis_obj.h"

struct FPPage;

// A fingerprint of the places a path's segments or a text's matrix hold;
// never 0, so a node made by an edit (its print 0) is never taken as read.
uint32_t fpVisPlacesPrint(const VisObj* node);

// Every path and text node of the page's list given the print of its
// places as they stand: called once the page's content has been read.
void fpPageStampPlacesAsRead(FPPage* page);

// 1 when the node is a path or text whose places are those it was read with.
int fpVisPlacesAsRead(const VisObj* node);
