#pragma once
// An output file of an export job written whole: its sink is pushed while
// the job writes, and the file is put in place only by commit(); a file
// not committed never appears.
#include <string>

#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "export/sinks/file_nozzle.h"
#include "export/sinks/nozzle_write.h"

class WholeFile {
 public:
  explicit WholeFile(const std::string& path) : sink_(trvFileNozzleCreateAtomic(path.c_str(), 1)) {
    if (sink_ && trvNozzlePush(sink_) != 0) {
      trvNozzleClose(sink_);
      sink_ = nullptr;
    }
  }
  ~WholeFile() {
    if (!sink_) return;
    const std::string message = trvGetErrorMsg();
    const int code = trvGetError();
    trvNozzlePop();
    if (code) trvSetError(code, "%s", message.c_str());
  }
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  bool open() const { return sink_ != nullptr; }
  int commit() { return trvFileNozzleCommit(sink_); }

 private:
  Nozzle* sink_;
};

