// The URL device: a read-only web page (or ftp, sftp or local file addressed by URL)
// fetched whole into memory when the unit is opened, read as text or as bytes.
#pragma once

#include "base/devices.h"

namespace zota {

class EInternet;

class URLDEVICE : public virtual UNITDEVICE {
 public:
  int32_t status = 0;

  URLDEVICE() = default;
  ~URLDEVICE() override;
  URLDEVICE(const URLDEVICE&) = delete;
  URLDEVICE& operator=(const URLDEVICE&) = delete;

  int Type() override { return kDeviceURL; }
  void Done() override;
  int Close() override;
  void Rewind() override;
  LOGICAL CanClose() override { return TRUE; }
  int ResourceOpen(const char* title, const char* url, ACCESSCODE a, FILEFTYPE type) override;
  int ResourceOpen(const char* title, const char* url, DIRECTORY dir, ACCESSCODE a,
                   FILEFTYPE type) override;
  int OpenStatus() override { return status; }
  // Compatible with anything while no page is held; a page serves reading only.
  int CompatibleWith(ACCESSCODE request) override;
  long Seek(long offset, int whence) override;
  size_t Read(void* buffer, size_t size, size_t count) override;
  long Tell() override;
  long Length() override;
  int16_t TextInput(int atLineStart) override;

 private:
  EInternet* Page() { return static_cast<EInternet*>(Info()); }
  bool lastWasReturn_ = false;
};

}  // namespace zota
