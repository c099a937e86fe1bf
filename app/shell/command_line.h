#pragma once
// The program's command line: a document path and options /key=value (or
// -key=value). Parameters are read one by one as the framework hands them on.
#include <string>

class AppCommandLineInfo {
 public:
  // One parameter: `param` without its leading '/' or '-' when `isFlag`.
  void ParseParam(const char* param, bool isFlag, bool isLast);

  std::string action;        // "/action=": what the program does (empty: show the window)
  std::string joinedParams;  // the non-flag parameters, one blank between each two
  std::string fileName;      // the first non-flag parameter: the document to open
  // The rectangle of the image and table jobs, 16.16 fixed point on the command line.
  float top = 0, bottom = 0, left = 0, right = 0;
  int page = 0;
  int linkId = 0;
  int nofPages = 0;
  int windowTop = 0;
  int windowLeft = 0;
  int windowPositionGiven = 0;  // 1 once /wleft= or /wtop= was given

 private:
  bool takeOption(const char* param);
};

// Whether `arg` is an option rather than a path: "-" always; "/" only when
// letters follow up to an "=" or the end, since paths here start with "/".
bool isCommandLineFlag(const char* arg);

// Every argument after the program's name, in order, through ParseParam.
void parseCommandLine(AppCommandLineInfo* info, int argc, const char* const* argv);
