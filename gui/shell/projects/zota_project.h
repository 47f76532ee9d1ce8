// A project in memory: a directory document (title, authors, description, help address and
// any key a file brought along) and an ordered table of members, each holding its content.
// The project file is a zip archive: the directory entry first, then one entry per member in
// member order, named by the member's file name. Members are only ever appended; removing one
// marks it, so member indexes never change and undo can bring a member back.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/filetype.h"
#include "base/types.h"
#include "datafiles/containers/json_zip.h"
#include "gui/framework/undo/undo.h"

namespace zota {

class ZOTAProject : public virtual EUndo {
 public:
  // Member states: only the removed bit is tested.
  static constexpr int32_t kStateMember = 4;
  static constexpr int32_t kStateRemoved = 8;
  // What FromZipFile returns.
  enum Status : int { kRead = 1, kNotZip = -1, kNotProject = -2 };

  struct ITEM {
    int16_t fileType = 0;
    int64_t fileName = 0;  // offsets in the name pool
    int64_t comment = 0;
    int64_t path = 0;
    // Text kinds: an editor document the project holds one reference on; reports and graphs:
    // a Json::Value; every other kind: a new[] byte block of byteCount bytes.
    void* contents = nullptr;
    uint64_t byteCount = 0;
    int32_t state = kStateMember;
    int16_t provisional = FALSE;
  };

  JSONDataMember directory;
  std::vector<ITEM> members;  // the member table, in the order members were added
  std::string names;  // NUL-terminated strings, only ever appended

  ZOTAProject();
  ~ZOTAProject() override;
  ZOTAProject(const ZOTAProject&) = delete;
  ZOTAProject& operator=(const ZOTAProject&) = delete;

  virtual const char* ZipComponent() const { return "ZPFZDirectory"; }

  // Writes the project file through the safe-write routine; TRUE when it was written. With no
  // member, two members of one name, or a failed write, an alert says why and an existing
  // file is left as it was.
  LOGICAL ToZip(const char* path);
  // Reads a project file into this project; the file is closed in every case. A Status.
  int FromZipFile(FILE* file);
  int FromZipBytes(std::string bytes);
  // Why the last read refused the file (the limit or fault it met).
  std::string refusal;

  // A member's file form into its content in memory (the byte block is not kept for the
  // converted kinds), and back.
  static void MemberImportData(FILEFTYPE type, const char* bytes, long length, void*& contents,
                               uint64_t& byteCount);
  static std::string MemberFileForm(const ITEM& item);
  // Frees content made by MemberImportData (or handed to AddMember) for a type.
  static void FreeContents(FILEFTYPE type, void* contents);
  static bool IsTextKind(int type) { return type == 3 || type == 4 || type == 8; }
  static bool IsJsonKind(int type) { return type == 7 || type == 214; }

  // Appends a member (the project owns its contents from then on); its member index.
  long AddMember(FILEFTYPE type, const char* fileName, const char* path, void* contents,
                 LOGICAL provisional, uint64_t byteCount, const char* comment);
  // The first member not removed whose file name is name, compared exactly; -1 when none.
  long FindMemberByName(const char* name, LOGICAL unused = FALSE) const;
  // Writes one member's file form to a file the user chooses.
  void ExportMember(long index);
  // The window list's filter: everything but projects.
  static LOGICAL SkipProjects(FILEFTYPE type) { return type != 6; }

  bool Removed(long index) const { return (members[size_t(index)].state & kStateRemoved) != 0; }
  long LiveCount() const;
  const char* Text(int64_t offset) const { return names.c_str() + offset; }
  const char* FileName(long index) const { return Text(members[size_t(index)].fileName); }
  const char* Comment(long index) const { return Text(members[size_t(index)].comment); }
  const char* Path(long index) const { return Text(members[size_t(index)].path); }
  int64_t AppendName(const char* text);
  // The directory's value at a key as text, "" when absent.
  std::string DirectoryText(const char* key) const;
  // The first name two live members share, or "" when every name is once.
  std::string DuplicateName() const;
};

}  // namespace zota
