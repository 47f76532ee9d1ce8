// The device behind a unit that reads project members: a memory device holding a copy of one
// member's file form, which reports the project as its directory so that the files a program
// of the project opens by name are looked up among the members first. The unit a project run
// reads its program from carries one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/devices_memory.h"
#include "base/unit.h"

namespace zota {

class ZOTAProject;

// Hands text to piece in pieces of at most PROJECTDEVICE::kPiece bytes and calls between()
// between two of them, so copying a large member leaves the program responsive and honours a
// stop request.
void CopyInPieces(std::string_view text, const std::function<void(std::string_view)>& piece,
                  const std::function<void()>& between);
// The stop and yield point between two pieces.
void YieldBetweenPieces();

class PROJECTDEVICE : public MEMORYDEVICE {
 public:
  static constexpr size_t kPiece = 1000000;  // member bytes copied between two yields

  int Type() override { return kDeviceProject; }
  LOGICAL Directory(DIRECTORY& dir) override;
  // Opens the member named resource of the directory's project: 2, or 0 when the project
  // holds no such member (or is gone).
  int ResourceOpen(const char* title, const char* resource, DIRECTORY dir, ACCESSCODE access,
                   FILEFTYPE type) override;
  int Close() override;
  void Done() override { status_ = 0; }
  LOGICAL CanClose() override { return TRUE; }
  int OpenStatus() override { return status_; }

  // Takes text as the device's content, open for reading from the project.
  void Load(const std::string& text, ZOTAProject* project);
  ZOTAProject* Project() const { return project_; }

 private:
  ZOTAProject* project_ = nullptr;
  int status_ = 0;
};

// The unit a project run reads its program from, named "project".
class PROJECTUNIT : public UNIT {
 public:
  PROJECTUNIT();
  PROJECTDEVICE& Device() { return device_; }

 private:
  PROJECTDEVICE device_;
};

// What the GUI's user interface hands the unit machinery for a unit whose directory is a
// project.
UNITDEVICE* NewProjectMemberDevice();
// Whether project is a project still alive (GUI thread).
bool ProjectIsLive(const ZOTAProject* project);
void RegisterLiveProject(ZOTAProject* project, bool live);

}  // namespace zota
