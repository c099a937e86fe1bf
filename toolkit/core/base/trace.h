#pragma once
// Debugging trace points. The toolkit marks interesting moments with a text;
// none of those texts reaches a user or a file, so the call only checks its
// format at compile time.

// Writes nothing; returns 1.
int trvTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
