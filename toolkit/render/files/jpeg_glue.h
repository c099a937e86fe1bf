#pragma once
// libjpeg compression set up so that every library error reaches the
// toolkit: the error exit records error 32 "JPEG Compression Engine : %s"
// with the library's message and jumps back to the setjmp of the caller,
// which must be a plain function owning no C++ objects. Messages that are
// not errors go to the trace.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegCompressor {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  bool created;
};

// Installs the error manager in `compressor` (before jpeg_create_compress).
void jpegGlueInstallErrors(JpegCompressor* compressor);
