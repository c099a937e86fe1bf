/*
 * Fills output maps with the character replacements one export format needs. createExportOutputMap
 * gives a finished new map, while addExportMapRows puts a table on top of a map the caller already
 * has; both choose constant tables by format and set their rows one at a time through
 * trvOutputMapSetC. A row set later replaces an earlier one for the same code, so the order of
 * tables and calls decides the result. On the first failing row addExportMapRows returns the error
 * with the earlier rows still set, and createExportOutputMap frees the map and returns null.
 */
#include "export/outmap/export_output_map.h"

#include <cstdio>
#include <span>

namespace {

struct MapRow {
  char16_t code;
  // trvOutputMapSetC refuses a text of more than 99 bytes, and trvOutputMapString keeps only the
  // first 11 units of a replacement, so the longer markup entries come out whole only through the
  // other writers.
  const char* text;  // 8-bit; a byte above 127 is that Windows-1252 character
};

// Decompositions that both the 8-bit text table and the entity table hold.
constexpr MapRow kCommonRows[] = {
    {0xFB00, "ff"},  {0xFB01, "fi"},  {0xFB02, "fl"},  {0xFB05, "ft"},  {0x0131, "i"},   {0x0132, "IJ"},
    {0x0133, "ij"},  {0x0141, "L"},   {0x0142, "l"},   {0x017D, "Z"},   {0x01A0, "O'"},  {0x01A1, "o'"},
    {0x01AF, "U'"},  {0x01B0, "u'"},  {0x01C4, "DZ"},  {0x01C7, "LJ"},  {0x01C8, "Lj"},  {0x01C9, "lj"},
    {0x01CA, "NJ"},  {0x01CB, "Nj"},  {0x01CC, "nj"},  {0x01F1, "DZ"},  {0x01F2, "Dz"},  {0x01F3, "dz"},
    {0x02BB, "'"},   {0x02BC, "'"},   {0x02BD, "`"},   {0x2018, "'"},   {0x201A, ","},   {0x2024, "."},
    {0x2025, ".."},  {0x203C, "!!"},  {0x203D, "?!"},  {0x203E, "-"},   {0x2044, "/"},   {0x2070, "0"},
    {0x2071, "1"},   {0x2072, "2"},   {0x2073, "3"},   {0x2074, "4"},   {0x2075, "5"},   {0x2076, "6"},
    {0x2077, "7"},   {0x2078, "8"},   {0x2079, "9"},   {0x2080, "0"},   {0x2081, "1"},   {0x2082, "2"},
    {0x2083, "3"},   {0x2084, "4"},   {0x2085, "5"},   {0x2086, "6"},   {0x2087, "7"},   {0x2088, "8"},
    {0x2089, "9"},   {0x2100, "a/c"}, {0x2101, "a/s"}, {0x2105, "c/o"}, {0x2106, "c/u"}, {0x2114, "lb"},
    {0x2116, "No"},  {0x2117, "(p)"}, {0x2121, "TEL"},
};

// An array of one row, so that addRows can take it as a span. The row answers a trvOutputMapLookup
// of U+FFFD; text written through the map takes code 0's replacement for that unit instead.
constexpr MapRow kUnmappableRow[] = {{0xFFFD, ""}};

// trvOutputMapSetC widens each byte by its value, so U+2019 becomes the unit 0x92, its
// Windows-1252 byte. A hex escape swallows every hex digit after it, which is why U+2103 is two
// adjoining literals: joined, B0C would be read as one number.
constexpr MapRow kTextRows[] = {
    {0x013D, "L\x92"},  {0x013E, "l\x92"},  {0x013F, "L\xB7"},  {0x0140, "l\xB7"},  {0x0149, "\x92n"},
    {0x0152, "\x8C"},   {0x0153, "\x9C"},   {0x0160, "\x8A"},   {0x0161, "\x9A"},   {0x0178, "\xFF"},
    {0x017E, "\x9E"},   {0x0192, "\x83"},   {0x01C5, "D\x9E"},  {0x01C6, "d\x9E"},  {0x2013, "\x96"},
    {0x2014, "\x97"},   {0x2019, "\x92"},   {0x201C, "\x93"},   {0x201D, "\x94"},   {0x201E, "\x84"},
    {0x2020, "\x86"},   {0x2021, "/"},      {0x2022, "\x95"},   {0x2026, "\x85"},   {0x2027, "\xB7"},
    {0x2030, "\x89"},   {0x2032, "\x92"},   {0x2033, "\x94"},   {0x2034, "\x92\x92\x92"}, {0x2035, "\x91"},
    {0x2036, "\x93"},   {0x2037, "\x91\x91\x91"}, {0x2038, "^"}, {0x2039, "\x8B"},  {0x203A, "\x9B"},
    {0x20AC, "\x80"},   {0x2102, "C"},      {0x2103, "\xB0" "C"}, {0x2109, "\xB0" "F"}, {0x2115, "'N'"},
    {0x2120, "SM"},     {0x2122, "\x99"},   {0x2153, "1/3"},    {0x2154, "2/3"},    {0x2155, "1/5"},
    {0x2156, "2/5"},    {0x2157, "3/5"},    {0x2158, "4/5"},    {0x2159, "1/6"},    {0x215A, "5/6"},
    {0x215B, "1/8"},    {0x215C, "3/8"},    {0x215D, "5/8"},    {0x215E, "7/8"},    {0x215F, "1/"},
    {0x2160, "I"},      {0x2161, "II"},     {0x2162, "III"},    {0x2163, "IV"},     {0x2164, "V"},
    {0x2165, "VI"},     {0x2166, "VII"},    {0x2167, "VIII"},   {0x2168, "IX"},     {0x2169, "X"},
    {0x216A, "XI"},     {0x216B, "XII"},    {0x2171, "ii"},     {0x2172, "iii"},    {0x2173, "iv"},
    {0x2174, "v"},      {0x2175, "vi"},     {0x2176, "vii"},    {0x2177, "viii"},   {0x2178, "ix"},
    {0x2179, "x"},      {0x217A, "xi"},     {0x217B, "xii"},    {0x2212, "-"},      {0x02C4, "^"},
};

// The first five rows are the entity table's too.
constexpr MapRow kHtmlRows[] = {
    {0xFFFD, ""},         {0x0022, "&quot;"},   {0x0026, "&amp;"}, {0x003C, "&lt;"},       {0x003E, "&gt;"},
    {0xFB01, "fi"},       {0xFB02, "fl"},       {0x02BB, "&#x2018;"}, {0x02BC, "&#x2019;"}, {0x02BD, "&#x201B;"},
    {0x02C4, "^"},
};
// Counts from the top of kHtmlRows: U+FFFD, the quotation mark, the ampersand and the two angle
// brackets. Moving a row into or out of that group changes the entity table too.
constexpr std::size_t kHtmlEscapeRows = 5;

// The HTML 4 names of U+00A1 to U+00FF; null where the table has no row.
// U+00D0 and U+00F0 are the letters eth (&ETH;, &eth;), not markup.
constexpr const char* kLatin1Entities[] = {
    "&iexcl;",  "&cent;",   "&pound;",  "&curren;", "&yen;",    nullptr,    nullptr,    "&uml;",
    "&copy;",   "&ordf;",   "&laquo;",  "&not;",    nullptr,    "&reg;",    "&macr;",   "&deg;",
    "&plusmn;", "<small><sup>2</sup></small>", "<small><sup>3</sup></small>", "&acute;", "&micro;", "&para;",
    nullptr,    "&cedil;",  "<small><sup>1</sup></small>", "&ordm;", "&raquo;",
    "<small><sup>1</sup></small>/<small>4</small>", "<small><sup>1</sup></small>/<small>2</small>",
    "<small><sup>3</sup></small>/<small>4</small>", "&iquest;", "&Agrave;", "&Aacute;", nullptr, "&Atilde;",
    "&Auml;",   "&Aring;",  "&AElig;",  "&Ccedil;", "&Egrave;", "&Eacute;", "&Ecirc;",  "&Euml;",
    "&Igrave;", "&Iacute;", "&Icirc;",  "&Iuml;",   "&ETH;",    "&Ntilde;", "&Ograve;", "&Oacute;",
    "&Ocirc;",  "&Otilde;", "&Ouml;",   "&times;",  "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;",
    "&Uuml;",   "&Yacute;", "&THORN;",  "&szlig;",  "&agrave;", "&aacute;", "&acirc;",  "&atilde;",
    "&auml;",   "&aring;",  "&aelig;",  "&ccedil;", "&egrave;", "&eacute;", "&ecirc;",  "&euml;",
    "&igrave;", nullptr,    "&icirc;",  "&iuml;",   "&eth;",    "&ntilde;", "&ograve;", "&oacute;",
    "&ocirc;",  "&otilde;", "&ouml;",   "&divide;", "&oslash;", "&ugrave;", "&uacute;", "&ucirc;",
    "&uuml;",   "&yacute;", "&thorn;",  "&yuml;",
};
// The index is the code minus 0xA1, so a gap has to stay as a null: U+00E9 is at 0xE9 - 0xA1 = 72.
// A dropped entry would give the characters after it their neighbour's name; the count of 95
// catches that at build time.
static_assert(sizeof kLatin1Entities / sizeof *kLatin1Entities == 0xFF - 0xA1 + 1);

// U+0192 is the function sign (&fnof;), not an italic "fl".
constexpr MapRow kEntityRows[] = {
    {0x013D, "L'"},      {0x013E, "l'"},       {0x013F, "L."},       {0x0140, "l."},      {0x0149, "'n"},
    {0x0152, "OE"},      {0x0153, "oe"},       {0x0160, "S"},        {0x0161, "s"},       {0x0178, "y"},
    {0x017E, "z"},       {0x0192, "&fnof;"},   {0x01C5, "Dz"},       {0x01C6, "dz"},      {0x2013, "-"},
    {0x2014, "&mdash;"}, {0x2019, "'"},        {0x201C, "&quot;"},   {0x201D, "&quot;"},  {0x201E, "&quot;"},
    {0x2020, "&dagger;"}, {0x2021, "&Dagger;"}, {0x2022, "*"},       {0x2026, "..."},     {0x2027, "."},
    {0x2030, "%thou"},   {0x2032, "'"},        {0x2033, "&quot;"},   {0x2034, "'''"},     {0x2035, "'"},
    {0x2036, "&quot;"},  {0x2037, "'''"},      {0x2038, "'^'"},      {0x2039, "&lt;"},    {0x203A, "&gt;"},
    {0x20AC, "&euro;"},  {0x2102, "'C'"},      {0x2103, "<sup><small>o</small></sup>C"},
    {0x2109, "<sup><small>o</small></sup>F"}, {0x2115, "N"}, {0x2120, "<sup><small>SM</small></sup>"},
    {0x2122, "<sup><small>TM</small></sup>"},
};

// In RTF a backslash starts a control word and braces delimit groups, so unescaped ones in
// document text would be read as commands. U+005C is written as two backslashes, which the C++
// literal doubles again.
constexpr MapRow kRtfRows[] = {{0x005C, "\\\\"}, {0x007B, "\\{"}, {0x007D, "\\}"}, {0x02C4, "^"}};

// A line feed (the join of two lines of a paragraph) is a space: a record
// of the file is one line, and the words of the two lines stay apart. A
// quotation mark stays single: a text value runs to its record's last one,
// and readers keep a doubled mark doubled.
constexpr MapRow kSylkRows[] = {{';', ";;"}, {10, " "}};

int addRows(OutputMap* map, std::span<const MapRow> rows) {
  for (const MapRow& row : rows)
    if (int rc = trvOutputMapSetC(map, row.code, row.text)) return rc;
  return 0;
}

int addLatin1Entities(OutputMap* map) {
  for (int code = 0xA1; code <= 0xFF; ++code)
    if (const char* entity = kLatin1Entities[code - 0xA1])
      if (int rc = trvOutputMapSetC(map, code, entity)) return rc;
  return 0;
}

// U+00E9 gives "\uc1\u233\'e9". From 0x80: a byte above 127 in the
// file would be read in the reader's code page, not as Latin-1.
int addRtfLatin1(OutputMap* map) {
  for (int code = 0x80; code <= 0xFF; ++code) {
    char text[32];
    // The uc1 announces one fallback character after the Unicode number, and the hex escape is
    // that one: readers that know the number skip it, others show it. The longest result is 13
    // characters and a terminator.
    std::snprintf(text, sizeof text, "\\uc1\\u%d\\'%02x", code, code);
    if (int rc = trvOutputMapSetC(map, code, text)) return rc;
  }
  return 0;
}

int addEntityTable(OutputMap* map) {
  // Only the escapes are taken: later rows of kHtmlRows write U+02BB as a numeric reference, where
  // kCommonRows gives a plain apostrophe. Replacements are not mapped again when written, so the
  // ampersand that begins an entity is not escaped in turn.
  int rc = addRows(map, std::span(kHtmlRows).first(kHtmlEscapeRows));
  if (rc == 0) rc = addLatin1Entities(map);
  if (rc == 0) rc = addRows(map, kCommonRows);
  if (rc == 0) rc = addRows(map, kEntityRows);
  return rc;
}

int addTextTable(OutputMap* map) {
  int rc = addRows(map, kUnmappableRow);
  if (rc == 0) rc = addRows(map, kCommonRows);
  if (rc == 0) rc = addRows(map, kTextRows);
  return rc;
}

int addRtfTable(OutputMap* map) {
  const int rc = addRows(map, kRtfRows);
  return rc ? rc : addRtfLatin1(map);
}

}  // namespace

