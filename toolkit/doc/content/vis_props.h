#pragma once
// The private property dictionary of a display-list node, kept in its tag.
// A node that takes a property from content never changes the content's
// dictionary: it gets a child dictionary of its own that inherits from it.
#include <cstdint>

#include "core/objects/object.h"

struct VisObj;

// The node's tag when its type is not null, else null. Points into the node.
FPObj* fpVisGetPropsObj(VisObj* node);

// Sets `key` to `value` in the node's own property dictionary, making it
// first when needed; nothing when the value found (through /Parent) is
// already equal. 0, or the error of a failed allocation or put.
int fpVisSetProperty(FPDoc* doc, VisObj* node, const char* key, const FPObj* value);

// The value under `key` in the node's property dictionary or its parents;
// null when absent or when the tag is not a dictionary.
FPObj* fpVisGetProperty(VisObj* node, const char* key);

// Integer forms; the getter gives 0 when the key is absent or no integer.
int fpVisSetIntProperty(FPDoc* doc, VisObj* node, const char* key, int32_t n);
int32_t fpVisGetIntProperty(VisObj* node, const char* key);
