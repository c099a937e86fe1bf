#pragma once
// The link/box frame: a page box (view/tools/page_box.h) that marks an
// annotation item of the document's list, a link ("Link") or one of the
// private boxes that tell the content export which areas of a page to keep
// as a table ("Tarvel Table Box") or a picture ("Tarvel Image Box"), or to
// crop ("Tarvel Crop Box"). A new frame makes an item of its mode's kind
// and writes it into the document; a moved or resized one writes the
// item's new rectangle.
#include <string>

#include "shell/link_edit.h"
#include "view/tools/page_box.h"

struct AnnotItem;

// What a new link does: the Link Properties dialog's choices and the view
// a go-to link then leads to.
struct LinkRequest {
  LinkDialogState dialog;
  LinkViewSpot shown;
};

// The kind an item of mouse mode `mode` is made of: 3 "Tarvel Table Box",
// 4 "Link", 5 "Tarvel Image Box", 6 "Tarvel Crop Box"; null for others
// (kind 0 of BoxAtPoint: any).
const char* boxKindOfMode(int mode);

class AnnotBox : public PageBox {
 public:
  explicit AnnotBox(ToolHost* host) : PageBox(host) {}

  // The item's rectangle and pages; shown (the box tools show every box).
  bool GetRect(FPRect* rect, PageRange* range, bool* visible) const override;
  PageRGB GetColour() const override;
  // A new item of the mode's kind over the frame, written into the
  // document and marked; a table box's note about saving shown whatever
  // happened. A link takes the link request (SetLinkRequest).
  int Create(int mode, int page) override;
  // The item takes the frame's rectangle; a write that fails puts the old one back.
  int Commit() override;
  // The item's frame with its kind's name; nothing unless `enabled`.
  bool Draw(bool handles, bool enabled, BoxFrame* frame) const override;
  bool HasObject() const override { return annot_ != nullptr; }

  // Marks `item` (null: nothing, the box hidden); the frame becomes its rectangle.
  void SetAnnot(AnnotItem* item);
  AnnotItem* GetAnnot() const { return annot_; }
  // Repaints the marked item's frame and marks nothing.
  void RemoveFromScreen();
  // The pages a new box of mode `mode` applies to (text of at most 12
  // characters), its flags and second answer: the page shown alone,
  // visible, confirmed. 31 "User cancelled annotation creation" for a
  // link, whose page is its own.
  int GetPageScope(int mode, std::string* range, int* flags, int* second) const;
  // The page rectangle (upright page space) a new item takes instead of
  // the frame's: a link made after the view moved on.
  void SetPageRect(const FPRect& rect);
  // What a new link does (not owned; null: no link can be made).
  void SetLinkRequest(const LinkRequest* request) { link_ = request; }

 private:
  AnnotItem* CreateAnnot(int mode, int page);
  FPDoc* Document() const;

  AnnotItem* annot_ = nullptr;  // the list's, not owned
  bool hasPageRect_ = false;
  FPRect pageRect_{};
  const LinkRequest* link_ = nullptr;
};
