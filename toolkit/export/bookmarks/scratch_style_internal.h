#pragma once
// A plain style with a new output map, the active style while it lives (the
// one active before comes back), for text written as the export writes it
// while no export runs.
struct OutputMap;
struct TRVStyle;

class ScratchStyle {
 public:
  ScratchStyle();
  ~ScratchStyle();
  ScratchStyle(const ScratchStyle&) = delete;
  ScratchStyle& operator=(const ScratchStyle&) = delete;
  // 0, or the error of making the style or its map.
  int code() const { return code_; }

 private:
  TRVStyle* previous_;
  TRVStyle* style_;
  OutputMap* map_;
  int code_ = 0;
};
