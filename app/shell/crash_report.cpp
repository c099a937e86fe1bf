/*
 * Work is split between a quiet moment and the crash. installCrashHook looks up paths, names,
 * build text and time offset while the process is healthy and leaves them in gSetUp; only then
 * does it register onFatalSignal. On a fatal signal writeReport combines those stored facts with
 * the current clock and memory figures, formats them into a CrashText on the stack, and writes
 * that and the stack frames through a file descriptor. The handler then lets the signal take its
 * default course.
 */
#include "shell/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "shell/app_context.h"
#include "shell/product_version.h"

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kFactSize = 520;

// Everything the handler needs, gathered when the hook is installed.
struct CrashSetUp {
  char reportPath[4096];
  char programPath[kFactSize];
  char userName[200];
  char build[129];
  char osName[kFactSize];
  char osVersion[kFactSize];
  long gmtOffset;
  int processors;
  int processorType;
  bool hasBuild, hasProgram, hasUser;
};

// A signal handler receives no context of its own, so the facts have to be global. gatherSetUp
// fills them before any handler is registered; afterwards they are only read.
CrashSetUp gSetUp;

// strncpy adds no terminator when the text fills the space, so the last byte is set by hand.
// Longer texts are cut silently, and `size` must be at least 1.
void copyFact(char* out, std::size_t size, const char* text) {
  std::strncpy(out, text, size - 1);
  out[size - 1] = '\0';
}

// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
void civilFromDays(long long days, int* year, int* month, int* day) {
  // Counts from 1 March of year 0 instead, so that a leap day is the last day of its year. Day 0
  // becomes 719468: era 4, day of era 135080, year of era 369, day of year 306, mp 10, which gives
  // 1 January 1970.
  days += 719468;
  // Integer division truncates towards zero; the adjustment makes negative day counts round down
  // to the earlier 400-year era.
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long dayOfEra = days - era * 146097;
  long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long long mp = (5 * dayOfYear + 2) / 153;
  *day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2 ? 1 : 0));
}

void fillClock(CrashFacts* facts) {
  // The offset was stored at installation, which spares the handler a time zone lookup. A daylight
  // saving change since then is not reflected.
  long long local = static_cast<long long>(time(nullptr)) + gSetUp.gmtOffset;
  long long days = local / 86400;
  long long seconds = local % 86400;
  // Before 1970 the remainder can be negative: -1 gives day 0 and second -1, which becomes second
  // 86399 of day -1.
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  civilFromDays(days, &facts->year, &facts->month, &facts->day);
  facts->hour = static_cast<int>(seconds / 3600);
  facts->minute = static_cast<int>(seconds / 60 % 60);
  facts->second = static_cast<int>(seconds % 60) & ~1;  // two-second resolution
}

// Pages of the process's address space in use, from /proc/self/statm.
unsigned long long addressSpaceUsed() {
  int fd = open("/proc/self/statm", O_RDONLY);
  if (fd < 0) return 0;
  char text[64];
  ssize_t length = read(fd, text, sizeof text - 1);
  close(fd);
  unsigned long long pages = 0;
  // Only the first field, the total program size, is wanted, so parsing stops at the space after
  // it. A failed read returns -1, the loop never starts and the result is 0.
  for (ssize_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i) pages = pages * 10 + (text[i] - '0');
  return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}

void fillMemory(CrashFacts* facts) {
  struct sysinfo info {};
  // If this call fails, the memory amounts and the percentage keep the zeros the caller
  // initialised them with.
  if (sysinfo(&info) == 0) {
    unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
    facts->physical = info.totalram * unit;
    facts->physicalFree = info.freeram * unit;
    facts->paging = info.totalswap * unit;
    facts->pagingFree = info.freeswap * unit;
    // Multiplying before dividing keeps the integer percentage: 16 units in total with 4 free
    // gives 1200 / 16 = 75.
    facts->memoryLoad = facts->physical ? static_cast<int>((facts->physical - facts->physicalFree) * 100 /
                                                           facts->physical)
                                        : 0;
  }
  struct rlimit limit {};
  bool limited = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  // Without a limit the space counts as 2^47 bytes, printed as 134217728 MBytes.
  facts->addressSpace = limited ? limit.rlim_cur : (1ULL << 47);
  unsigned long long used = addressSpaceUsed();
  // The values are unsigned, so a plain subtraction would wrap to a huge number if use exceeded
  // the limit.
  facts->addressSpaceFree = used < facts->addressSpace ? facts->addressSpace - used : 0;
}

void writeReport(int signal) {
  CrashFacts facts{};
  fillClock(&facts);
  facts.programPath = gSetUp.hasProgram ? gSetUp.programPath : nullptr;
  facts.userName = gSetUp.hasUser ? gSetUp.userName : nullptr;
  facts.version = getProductVersion();
  facts.build = gSetUp.hasBuild ? gSetUp.build : nullptr;
  facts.osName = gSetUp.osName;
  facts.osVersion = gSetUp.osVersion;
  facts.processors = gSetUp.processors;
  facts.processorType = gSetUp.processorType;
  fillMemory(&facts);
  CrashText text;
  writeCrashSystemInfo(facts, &text);
  text.add("Signal: ");
  text.addNumber(static_cast<unsigned long long>(signal));
  text.add("\nBacktrace:\n");
  // Truncation keeps only the latest crash in the file, and mode 0600 lets only the owner read a
  // newly created one.
  int fd = open(gSetUp.reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // The facts go out before the stack is walked, so they are already in the file if unwinding a
  // damaged stack faults.
  ssize_t written = write(fd, text.data(), text.size());
  void* frames[64];
  int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, fd);
  if (written >= 0) fsync(fd);
  close(fd);
}

