#pragma once
// The picture style of an export (how its pictures are written: format,
// colour format and size) and one picture of a page written to its file.
#include <cstdint>

struct DItem;
struct TRVPicStyle;
struct TRVStyle;

// A new picture style with the defaults (JPEG, RGB, quality 85, the native
// size); null with error 4 "TRVPicStyle object".
TRVPicStyle* trvPicStyleCreate();
// Closes a kept stream and frees the style; null is ignored.
void trvPicStyleFree(TRVPicStyle* style);
// The image stream the style keeps open (a multi-page TIFF), or null.
void* trvPicStyleGetStream(TRVPicStyle* style);

// The size a picture is written at under the style: by resolution (mode
// 4), by pixels (1), by percent (3), fitted within (2), else native; and
// the resolution written in the file. The outputs stay untouched for a
// picture without a display size.
void trvPictureOutputSize(const TRVPicStyle* style, const DItem* picture, int32_t* width, int32_t* height,
                          int32_t* resolution);

// The picture's pixel size before any scaling (its samples, or a page area
// at a pixel a point).
void picturePixelSize(const DItem* picture, int32_t* width, int32_t* height);

// Writes the picture of a layout page to `path` (UTF-8; already named)
// in the format of the style's picture style, at its output size: a page
// area rendered (nothing when the document writes no page areas and the
// user drew no box), an image alone. 0 (also for a picture without
// pixels), error 12 without a picture style, 19 "Unknown image output
// format specified", or the writer's error.
int writePictureFile(DItem* picture, TRVStyle* style, const char* path, float share);

// The file-name template (UTF-8) expanded in the scope of the picture,
// the name added to the toolkit's image names, and the picture written.
int trvPictureExport(DItem* picture, TRVStyle* style, const char* nameTemplate);

// The file name `nameTemplate` gives the picture (in its scope): a new
// UTF-8 text (the caller's), or null with the error set.
char* pictureFileName(DItem* picture, TRVStyle* style, const char* nameTemplate);
// The same expansion as the template writes it: a new text (the caller's),
// or null with the error set.
char16_t* pictureNameText(DItem* picture, TRVStyle* style, const char* nameTemplate);
