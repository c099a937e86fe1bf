#pragma once
// The page view's page boxes and what the view does with them: its one
// link/box frame (view/tools/annot_box.h) and its one article frame
// (view/tools/article_box.h), finding boxes and beads under the pointer,
// starting, completing and drawing them, and finishing an article. The
// tools of the Table box, Link and Image box modes (view/tools/box_tools.h)
// and of the Article mode (view/tools/article_tool.h) drive them; the
// frames outlive those tools, so that Link Properties makes its link
// whichever mode is chosen meanwhile.
#include <vector>

#include "view/tools/annot_box.h"
#include "view/tools/article_box.h"
#include "view/tools/page_tool.h"

class PageBoxes {
 public:
  explicit PageBoxes(ToolViewHost* host) : host_(host), linkBox_(host), articleBox_(host) {}
  PageBoxes(const PageBoxes&) = delete;
  PageBoxes& operator=(const PageBoxes&) = delete;

  AnnotBox& LinkBox() { return linkBox_; }
  const AnnotBox& LinkBox() const { return linkBox_; }
  ArticleBox& Article() { return articleBox_; }
  const ArticleBox& Article() const { return articleBox_; }

  // --- Links and boxes (modes 3 to 5) ---------------------------------------
  // The item of mode `kind`'s kind (0: any) under `point` (scroll
  // coordinates) whose pages start on the page shown, the smallest of
  // several, searched after `after` (null: from the list's head); its
  // rectangle (scroll coordinates) into `rect`. Null when none.
  AnnotItem* BoxAtPoint(AnnotItem* after, ViewPoint point, int kind, ViewRect* rect) const;
  // The crop box of the page shown, searched after `after`; null when none.
  AnnotItem* CropBoxOfPage(AnnotItem* after) const;
  // A press in mode `mode`: on a box of the mode's kind, a resize from its
  // corner handle or a move; elsewhere a new frame.
  void BeginBoxAt(int mode, ViewPoint point);
  // A new box of mode `mode` on page `page` over the link/box frame
  // dragged out on it (a frame under 40 pixels both ways makes nothing),
  // or over `pageRect` (upright page space) when given: a link made after
  // the view moved on; `link` says what a link does. The item goes into
  // the document's list. 0, or the toolkit's error (31 quietly).
  int CommitBoxCreate(int mode, int page, const FPRect* pageRect, const LinkRequest* link);
  // The frames of the annotation list that mode `mode` shows, and the
  // link/box frame's (with its handles when `handles`).
  void RefreshBoxFrames(int mode, bool handles, PaintTarget target, std::vector<FrameLabel>* labels) const;
  void InvalidateAllAnnotBoxes();
  // The link/box frame from two corners (scroll coordinates, in any
  // order); its rectangle in upright page space, in order.
  FPRect SetBoxFromPoints(ViewPoint first, ViewPoint second);
  // The link/box frame marks nothing.
  void ResetAnnotBox();
  // Both frames mark nothing, an article being extended finished first
  // (with its dialog when `articleDialog`).
  void ResetBoxes(bool articleDialog);
  // The link/box frame counts as changed (Link Properties replaced its link).
  void MarkLinkBoxChanged() { linkBox_.SetChanged(true); }
  // A Delete in modes 3 to 5: the marked item leaves the page and the
  // document. False when none is marked.
  bool DeleteMarkedAnnot();

  // --- Article beads (mode 2) ------------------------------------------------
  // Finishes the article being extended: its entries through the Article
  // Properties dialog with `showDialog` (Cancel keeps extending: 0), a
  // failure told as "Cannot finish article off"; then the frame marks
  // nothing. 1 unless cancelled.
  int EndArticleEdit(bool showDialog);
  // A new bead over the frame dragged out when it is valid (40 pixels one
  // way): 0 or the toolkit's error.
  int CommitArticleBoxCreate();
  // Finishes the article (with its dialog) and marks nothing.
  void ResetArticleBox();
  void InvalidateAllBeads();
  // The beads of the page shown (of `thread` only when given) with their
  // numbers; the marked one with its handles and "+".
  void DrawThreadBeads(const FPObj* thread, PaintTarget target, std::vector<FrameLabel>* labels) const;
  // The first bead of the document's threads on the page shown under
  // `point` (scroll coordinates), its rectangle (scroll coordinates) into
  // `rect`; null when none.
  FPObj* BeadAtPoint(ViewPoint point, ViewRect* rect) const;

 private:
  CSollexVantaDoc* Document() const { return host_->GetAppDocument(); }
  int PageNumber() const { return host_->Model().GetPageNumber(); }

  ToolViewHost* host_;
  AnnotBox linkBox_;
  ArticleBox articleBox_;
};
