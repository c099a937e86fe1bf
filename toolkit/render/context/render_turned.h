#pragma once
// A page rendered as it is shown: turned clockwise by its rotation. The
// renderer draws pages unturned; a turned page goes first into a temporary
// file of raw rows, which is then written turned into the picture file.
#include "render/context/render_request.h"

// ripRenderPage of `request`, its picture turned clockwise by `rotation`
// quarter turns (0 to 3; 0 renders straight into the file). The request's
// width and height are those of the unturned picture. Raw rows cannot be
// turned: error 14 "Raw rows are written unturned" (32-bit RGB, only ever
// raw rows, goes to ripRenderPage as it is). A page
// drawn with an error that still writes its picture (nodes left out, a
// content that could not be read) is turned and written, and its error
// returned; any other failure leaves no file. 0 or the error code.
int ripRenderPageTurned(const RenderRequest* request, int rotation);
