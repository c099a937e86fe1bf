// The page view's page operations: its rules are PageOperations'; each
// runs with the view as its host and repaints what changed.
#include "wx/view/sollex_view.h"

// The result from PageOperations is returned unchanged, here and in the methods below. None of
// them repaints or checks its arguments itself: pageOps_ reaches the view through the pageHost_ it
// was constructed with.
int CSollexVantaView::InsertImageFile(const std::string& path, VisObj* replaced) {
  return pageOps_.InsertImageFile(path, replaced);
}

int CSollexVantaView::PlacePdfFromFile(const std::string& path) { return pageOps_.PlacePdfFromFile(path); }

int CSollexVantaView::PlacePageAndSelect(const std::string& path, int page) {
  return pageOps_.PlacePageAndSelect(path, page);
}

// Takes `last` where ResizePages and ExtractPages take `first`; both are plain ints, so the
// compiler will not catch a mix-up.
int CSollexVantaView::DeletePages(int last, int count) { return pageOps_.DeletePages(last, count); }

// `rect` goes on as given, null included.
int CSollexVantaView::CropPages(const std::vector<int32_t>& pages, const FPRect* rect) {
  return pageOps_.CropPages(pages, rect);
}

int CSollexVantaView::ReorderPages(int first, int count, int target, bool before) {
  return pageOps_.ReorderPages(first, count, target, before);
}

int CSollexVantaView::RotatePages(const std::vector<int32_t>& pages, int choice) {
  return pageOps_.RotatePages(pages, choice);
}

int CSollexVantaView::ResizePages(int unit, float w, float h, int first, int count) {
  return pageOps_.ResizePages(unit, w, h, first, count);
}

int CSollexVantaView::ExtractPages(int first, int count) { return pageOps_.ExtractPages(first, count); }

int CSollexVantaView::ExtractSelection() { return pageOps_.ExtractSelection(); }
