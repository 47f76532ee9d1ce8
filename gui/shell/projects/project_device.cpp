// Project members for the interpreter. The member is read on the GUI thread, which owns the
// projects, and copied: writing to the device never changes the member, and a project window
// closed while its program runs leaves a unit that opens nothing rather than a dangling one.
#include "gui/shell/projects/project_device.h"

#include <set>

#include "base/thread.h"
#include "gui/framework/main_thread.h"
#include "gui/shell/projects/zota_project.h"

namespace zota {

namespace {

// The projects that exist; touched on the GUI thread only.
std::set<const ZOTAProject*>& LiveProjects() {
  static std::set<const ZOTAProject*> live;
  return live;
}

}  // namespace

void CopyInPieces(std::string_view text, const std::function<void(std::string_view)>& piece,
                  const std::function<void()>& between) {
  for (size_t at = 0; at < text.size(); at += PROJECTDEVICE::kPiece) {
    if (at > 0 && between) between();
    piece(text.substr(at, PROJECTDEVICE::kPiece));
  }
}

void YieldBetweenPieces() { YieldCheck(1); }

bool ProjectIsLive(const ZOTAProject* project) {
  return project != nullptr && LiveProjects().count(project) != 0;
}

void RegisterLiveProject(ZOTAProject* project, bool live) {
  if (live) {
    LiveProjects().insert(project);
  } else {
    LiveProjects().erase(project);
  }
}

LOGICAL PROJECTDEVICE::Directory(DIRECTORY& dir) {
  dir.kind = kDeviceProject;
  dir.project = project_;
  return TRUE;
}

void PROJECTDEVICE::Load(const std::string& text, ZOTAProject* project) {
  Clear();
  CopyInPieces(text, [this](std::string_view part) { Write(part.data(), 1, part.size()); }, YieldBetweenPieces);
  Rewind();
  project_ = project;
  status_ = kStatusExisting;
}

int PROJECTDEVICE::ResourceOpen(const char*, const char* resource, DIRECTORY dir, ACCESSCODE access,
                                FILEFTYPE) {
  auto* project = static_cast<ZOTAProject*>(dir.project);
  bool found = false;
  std::string form;
  OnMainThread([&] {
    if (!ProjectIsLive(project)) return;
    const long index = project->FindMemberByName(resource);
    if (index < 0) return;
    form = ZOTAProject::MemberFileForm(project->members[size_t(index)]);
    found = true;
  });
  if (!found) {
    status_ = 0;
    return 0;
  }
  Load(form, project);
  SetAccess(access);
  return status_;
}

int PROJECTDEVICE::Close() {
  status_ = 0;
  return 0;
}

PROJECTUNIT::PROJECTUNIT() : UNIT("project") { AttachDevice(&device_, FALSE); }

UNITDEVICE* NewProjectMemberDevice() { return new PROJECTDEVICE(); }

}  // namespace zota
