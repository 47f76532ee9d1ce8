// The device interface behind every I/O unit: a byte stream (IOSTRUCT), character input
// and line output on top of it, and what a unit needs of a device (open a resource, report
// its status, close). The defaults here are what window, printer and project devices rely on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/types.h"
#include "base/filetype.h"
#include "base/user_interface.h"

namespace zota {

class UNIT;

// Device types reported by Type().
enum : int {
  kDeviceBase = 0,
  kDeviceFile = 1,
  kDeviceURL = 2,
  kDeviceMemory = 3,
  kDeviceWindow = 5,
  kDeviceProject = 6,
};

// Open statuses: <= 0 not open (-1 cancelled), 1 opened for reading only, 2 an existing
// resource opened, 3 a new or replaced file.
constexpr int kStatusCancelled = -1;
constexpr int kStatusReadOnly = 1;
constexpr int kStatusExisting = 2;
constexpr int kStatusCreated = 3;

constexpr size_t kResourceNameSize = 1024;

class IOSTRUCT {
 public:
  void* info = nullptr;   // the device's stream object
  char* name = nullptr;   // the owning unit's resource name

  virtual ~IOSTRUCT() = default;
  virtual void SetInfo(void* p) { info = p; }
  virtual void* Info() { return info; }
  virtual void Rewind() {}
  virtual long Seek(long offset, int whence) { return -1; }
  virtual size_t Read(void* buffer, size_t size, size_t count) { return 0; }
  virtual size_t Write(const void* buffer, size_t size, size_t count) { return 0; }
  virtual long Tell() { return 0; }
  virtual long Length() { return 0; }
  virtual int Close() { return 0; }
  virtual int Eof() { return 0; }
  virtual int Error() { return 0; }
};

class TEXTINPUT : public virtual IOSTRUCT {
 public:
  // The next character: 0..255 (or a sign-extended byte), 10 for a line end, -1 at the end
  // of input, -3 when nothing is available yet.
  virtual int16_t TextInput(int atLineStart) { return kCharEnd; }
};

class TEXTOUTPUT : public virtual IOSTRUCT {
 public:
  // kind 5 writes the text as given, 4 is a page break, 1 to 3 start, finish and page a
  // print job; devices ignore kinds they do not know. 0 means not written.
  virtual int TextOutput(int kind, const char* text) { return 0; }
};

// Access-mode test shared by devices and by unit aliasing: the held mode conflicts with a
// request when the write, binary or 0x8 bits differ, except that a held write mode serves a
// read request and a write request without create.
int AccessModeConflict(ACCESSCODE held, ACCESSCODE request);

class UNITDEVICE : public TEXTINPUT, public TEXTOUTPUT, public virtual IOSTRUCT {
 public:
  // The context in which a relative resource name is resolved.
  struct DIRECTORY {
    int32_t kind = 1;  // 1 folder, 6 project member
    char path[kResourceNameSize] = {};
    void* project = nullptr;
  };

  UNIT* owner = nullptr;
  ACCESSCODE access = 0;

  ~UNITDEVICE() override = default;
  virtual int Type() { return kDeviceBase; }
  virtual void Init() { SetInfo(nullptr); }
  virtual void Done() {}
  virtual void Delete() {}
  void Rewind() override {}
  virtual void SetResourceName(const char* p) {}
  virtual const char* ResourceName() { return nullptr; }
  virtual LOGICAL Directory(DIRECTORY& dir) { return FALSE; }
  virtual int Reopen(ACCESSCODE a) { return -1; }
  virtual int ResourceOpen(const char* title, const char* resource, ACCESSCODE a, FILEFTYPE type) {
    return 0;
  }
  virtual int ResourceOpen(const char* title, const char* resource, DIRECTORY dir, ACCESSCODE a,
                           FILEFTYPE type) {
    return 0;
  }
  virtual void SetAccess(ACCESSCODE a) { access = a; }
  // 0 compatible, 1 the modes conflict (error 1802), 2 the resource is held open (1845).
  virtual int CompatibleWith(ACCESSCODE request) { return AccessModeConflict(access, request); }
  virtual int OpenStatus() { return kStatusExisting; }
  virtual LOGICAL CanClose() { return FALSE; }
  // Drops what a failed writer wrote: a file being replaced keeps its old content.
  virtual void Abandon() {}
};

// Byte conventions of text input: bytes of files arrive as 0..255; bytes of a web page as
// signed 8-bit values widened to 16 bits (0xA0 arrives as 0xFFA0), except 0xFD to 0xFF,
// which would read as the codes -3, -2 and -1 and so arrive as 253 to 255.
inline int16_t SignExtendedByte(unsigned char byte) {
  return byte >= 0xFD ? int16_t(byte) : int16_t(int8_t(byte));
}

}  // namespace zota
