#pragma once
// What the HTML style builders share.
#include <initializer_list>
#include <memory>

#include "export/style/trv_style.h"

struct ExportJob;

struct StyleDeleter {
  void operator()(TRVStyle* style) const { trvStyleFree(style); }
};
using StylePtr = std::unique_ptr<TRVStyle, StyleDeleter>;

struct MarkupText {
  int slot;
  const char* open;
  const char* close;
  int priority;
};

struct LinkTextRow {
  int kind;
  const char* open;
  const char* close;
  int mode;
};

// 0, or the first setter's error.
int setMarkups(TRVStyle* style, std::initializer_list<MarkupText> markups);
int setLinkTexts(TRVStyle* style, std::initializer_list<LinkTextRow> links);
// `count` bands with the normal band, their texts from `bands` in order.
int setFontBands(TRVStyle* style, int normal, std::initializer_list<MarkupText> bands);

// A new style filled by `fill` after the job's owned texts are freed;
// null with the error set.
TRVStyle* buildHtmlStyle(ExportJob* job, int (*fill)(ExportJob*, TRVStyle*));

// The simple HTML style's texts put into `style` (the first step of every
// HTML style but the positioned layout).
int fillSimpleHtml(ExportJob* job, TRVStyle* style);
// The HTML 3.2 style's over the simple ones.
int fillHtml32(ExportJob* job, TRVStyle* style);

// The picture section of HTML 3.2 (a centred picture, or with captions a
// one-cell table with the caption below it).
int setHtml32PictureSection(const ExportJob* job, TRVStyle* style);
