// What a page's resources name, read as pages read them: the input holds
// object definitions (the pages' /Resources is object 9999, the rest
// whatever it names), followed by a fixed catalog, page tree, pages and
// contents (objects 9900 on) that use every kind of resource. The file has
// no cross-reference table, so the objects are found by the rebuild, the
// fixed ones winning. Every page is read, and every font is asked about
// every code. Run it with low memory and time
// limits: a resource that costs far more than its bytes is a fault here.
#include <cstdlib>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/char_string_alloc.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_resources.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font.h"
#include "fonts/font/text_widths.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "object_document.h"

namespace {

using folvo::fuzz::pdfObject;

const char* const kFonts[] = {"F1", "F2", "F3", "F4"};

// One page per use of the resources, so that one that fails leaves the
// others read: every code of every font, every image and form, the colour
// spaces of each use, a shading, a pattern, a graphics state, a property
// list and an inline image in a named space.
const char* const kContents[] = {
    "/GS1 gs 0 0 10 10 re f",
    "/CS1 cs 0.5 0.5 0.5 0.5 scn /CS2 CS 1 SCN 0 0 10 10 re B",
    "/Pattern cs /P1 scn 0 0 10 10 re f",
    "/Sh1 sh",
    "20 0 0 20 0 0 cm /Im1 Do",
    "20 0 0 20 0 0 cm /Im2 Do",
    "/Fm1 Do",
    "/Fm2 Do",
    "/Tag /MC1 BDC EMC",
    "BI /W 2 /H 2 /BPC 8 /CS /CS1 ID \xff\x10\xff\x10\xff\x10\xff\x10 EI",
    "BT /F1 12 Tf 0 100 Td <000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f> Tj ET",
    "BT /F2 12 Tf 0 100 Td (ABCabc 123 \\351\\374) Tj ET",
    "BT /F3 12 Tf 0 100 Td <0001002000410fff3042ffff> Tj ET",
    "BT /F4 12 Tf 0 100 Td (fi fl) Tj ET",
};
constexpr int kPageCount = sizeof kContents / sizeof kContents[0];
// Objects of the fixed part: the catalog, the page tree, then the pages and
// their contents.
constexpr int kCatalog = 9900;
constexpr int kFirstPage = 9902;
constexpr int kFirstContent = kFirstPage + kPageCount;

std::string fixedObjects() {
  std::string kids;
  for (int i = 0; i < kPageCount; ++i) kids += std::to_string(kFirstPage + i) + " 0 R ";
  std::string text = pdfObject(kCatalog, "<< /Type /Catalog /Pages " + std::to_string(kCatalog + 1) + " 0 R >>") +
                     pdfObject(kCatalog + 1, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                                 std::to_string(kPageCount) + " >>");
  for (int i = 0; i < kPageCount; ++i) {
    const std::string content = kContents[i];
    text += pdfObject(kFirstPage + i, "<< /Type /Page /Parent " + std::to_string(kCatalog + 1) +
                                          " 0 R /MediaBox [0 0 200 200] /Resources 9999 0 R /Contents " +
                                          std::to_string(kFirstContent + i) + " 0 R >>");
    text += pdfObject(kFirstContent + i,
                      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  }
  return text;
}

void askFont(FPDoc* doc, FPObj* dict) {
  if (!dict || dict->type != kObjDict) return;
  FPFont* font = fpFontLoad(doc, dict->v.dict);
  if (!font) return;
  FPCharString* codes = fpCharStringAlloc(nullptr, 256);
  for (int code = 0; code < 256 && codes; ++code) {
    codes->entries[code].code = static_cast<uint16_t>(code);
    fpFontCharWidth(font, code);
  }
  if (codes) std::free(fpFontCodesToUnicode(font, codes, 1));
  std::free(codes);
  fpFontUnicodeToCode(font, 0x41);
}

}  // namespace

int fuzzResources(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::fuzz::TempFile file(folvo::fuzz::objectDocument(data, size, fixedObjects(), kCatalog));
  if (!file.path()) return 0;
  trvClearError();
  folvo::OpenDocPtr doc(fpDocOpen(file.path()));
  if (!doc) return 0;  // the input may well break the whole file
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    trvClearError();
    FPPage* page = fpDocGetPage(doc.get(), i);
    if (!page) continue;
    fpPageParse(page);
    if (i == 0) {
      for (const char* name : kFonts) {
        trvClearError();
        askFont(doc.get(), fpPageLookupResource(page, "Font", name, nullptr));
      }
    }
    fpPageRelease(page);
  }
  return 0;
}
