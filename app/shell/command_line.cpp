#include "shell/command_line.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <strings.h>

namespace {

enum class OptionKind { Action, Fixed, Integer, WindowInteger };

struct OptionKey {
  const char* name;
  OptionKind kind;
  float AppCommandLineInfo::*fixed;
  int AppCommandLineInfo::*integer;
};

using Info = AppCommandLineInfo;

// The order in which a parameter is tested against the keys.
constexpr OptionKey kOptionKeys[] = {
    {"action", OptionKind::Action, nullptr, nullptr},
    {"left", OptionKind::Fixed, &Info::left, nullptr},
    {"right", OptionKind::Fixed, &Info::right, nullptr},
    {"top", OptionKind::Fixed, &Info::top, nullptr},
    {"bottom", OptionKind::Fixed, &Info::bottom, nullptr},
    {"page", OptionKind::Integer, nullptr, &Info::page},
    {"linkid", OptionKind::Integer, nullptr, &Info::linkId},
    {"nofPages", OptionKind::Integer, nullptr, &Info::nofPages},
    {"wleft", OptionKind::WindowInteger, nullptr, &Info::windowLeft},
    {"wtop", OptionKind::WindowInteger, nullptr, &Info::windowTop},
};

// The leading decimal integer of `text` (after blanks, with a sign); 0 when
// there is none or it does not fit an int.
int leadingInteger(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '+') ++text;
  int value = 0;
  auto result = std::from_chars(text, text + std::strlen(text), value);
  return result.ec == std::errc() ? value : 0;
}

// The value after "key=" when `param` starts with it (key compared without
// regard to case), else null.
const char* valueAfterKey(const char* param, const char* key) {
  std::size_t length = std::strlen(key);
  if (strncasecmp(param, key, length) != 0 || param[length] != '=') return nullptr;
  return param + length + 1;
}

}  // namespace

bool AppCommandLineInfo::takeOption(const char* param) {
  for (const OptionKey& key : kOptionKeys) {
    const char* value = valueAfterKey(param, key.name);
    if (!value || !*value) continue;
    switch (key.kind) {
      case OptionKind::Action:
        action = value;
        break;
      case OptionKind::Fixed:
        this->*key.fixed = static_cast<float>(leadingInteger(value) / 65536.0);
        break;
      case OptionKind::WindowInteger:
        windowPositionGiven = 1;
        [[fallthrough]];
      case OptionKind::Integer:
        this->*key.integer = leadingInteger(value);
        break;
    }
    return true;
  }
  return false;
}

void AppCommandLineInfo::ParseParam(const char* param, bool isFlag, bool /*isLast*/) {
  if (!isFlag) {
    // Pieces are joined with one blank between them; a trailing blank would
    // become part of the file name here.
    if (!joinedParams.empty()) joinedParams += ' ';
    joinedParams += param;
    if (fileName.empty()) fileName = param;
    return;
  }
  takeOption(param);
}

bool isCommandLineFlag(const char* arg) {
  if (arg[0] == '-') return true;
  if (arg[0] != '/') return false;
  const char* p = arg + 1;
  while (std::isalpha(static_cast<unsigned char>(*p))) ++p;
  return p > arg + 1 && (*p == '=' || *p == '\0');
}

void parseCommandLine(AppCommandLineInfo* info, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    bool flag = isCommandLineFlag(argv[i]);
    info->ParseParam(flag ? argv[i] + 1 : argv[i], flag, i == argc - 1);
  }
}
