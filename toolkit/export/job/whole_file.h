#pragma once
// An output file of an export job written whole: its sink is pushed while
// the job writes, its text goes to the job's temporary file for the path
// (export/job/job_outputs.h), and commit() completes that file; the job
// puts it in place when the whole job succeeded.
#include <string>

#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "export/job/job_outputs.h"
#include "export/sinks/file_nozzle.h"
#include "export/sinks/nozzle_write.h"

class WholeFile {
 public:
  WholeFile(ExportJob* job, const std::string& path) {
    std::string temporary;
    if (stageJobOutput(job, path, &temporary) != 0) return;
    sink_ = trvFileNozzleCreateAtomic(temporary.c_str(), 1);
    if (!sink_) {
      const std::string reason = trvGetErrorMsg();
      trvSetError(kErrCreateFailed, "Failed to create '%s'. %s", path.c_str(), reason.c_str());
    } else if (trvNozzlePush(sink_) != 0) {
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
  // False with the error set (16, or 31 when the user would not have a
  // file replaced).
  bool open() const { return sink_ != nullptr; }
  int commit() { return trvFileNozzleCommit(sink_); }

 private:
  Nozzle* sink_ = nullptr;
};
