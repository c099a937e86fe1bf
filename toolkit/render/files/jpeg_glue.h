#pragma once
// libjpeg compression set up so that every library error reaches the
// toolkit: the error exit records error 32 "JPEG Compression Engine : %s"
// with the library's message and jumps back to the setjmp of the caller,
// which must be a plain function owning no C++ objects. Messages that are
// not errors go to the trace.
#include <csetjmp>
#include <cstdint>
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

// What a compression is started with.
struct JpegSetup {
  FILE* file;
  int width;
  int height;
  int components;  // 1 grey, 3 RGB
  int dpi;
  int progressive;
  int quality;
  const char* firstComment;   // comment markers written after the tables; null: none
  const char* secondComment;
};

// Creates the compressor in `compressor` and starts it: the JFIF density in
// dots per inch, the quality with baseline tables, progressive scans when
// asked, every table written, then the comments. 0, or error 32.
int jpegGlueStart(JpegCompressor* compressor, const JpegSetup& setup);

// One scan line, and the end of the compression, each under its own jump
// point: 0, or error 32 when libjpeg fails.
int jpegGlueWriteScanline(JpegCompressor* compressor, uint8_t* row);
int jpegGlueFinish(JpegCompressor* compressor);

// A comment marker of the text (nothing for null or empty text; at most a
// marker's length).
void jpegGlueWriteComment(j_compress_ptr cinfo, const char* text);
