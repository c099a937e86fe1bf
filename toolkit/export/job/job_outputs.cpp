// The files an export job writes: staged in temporary files, put in place
// at the end.
#include "export/job/job_outputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/error_status.h"
#include "core/base/temp_leftovers.h"
#include "export/job/export_job.h"

namespace fs = std::filesystem;

struct StagedOutput {
  std::string path;
  std::string temporary;
  bool scratch;
  bool placed = false;
};

struct JobOutputs {
  std::vector<StagedOutput> staged;
  std::set<std::string> agreed;  // files the user agreed to replace
  std::vector<std::string> madeFolders;  // in the order made
};

namespace {

// Names in a question or a refusal before the rest are counted.
constexpr std::size_t kNamesTold = 8;

std::string normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

std::string folderOf(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

bool present(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

JobOutputs* outputsOf(const ExportJob* job) { return job->outputs; }

StagedOutput* findStaged(const ExportJob* job, const std::string& path) {
  JobOutputs* outputs = outputsOf(job);
  if (!outputs) return nullptr;
  const std::string key = normal(path);
  for (StagedOutput& output : outputs->staged)
    if (output.path == key) return &output;
  return nullptr;
}

bool mayReplace(const ExportJob* job, const std::string& path) {
  return job->overwrite || (job->outputs && job->outputs->agreed.count(normal(path)));
}

std::string namesText(const std::vector<std::string>& paths) {
  std::string text;
  for (std::size_t i = 0; i < paths.size() && i < kNamesTold; ++i) text += (i ? ", '" : "'") + paths[i] + "'";
  if (paths.size() > kNamesTold) text += " and " + std::to_string(paths.size() - kNamesTold) + " more";
  return text;
}

// The user's answer about files that are there already: 0 when they may
// be replaced.
int askToReplace(ExportJob* job, const std::vector<std::string>& paths) {
  if (paths.empty() || job->overwrite) return 0;
  if (!job->confirmReplace)
    return trvSetError(kErrCreateFailed, "the export would replace %s that %s there already: %s",
                       paths.size() == 1 ? "a file" : "files", paths.size() == 1 ? "is" : "are",
                       namesText(paths).c_str());
  std::vector<const char*> names;
  for (const std::string& path : paths) names.push_back(path.c_str());
  if (!job->confirmReplace(job->confirmData, names.data(), static_cast<int>(names.size())))
    return trvSetError(kErrUserCancel, "User cancelled");
  for (const std::string& path : paths) job->outputs->agreed.insert(normal(path));
  return 0;
}

// The folder of an output, made when missing; the folders made are noted
// so that a job that fails takes them away again when they stay empty.
int makeFolder(JobOutputs* outputs, const std::string& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return 0;
  std::vector<std::string> missing;
  for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
    missing.push_back(at.string());
    if (at == at.parent_path()) break;
  }
  fs::create_directories(folder, error);
  if (error) return trvSetError(kErrCreateFailed, "Failed to create the folder '%s': %s", folder.c_str(), error.message().c_str());
  outputs->madeFolders.insert(outputs->madeFolders.end(), missing.rbegin(), missing.rend());
  return 0;
}

// A new file of a fresh temporary name in `folder` with the permissions
// the output will have: those of the file it replaces, else a new file's.
int createTemporary(const std::string& folder, const std::string& path, std::string* temporary) {
  std::string buffer(folder.size() + 1 + kTempLeftoverNameSize, '\0');
  trvTempLeftoverTemplate(buffer.data(), folder.c_str());
  const int fd = trvTempLeftoverCreate(buffer.data());
  if (fd < 0) return trvSetError(kErrCreateFailed, "'%s'. %s", path.c_str(), std::strerror(errno));
  struct stat status;
  mode_t mode = 0;
  if (stat(path.c_str(), &status) == 0) {
    mode = status.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  close(fd);
  *temporary = buffer.c_str();
  return 0;
}

int stage(ExportJob* job, const std::string& path, bool scratch, std::string* temporary) {
  if (!job->outputs)
    if (int rc = jobOutputsBegin(job)) return rc;
  if (StagedOutput* output = findStaged(job, path)) {
    *temporary = output->temporary;
    return 0;
  }
  const std::string key = normal(path);
  std::error_code error;
  if (fs::is_directory(key, error)) return trvSetError(kErrCreateFailed, "'%s' is a folder", key.c_str());
  if (!scratch && present(key) && !mayReplace(job, key))
    if (int rc = askToReplace(job, {key})) return rc;
  // Folders inside the job's folder (pictures, a style sheet) are made;
  // the job's folder itself is the user's choice and must be there.
  const std::string folder = folderOf(key);
  if (folder == normal(job->folder[0] ? job->folder : ".") && !fs::is_directory(folder, error))
    return trvSetError(kErrCreateFailed, "Failed to create '%s'. %s", key.c_str(), std::strerror(ENOENT));
  if (int rc = makeFolder(job->outputs, folder)) return rc;
  if (int rc = createTemporary(folderOf(key), key, temporary)) return rc;
  job->outputs->staged.push_back({key, *temporary, scratch});
  return 0;
}

// Renames without replacing: 0, or the errno (EEXIST when a file of the
// name is there).
int renameNew(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without that rename: a link fails on a file of the name.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

int place(const ExportJob* job, StagedOutput* output) {
  const bool replace = mayReplace(job, output->path);
  const int failure = replace ? (std::rename(output->temporary.c_str(), output->path.c_str()) == 0 ? 0 : errno)
                              : renameNew(output->temporary, output->path);
  if (failure == EEXIST)
    return trvSetError(kErrCreateFailed, "'%s' appeared while the export ran: it is left as it is", output->path.c_str());
  if (failure) return trvSetError(kErrCreateFailed, "rename: '%s': %s", output->path.c_str(), std::strerror(failure));
  output->placed = true;
  return 0;
}

void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

int jobOutputsBegin(ExportJob* job) {
  jobOutputsEnd(job);
  job->outputs = new (std::nothrow) JobOutputs;
  return job->outputs ? 0 : trvSetError(kErrOutOfMemory, "Export outputs");
}

void jobOutputsEnd(ExportJob* job) {
  JobOutputs* outputs = job->outputs;
  if (!outputs) return;
  for (const StagedOutput& output : outputs->staged)
    if (!output.placed) unlink(output.temporary.c_str());
  for (auto folder = outputs->madeFolders.rbegin(); folder != outputs->madeFolders.rend(); ++folder)
    rmdir(folder->c_str());  // only an empty one goes
  delete outputs;
  job->outputs = nullptr;
}

int checkJobOutputs(ExportJob* job, const std::vector<std::string>& paths, const std::vector<std::string>& pictureFolders,
                    const std::function<bool(const std::string& name)>& isPictureName) {
  if (!job->outputs)
    if (int rc = jobOutputsBegin(job)) return rc;
  std::set<std::string> seen;
  std::vector<std::string> there;
  auto note = [&](const std::string& path) {
    const std::string key = normal(path);
    if (seen.insert(key).second && present(key) && !mayReplace(job, key)) there.push_back(key);
  };
  for (const std::string& path : paths) note(path);
  std::error_code error;
  for (const std::string& folder : pictureFolders) {
    for (fs::directory_iterator at(folder.empty() ? "." : folder, error), end; !error && at != end; at.increment(error))
      if (isPictureName && isPictureName(at->path().filename().string())) note(at->path().string());
  }
  return askToReplace(job, there);
}

void agreeJobOutput(ExportJob* job, const std::string& path) {
  if (job->outputs || jobOutputsBegin(job) == 0) job->outputs->agreed.insert(normal(path));
}

int stageJobOutput(ExportJob* job, const std::string& path, std::string* temporary) {
  return stage(job, path, false, temporary);
}

int stageJobScratch(ExportJob* job, const std::string& path, std::string* temporary) {
  return stage(job, path, true, temporary);
}

std::string jobOutputFile(const ExportJob* job, const std::string& path) {
  const StagedOutput* output = findStaged(job, path);
  return output ? output->temporary : path;
}

bool isJobOutput(const ExportJob* job, const std::string& path) { return findStaged(job, path) != nullptr; }

void dropJobOutput(ExportJob* job, const std::string& path) {
  JobOutputs* outputs = outputsOf(job);
  // A job that stages nothing wrote `path` itself (its callers pass only
  // files the job made), so it is that file that goes.
  if (!outputs) {
    unlink(path.c_str());
    return;
  }
  const std::string key = normal(path);
  for (auto at = outputs->staged.begin(); at != outputs->staged.end(); ++at) {
    if (at->path != key) continue;
    unlink(at->temporary.c_str());
    outputs->staged.erase(at);
    return;
  }
}

int placeJobOutputs(ExportJob* job) {
  JobOutputs* outputs = outputsOf(job);
  if (!outputs) return 0;
  std::set<std::string> folders;
  for (StagedOutput& output : outputs->staged) {
    if (output.scratch || output.placed) continue;
    if (int rc = place(job, &output)) return rc;
    folders.insert(folderOf(output.path));
  }
  for (const std::string& folder : folders) syncFolder(folder);
  return 0;
}
