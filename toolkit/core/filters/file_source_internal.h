#pragma once
// Opening a file that is about to be read whole (sizes, copies), with the
// toolkit's message for a source that cannot be opened.
#include <cstdio>

// `path` opened for binary reading, the caller's to fclose. Null with error 5
// "Open failed on '<path>'; reason '<system text>'".
FILE* trvOpenSource(const char* path);
