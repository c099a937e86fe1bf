#pragma once
// The crash hook: on a fatal signal the program writes ERRORLOG.TXT (the
// system information of the crash report and a backtrace) into the user's
// state folder, starts no other program, and dies of the signal as before.
// What the handler writes is formatted without allocating, by the same code
// that the tests check.
#include <cstddef>
#include <string>

// The facts of a report; texts are the caller's.
struct CrashFacts {
  int month, day, year, hour, minute, second;
  const char* programPath;  // null: "Unknown"
  const char* userName;     // null: "Unknown"
  float version;
  const char* build;  // null: no Build line
  const char* osName;
  const char* osVersion;
  int processors, processorType;
  int memoryLoad;  // percent
  unsigned long long physical, physicalFree, paging, pagingFree, addressSpace, addressSpaceFree;  // bytes
};

// A fixed buffer the handler fills; text beyond it is dropped.
class CrashText {
 public:
  void add(const char* text);
  void addNumber(unsigned long long value, int minDigits = 1);
  const char* data() const { return buffer_; }
  std::size_t size() const { return length_; }

 private:
  char buffer_[4096] = {};
  std::size_t length_ = 0;
};

// The system-information section of a report, one fact a line.
void writeCrashSystemInfo(const CrashFacts& facts, CrashText* out);

// Bytes as whole megabytes, a remainder counting as one more.
unsigned long long megabytesRoundedUp(unsigned long long bytes);

// The folder of ERRORLOG.TXT: $XDG_STATE_HOME/Tarvel/Folvo, else
// ~/.local/state/Tarvel/Folvo.
std::string crashReportFolder();

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT,
// reading build.txt from `programFolder` now. The report goes to
// `folder`/ERRORLOG.TXT (the folder is made here).
void installCrashHook(const std::string& folder, const std::string& programFolder);
