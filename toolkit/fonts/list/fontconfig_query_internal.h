#pragma once
// Asking fontconfig for installed fonts, shared by the lookups by language
// and by name.
#include <fontconfig/fontconfig.h>

#include <functional>
#include <string>

// A font our TrueType reader takes: TrueType outlines (no CFF), the first
// face of its file.
bool fcIsReadableTrueType(FcPattern* font);

// Completes `pattern` with fontconfig's configured substitutions and
// defaults and walks the installed fonts in its order of preference (the
// best match first, as every program that asks it gets): the file of the
// first font that `fits` accepts, "" for none or when fontconfig fails.
// `pattern` stays the caller's.
std::string fcFirstFittingFile(FcPattern* pattern, const std::function<bool(FcPattern*)>& fits);

// Runs `use` with the engine's own fontconfig configuration, null when
// fontconfig cannot load one. Loading it reads every configuration file
// and cache (about a tenth of a second), so it is loaded once, at the
// first use, and kept until fcConfigDrop; the process's default
// configuration is left alone. Calls from several threads take turns.
void fcWithConfig(const std::function<void(FcConfig*)>& use);

// Drops the configuration (the engine stops); the next use loads it again.
void fcConfigDrop();
