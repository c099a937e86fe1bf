#pragma once
// Form XObjects on a page's display list: rewriting a form's stream after
// its members changed, wrapping a run of nodes into a new form, and small
// questions about FormStart nodes. A form's members are the nodes between
// its FormStart and the FormEnd that closes it; they are stored in page
// space, so a rewritten form gets the identity /Matrix.
#include "core/geometry/geometry_types.h"
#include "core/filters/stream_record.h"
#include "doc/page/page_record.h"

// Writes the nodes from `first` up to, not including, `end` as the content
// of `stream` (names through the stream's dictionary), in a temporary file
// the document removes when it closes. The page's parse state (graphics
// state, its stack and the path under construction) is as before
// afterwards. 0, error 5 "fpFormCreateContentStream: %s" (the system's
// reason) when no temporary file can be made, or the writer's error.
int fpFormCreateContentStream(FPPage* page, FPStream* stream, VisObj* first, VisObj* end);

// Writes the form's members as a new stream that replaces the form's:
// /BBox their box, /Matrix the identity, the old dictionary's other entries
// kept. A widget appearance is written in the frame of its widget's /Rect,
// which takes the members' box, and the new stream replaces the appearance
// the widget shows (in its state dictionary when it has one); another form
// replaces the stream under its name in the resources in force (none found:
// only the node takes it). The page's pending resource names are then put
// into its resources. 0, error 19 "unable to locate end of form", 5
// "fpFormModifyStream: %s", 20 "Too many nested forms", or the writer's,
// the put's or the flush's error; the node keeps its old stream then, and
// the page's parse state and the members' places are always as before.
int fpFormModifyStream(FPPage* page, VisObj* formStart);

// Wraps the nodes `first` through `last` into a new form XObject: a
// FormStart (document main chain) with `matrix` (null: identity) before
// `first`, a FormEnd (page chain) after `last`, a new stream (/Type
// /XObject /Subtype /Form /FormType 1, /BBox the run's box, /Name) named in
// the XObject category of `resources` through the temporary resource map,
// and the run written as its content. Without a page, the page whose chain
// holds `first`. The FormStart, or null with the error set (24 "No page
// holds the run", the naming's or the writer's error); the list is as
// before on failure.
VisObj* fpFormCreateFromRun(FPDoc* doc, FPPage* page, FPDict* resources, VisObj* first, VisObj* last,
                            const FPMatrix* matrix);

// The FormEnd that closes the form of `formStart` (forms nested in it
// counted), or null when the list ends first.
VisObj* fpFormFindEnd(VisObj* formStart);

// 1 when the form's dictionary holds a /TarvelAttribs dictionary.
int fpFormHasAttribs(const VisObj* formStart);
// 1 when the form is a widget's appearance (it has an /AP dictionary).
int fpFormIsWidgetAppearance(const VisObj* formStart);
// 1 when the form's dictionary holds /Group.
int fpFormIsGroup(const VisObj* formStart);

// Copies the entries of the old stream's dictionary into the new one's,
// except those that describe the old data's encoding (/Filter,
// /DecodeParms, /Length, /DL). 0 or the first put's error.
int fpFormCopyDictEntries(FPStream* newStream, FPStream* oldStream);

// 1 when `dict` is on the page's form-resources stack or is the /Resources
// of one of its entries.
int fpFormOnResourceStack(FPDict* dict, FPPage* page);
