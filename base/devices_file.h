// The file device: a disk file opened through the path layer, with its retries (update
// without append, read-only, the search folders, another file from the user), and line
// ends CR, LF and CR LF all read as one newline.
#pragma once

#include <atomic>
#include <memory>

#include "base/devices.h"
#include "platform/safe_write.h"

namespace zota {

// Files whose new content could not be put in place where no error could be raised (a device
// released at program end): the batch run's exit status reports them.
extern std::atomic<int> UnitWriteFailures;
// The interpreter's step count: a file being replaced notes the step that last wrote it, so
// that a step that fails can drop what it wrote (AbandonStepWrites).
extern thread_local uint64_t WriteStep;

// The files the run has opened to read, so that an output (the listing) never replaces one
// of them: true when path names such a file.
bool FileWasRead(const char* path);
void ForgetFilesRead();

class FILEDEVICE : public virtual UNITDEVICE {
 public:
  char resourceName[kResourceNameSize] = {};  // full path of the open file
  int32_t status = 0;

  FILEDEVICE() = default;
  ~FILEDEVICE() override;
  FILEDEVICE(const FILEDEVICE&) = delete;
  FILEDEVICE& operator=(const FILEDEVICE&) = delete;

  // A stream handed in (a local unit over an open file) starts with no line-end state.
  void SetInfo(void* p) override;
  void SetResourceName(const char* p) override;
  const char* ResourceName() override { return resourceName; }
  int Type() override { return kDeviceFile; }
  int Close() override;
  void Done() override;
  int ResourceOpen(const char* title, const char* file, DIRECTORY dir, ACCESSCODE a,
                   FILEFTYPE type) override;
  int ResourceOpen(const char* title, const char* file, ACCESSCODE a, FILEFTYPE type) override;
  long Seek(long offset, int whence) override;
  size_t Read(void* buffer, size_t size, size_t count) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  void Rewind() override;
  long Tell() override;
  long Length() override;
  int Eof() override;
  int Error() override;
  int TextOutput(int kind, const char* text) override;
  int16_t TextInput(int atLineStart) override;
  void Delete() override;
  LOGICAL Directory(DIRECTORY& dir) override;
  int CompatibleWith(ACCESSCODE request) override;
  int OpenStatus() override;
  LOGICAL CanClose() override { return TRUE; }
  void Abandon() override;
  // Whether a file being replaced was opened or written during the step.
  bool PendingFromStep(uint64_t step) const { return pending_ != nullptr && writtenStep_ == step; }

  // A file opened to be created or replaced is written beside its target and put in place
  // when the device closes. Close reports a failure as an error; Done, which may run where
  // nothing can be thrown, as a warning counted in UnitWriteFailures.
 private:
  // The stream for one attempt of ResourceOpen; null with the reason in FileErrorMsg.
  FILE* OpenStream(const char* path, ACCESSCODE a, FILEFTYPE type);
  bool Commit();

  uint64_t writtenStep_ = 0;
  bool notRegular_ = false;  // the last OpenStream found a device, FIFO or folder to read

  std::unique_ptr<SafeWrite> pending_;
  // Whether the last character delivered was a carriage return, so that the line feed of a
  // CR LF pair is skipped. Kept per device: two files read in alternation keep their own.
  bool lastWasReturn_ = false;
  // The stream position while only text input has moved it since it was last known (-1:
  // unknown). The unit asks for it at every line end, and ftell would cost a system call.
  long textPosition_ = -1;
};

}  // namespace zota
