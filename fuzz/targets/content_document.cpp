/*
 * Builds a small PDF in memory around the caller's bytes. Objects 1 to 13 never change, so they
 * are laid out once and kept with their byte offsets. Each document copies that prefix, appends
 * the bytes as stream object 14, then writes the cross-reference table and trailer from the
 * recorded offsets.
 */
#include "content_document.h"

#include <cstdio>
#include <vector>

namespace folvo::fuzz {

namespace {

// Every kind of resource content can name: fonts (standard, TrueType
// without a program, Identity-H CID), an image and a form XObject, a
// graphics state, Indexed and Separation spaces and a property list.
const char* const kObjects[] = {
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources 4 0 R /Contents 14 0 R >>",
    "<< /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R >> /XObject << /Im1 9 0 R /Fm1 10 0 R >>"
    " /ExtGState << /GS1 << /CA 0.5 /ca 0.7 /LW 2 /Font [5 0 R 9] /D [[3 1] 0] >> >>"
    " /ColorSpace << /CS1 [/Separation /Spot /DeviceCMYK 11 0 R] /CS2 [/Indexed /DeviceRGB 1 <ff000000ff00>] >>"
    " /Properties << /MC1 << /Title (x) /ActualText (y) >> >> >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FirstChar 32 /LastChar 40"
    " /Widths [278 278 355 556 556 889 667 191 333] /Encoding /WinAnsiEncoding /FontDescriptor 12 0 R >>",
    "<< /Type /Font /Subtype /Type0 /BaseFont /Arial /Encoding /Identity-H /DescendantFonts [8 0 R] >>",
    "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Arial /CIDSystemInfo << /Registry (Adobe)"
    " /Ordering (Identity) /Supplement 0 >> /DW 500 /W [1 [600 700] 3 5 400] /FontDescriptor 12 0 R >>",
    nullptr,  // 9: the image, a stream
    nullptr,  // 10: the form, a stream
    "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.5 0 1] /N 1 >>",
    "<< /Type /FontDescriptor /FontName /Arial /Flags 32 /FontBBox [-665 -325 2000 1040] /ItalicAngle 0"
    " /Ascent 905 /Descent -212 /CapHeight 716 /StemV 80 >>",
    "<< /Title (form) >>",
};

struct StreamObject {
  int number;
  std::string dict;
  std::string data;
};

// The image data needs its explicit length, 2 x 2 pixels x 3 bytes = 12, because a plain C string
// would end at its first zero byte.
std::vector<StreamObject> streamObjects() {
  return {
      {9, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB >>",
       std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12)},
      {10,
       "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [1 0 0 1 2 2]"
       " /Resources << /Font << /F1 5 0 R >> /Properties << /P0 13 0 R >> >> >>",
       "0 0 5 5 re f /Tag /P0 BDC BT /F1 4 Tf 1 1 Td (f) Tj ET EMC"},
  };
}

// One past the 13 entries of kObjects, and the number the page's /Contents names: adding an object
// there means changing both.
constexpr int kContentNumber = 14;

// The offset is taken before the text is appended, so it points at the object's number. `offsets`
// must already have a slot for `number`.
void appendObject(std::string* file, std::vector<long>* offsets, int number, const std::string& body) {
  (*offsets)[number] = static_cast<long>(file->size());
  *file += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
}

// `dict` must end in ">>", which is cut off to let /Length in: "<< >>" with 5 bytes becomes "<<
// /Length 5 >>". The length leaves out the newline before endstream.
std::string streamBody(const std::string& dict, const uint8_t* data, size_t size) {
  std::string body = dict.substr(0, dict.size() - 2) + "/Length " + std::to_string(size) + " >>\nstream\n";
  body.append(reinterpret_cast<const char*>(data), size);
  return body + "\nendstream";
}

// The file up to the content stream, and the offsets of its objects.
struct Template {
  std::string head;
  std::vector<long> offsets;
};

const Template& documentTemplate() {
  static const Template kTemplate = [] {
    Template t;
    t.head = "%PDF-1.4\n";
    // Slot 0 stands for the free entry, so object numbers index directly; slot 14 stays 0 here and
    // is filled in each document's own copy.
    t.offsets.assign(kContentNumber + 1, 0);
    const std::vector<StreamObject> streams = streamObjects();
    int number = 1;
    for (const char* text : kObjects) {
      if (text) {
        appendObject(&t.head, &t.offsets, number, text);
      } else {
        for (const StreamObject& s : streams) {
          // A null entry takes its body from the stream of the same number; without one, no object
          // would be written and its offset would stay 0.
          if (s.number == number)
            appendObject(&t.head, &t.offsets, number,
                         streamBody(s.dict, reinterpret_cast<const uint8_t*>(s.data.data()), s.data.size()));
        }
      }
      ++number;
    }
    return t;
  }();
  return kTemplate;
}

}  // namespace

std::string contentDocument(const uint8_t* data, size_t size) {
  const Template& t = documentTemplate();
  std::string file = t.head;
  std::vector<long> offsets = t.offsets;
  appendObject(&file, &offsets, kContentNumber, streamBody("<< >>", data, size));
  const long xref = static_cast<long>(file.size());
  file += "xref\n0 " + std::to_string(kContentNumber + 1) + "\n0000000000 65535 f \n";
  for (int number = 1; number <= kContentNumber; ++number) {
    char entry[24];
    // Each entry must be exactly 20 bytes, hence the space before the newline. Object 1 follows
    // the 9-byte header line, so its entry starts 0000000009.
    std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", offsets[number]);
    file += entry;
  }
  file += "trailer\n<< /Size " + std::to_string(kContentNumber + 1) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  return file;
}

bool writeContentDocument(const RunFolder& folder, const uint8_t* data, size_t size, std::string* path) {
  if (!folder.ready()) return false;
  const std::string document = contentDocument(data, size);
  *path = folder.file("content.pdf");
  return writeInput(*path, reinterpret_cast<const uint8_t*>(document.data()), document.size());
}

}  // namespace folvo::fuzz
