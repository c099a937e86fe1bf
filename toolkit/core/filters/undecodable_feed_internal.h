#pragma once
// The top of a stream whose filters cannot be built (an unknown or broken
// /Filter). The stream object still loads, so the document keeps it and a
// save copies its bytes as they are; only reading it decoded fails, with the
// error that building the filters gave.
#include "core/filters/feed.h"

// A feed over `upstream` that delivers nothing: its reset, and any read, set
// the error status kept from the moment of creation and fail with its code.
// Owned like any filter feed; null with error 4 "Undecodable feed".
FPFeed* fpUndecodableFeedCreate(FPFeed* upstream);
