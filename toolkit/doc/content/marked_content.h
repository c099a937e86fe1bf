#pragma once
// Marked content: the operators BMC, BDC, EMC, MP and DP (doc/content/content_operators.h)
// keep the tag stack and put marked-content nodes into the page's list. The
// toolkit's own tags are consumed instead: TarvelLock locks the content it
// encloses, a TarvelCID point sets the change id of the content after it,
// and a change span (Span or TarvelSpan with an integer /CI) carries the
// change id of an earlier edit. Every tag must be a name: any other value
// gives error 35 "Name expected for <operator>" and makes no node; so does a
// property list that is no value (a mark, an executable object), with 35
// "Property list expected for <operator>".
#include "core/objects/object.h"

// 1 when `dict` is a change span's property list. With a tag (a name object)
// the tag must be Span or TarvelSpan and the dictionary exactly {CI} or
// {CI, PageNo} (integers). Without one (null) the dictionary's /TagName must
// be such a name and the dictionary exactly {TagName, CI, PageNo}; without
// /TagName it must be {CI}, or hold an integer /CI and /PageNo in three
// entries. Else 0.
int fpIsChangeSpanDict(const FPObj* tag, FPDict* dict);
