#pragma once
// RTF's picture merge: a picture cannot be written into the text in one
// pass, so the page pass leaves a marker naming each picture's file; once
// the text is complete every marker is replaced by the file's bytes in
// hexadecimal and the file is deleted.
#include <cstdint>
#include <string>

struct ExportJob;

// Rewrites the RTF file at `rtfPath` whole with every picture marker
// replaced by the named file's bytes as two lower-case hexadecimal digits
// each (the file in the RTF file's folder, one the job wrote), then
// deletes the pictures merged. `page` (from 0, or -1 for the whole file)
// names the page in the progress messages; `share` of the progress goes
// by the bytes copied. 0; error 3 "Cannot locate image footer tag within
// rtf" for a marker without its end; 5 "Cannot open rtf file '%s'; reason
// '%s'", "Failed to open '%s' for image addition. %s", or "Cannot open
// image file\n\t%s\nfor insertion into rtf.\nCannot complete export" (also
// for a name that is not one of the job's pictures); 4; 22; 31 on a cancel
// request. On failure the file stays as it was and no picture is deleted.
int insertRtfImages(ExportJob* job, const char* rtfPath, int32_t page, float share);

// The job's hook after a text file is complete: the merge with no share.
int finishRtfFile(ExportJob* job, const char* path, int32_t page);

// The whole file into `text`: 0, 5 "Cannot open rtf file '%s'; reason
// '%s'", or 4 "RTF Buffer".
int readRtfFile(const char* path, std::string* text);

// The two markers as the text's bytes: written through the open converter
// when there is one, else as 8-bit bytes. 0, or 4 "Cannot create store for
// ICU parsed image ident start tag" ("... end tag").
int getRtfImageTags(std::string* start, std::string* end);