void onFatalSignal(int signal) {
  // Set before the report starts: if writing it raises another of the hooked signals, the second
  // entry skips the report and goes straight to the default action instead of looping.
  static volatile sig_atomic_t reporting = 0;
  if (!reporting) {
    reporting = 1;
    writeReport(signal);
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  // The signal is blocked while its own handler runs, so this one stays pending and ends the
  // process by the restored default action once the handler returns.
  raise(signal);
}

void gatherSetUp(const std::string& folder, const std::string& programFolder) {
  copyFact(gSetUp.reportPath, sizeof gSetUp.reportPath, (folder + "/ERRORLOG.TXT").c_str());
  // readlink does not terminate its result, hence the byte held back here and the terminator
  // placed at the returned length.
  ssize_t length = readlink("/proc/self/exe", gSetUp.programPath, sizeof gSetUp.programPath - 1);
  gSetUp.hasProgram = length > 0;
  gSetUp.programPath[gSetUp.hasProgram ? length : 0] = '\0';
  const struct passwd* user = getpwuid(getuid());
  gSetUp.hasUser = user && user->pw_name;
  if (gSetUp.hasUser) copyFact(gSetUp.userName, sizeof gSetUp.userName, user->pw_name);
  std::ifstream build(programFolder + "/build.txt", std::ios::binary);
  // A file shorter than the buffer makes the read fail formally, yet gcount still tells how many
  // bytes arrived. A missing file gives 0 and so no build; a longer one is cut at 128 bytes.
  build.read(gSetUp.build, sizeof gSetUp.build - 1);
  gSetUp.hasBuild = build.gcount() > 0;
  gSetUp.build[gSetUp.hasBuild ? build.gcount() : 0] = '\0';
  struct utsname system {};
  bool named = uname(&system) == 0;
  copyFact(gSetUp.osName, sizeof gSetUp.osName, named ? system.sysname : "unknown system");
  copyFact(gSetUp.osVersion, sizeof gSetUp.osVersion, named ? system.release : "unknown version");
  gSetUp.processors = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  gSetUp.processorType = named && std::strcmp(system.machine, "x86_64") == 0 ? 8664 : 0;
  time_t now = time(nullptr);
  struct tm local {};
  gSetUp.gmtOffset = localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

}  // namespace

// Stops one byte short of the buffer, which starts zeroed, so data() stays terminated even when
// text was dropped.
void CrashText::add(const char* text) {
  while (*text && length_ + 1 < sizeof buffer_) buffer_[length_++] = *text++;
}

// Digits are produced from the lowest up and then reversed: 7 with two digits yields '7', '0' and
// prints "07". The do loop makes zero print as "0". `minDigits` must not exceed 24, the size of
// the digit array.
void CrashText::addNumber(unsigned long long value, int minDigits) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 || count < minDigits);
  char text[25];
  for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
  text[count] = '\0';
  add(text);
}

unsigned long long megabytesRoundedUp(unsigned long long bytes) {
  // Testing the remainder avoids the overflow that adding 1048575 first could cause near the top
  // of the range; 1048577 bytes give 2.
  return bytes / 1048576 + (bytes % 1048576 ? 1 : 0);
}

void writeCrashSystemInfo(const CrashFacts& f, CrashText* out) {
  out->add("Error occurred at ");
  out->addNumber(f.month);
  out->add("/");
  out->addNumber(f.day);
  out->add("/");
  out->addNumber(f.year);
  out->add(" ");
  out->addNumber(f.hour, 2);
  out->add(":");
  out->addNumber(f.minute, 2);
  out->add(":");
  out->addNumber(f.second, 2);
  out->add(".\n");
  out->add(f.programPath ? f.programPath : "Unknown");
  out->add(", run by ");
  out->add(f.userName ? f.userName : "Unknown");
  out->add(".\n");
  int whole = 0, tenth = 0;
  versionDigits(f.version, &whole, &tenth);
  out->add("Version:  ");
  out->addNumber(whole);
  out->add(".");
  out->addNumber(tenth);
  out->add("\n");
  if (f.build) {
    out->add("Build:  ");
    out->add(f.build);
    out->add("\n");
  }
  out->add("Operating system:  ");
  out->add(f.osName);
  out->add(" (");
  out->add(f.osVersion);
  out->add(").\n");
  out->addNumber(f.processors);
  out->add(" processor(s), type ");
  out->addNumber(f.processorType);
  out->add(".\n");
  out->addNumber(f.memoryLoad);
  out->add("% memory in use.\n");
  const struct {
    unsigned long long bytes;
    const char* what;
  } amounts[] = {
      {f.physical, " MBytes physical memory.\n"},       {f.physicalFree, " MBytes physical memory free.\n"},
      {f.paging, " MBytes paging file.\n"},             {f.pagingFree, " MBytes paging file free.\n"},
      {f.addressSpace, " MBytes user address space.\n"}, {f.addressSpaceFree, " MBytes user address space free.\n"},
  };
  for (const auto& amount : amounts) {
    out->addNumber(megabytesRoundedUp(amount.bytes));
    out->add(amount.what);
  }
}

std::string crashReportFolder() { return userFolder("XDG_STATE_HOME", ".local/state"); }

void installCrashHook(const std::string& folder, const std::string& programFolder) {
  std::error_code error;
  // With an error code passed, a failure here does not throw. If the folder is still absent at a
  // crash, opening the report fails and the signal is simply passed on.
  std::filesystem::create_directories(folder, error);
  gatherSetUp(folder, programFolder);
  // The first backtrace loads its unwinder; a crash must not be the first.
  void* frame[1];
  backtrace(frame, 1);
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kCrashSignals) sigaction(signal, &action, nullptr);
}