int addExportMapRows(OutputMap* map, ExportMapTable table) {
  switch (table) {
    case kExportMapEncodedText: return addRows(map, kUnmappableRow);
    case kExportMapText: return addTextTable(map);
    case kExportMapHtml: return addRows(map, kHtmlRows);
    case kExportMapHtmlEntities: return addEntityTable(map);
    case kExportMapRtf: return addRtfTable(map);
    case kExportMapSylk: return addRows(map, kSylkRows);
  }
  // Reached only with a value outside the enumeration, which adds no rows and counts as success.
  return 0;
}

OutputMap* createExportOutputMap(ExportMapTable table) {
  OutputMap* map = trvOutputMapCreate();
  // A failed create leaves rc at 0, which skips the cleanup below and returns the null map with
  // the error already set.
  int rc = map ? addExportMapRows(map, table) : 0;
  if (map && rc == 0) rc = trvOutputMapSetC(map, 10, " ");
  // Runs after the table, so the space wins over a table's own row for a control code; a caller
  // that wants a real line break for code 10 has to set it on the returned map. Writing looks up
  // U+FFFD as code 0, so that character comes out as a space too.
  for (int code = 0; map && rc == 0 && code < 32; ++code) rc = trvOutputMapSetC(map, code, " ");
  if (rc != 0) {
    trvOutputMapFree(map);
    return nullptr;
  }
  return map;
}
