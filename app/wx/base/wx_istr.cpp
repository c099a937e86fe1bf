/*
 * Converts both ways through UTF-8. Each converter returns a buffer this code must free, so the
 * text is copied out first; a null buffer gives an empty string.
 */
#include "wx/base/wx_istr.h"

#include <cstdlib>

#include "core/text/istr_convert.h"

wxString wxFromIstr(const std::u16string& text) {
  char* utf8 = istrtoUTF8Alloc(text.c_str());
  const wxString result = wxString::FromUTF8(utf8 ? utf8 : "");
  std::free(utf8);
  return result;
}

std::u16string istrFromWx(const wxString& text) {
  char16_t* converted = utf8toistrAlloc(text.utf8_str());
  const std::u16string result = converted ? converted : u"";
  std::free(converted);
  return result;
}
