#pragma once
// Asking fontconfig for installed fonts, shared by the lookups by language
// and by name.
#include <fontconfig/fontconfig.h>

#include <functional>
#include <string>

// The configuration every query of this process asks: fontconfig's
// configuration and font caches read once at the first query (reading them
// costs more than the query itself) and kept to the end of the process; a
// configuration of our own, so the library's default one is left alone.
// Null when fontconfig cannot load one.
FcConfig* fcSharedConfig();

// A font our TrueType reader takes: TrueType outlines (no CFF), the first
// face of its file.
bool fcIsReadableTrueType(FcPattern* font);

// Completes `pattern` with fontconfig's configured substitutions and
// defaults and walks the installed fonts in its order of preference (the
// best match first, as every program that asks it gets): the file of the
// first font that `fits` accepts, "" for none or when fontconfig fails.
// `pattern` stays the caller's.
std::string fcFirstFittingFile(FcPattern* pattern, const std::function<bool(FcPattern*)>& fits);
