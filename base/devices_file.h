// The file device: a disk file opened through the path layer, with its retries (update
// without append, read-only, the search folders, another file from the user), and line
// ends CR, LF and CR LF all read as one newline.
#pragma once

#include "base/devices.h"

namespace zota {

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

 private:
  // Whether the last character delivered was a carriage return, so that the line feed of a
  // CR LF pair is skipped. Kept per device: two files read in alternation keep their own.
  bool lastWasReturn_ = false;
  // The stream position while only text input has moved it since it was last known (-1:
  // unknown). The unit asks for it at every line end, and ftell would cost a system call.
  long textPosition_ = -1;
};

}  // namespace zota
