/*
 * Decides from the OS/2 table's fsType whether a font program may be embedded, letting a program
 * without that table pass.
 */
#include "fonts/sfnt/tt_os2.h"

#include "core/base/error_status.h"
#include "fonts/sfnt/tt_bytes_internal.h"
#include "fonts/sfnt/tt_tables_internal.h"

namespace {

// fsType follows version, xAvgCharWidth, usWeightClass and usWidthClass.
constexpr uint32_t kFsTypeOffset = 8;
constexpr uint16_t kUsageMask = 0x000F;
constexpr uint16_t kRestrictedLicence = 0x0002;
constexpr uint16_t kBitmapOnly = 0x0200;

}  // namespace

int ttCheckEmbedding(const TTTables* tt, const char* name) {
  const TTTableEntry* os2 = ttFindTable(tt, "OS/2");
  if (!os2) return 0;
  TTBytes in = ttTableOnlyReader(tt, os2);
  uint16_t fsType = 0;
  if (ttSkip(&in, kFsTypeOffset) != 0 || ttReadU16(&in, &fsType) != 0)
    return trvSetError(kErrParsing, "Cannot parse font file");
  // The low four bits are compared as one value, so 0x0002 is refused but 0x0006, which adds a
  // more lenient bit, passes. Bitmap-only refuses whatever they say.
  if ((fsType & kUsageMask) == kRestrictedLicence || (fsType & kBitmapOnly))
    return trvSetError(kErrPermissionDenied, "Font '%s' may not be embedded (OS/2 fsType 0x%04X)", name, fsType);
  return 0;
}
