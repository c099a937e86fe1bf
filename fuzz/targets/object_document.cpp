/*
 * Assembles PDF text by appending, with the input bytes copied unchanged between the header and
 * the fixed objects.
 */
#include "object_document.h"

namespace folvo::fuzz {

std::string pdfObject(int number, const std::string& body) {
  return std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
}

std::string objectDocument(const uint8_t* data, size_t size, const std::string& fixed, int catalog) {
  std::string file = "%PDF-1.4\n";
  file.append(reinterpret_cast<const char*>(data), size);
  file += "\n" + fixed;
  // With 5 input bytes and 20 of fixed objects, 9 + 5 + 1 + 20 gives 35.
  const std::size_t trailer = file.size();  // counted from the header, which starts the file
  file += "trailer\n<< /Size 10000 /Root " + std::to_string(catalog) + " 0 R >>\nstartxref\n" +
          std::to_string(trailer) + "\n%%EOF\n";
  return file;
}

}  // namespace folvo::fuzz
