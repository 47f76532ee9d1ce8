// The project model and its file. The writer leaves out members without content from the
// list as well as from the archive, so that reader and writer agree on what a file holds,
// and it refuses two members of one name: the reader could give both only the first entry.
#include "gui/shell/projects/zota_project.h"

#include <Qsci/qsciscintillabase.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

#include "base/messages.h"
#include "base/user_interface.h"
#include "datafiles/containers/zip_archive.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/message_alert.h"
#include "gui/shell/projects/project_device.h"
#include "gui/shell/zota_text_document.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace zota {

namespace {

// With an empty indentation JsonCpp writes no line breaks, so the directory entry and the JSON
// members are stored as one line each.
std::string Compact(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

// JsonCpp's find accepts only objects and null, so the kind is tested first. A missing key and a
// value that is not a string both read as "".
std::string StringAt(const Json::Value& object, const char* key) {
  if (!object.isObject()) return "";
  const Json::Value* found = object.find(key, key + std::strlen(key));
  return found != nullptr && found->isString() ? found->asString() : "";
}

// A fraction such as 3.5, or a number beyond int's range, reads as 0 like a missing key. For
// "filetype" that means a plain byte block, since 0 is neither a text nor a JSON kind.
int IntAt(const Json::Value& object, const char* key) {
  if (!object.isObject()) return 0;
  const Json::Value* found = object.find(key, key + std::strlen(key));
  return found != nullptr && found->isInt() ? found->asInt() : 0;
}

// Lets go of the project's reference on an editor document.
void ReleaseEditorDocument(void* editorDocument) {
  // Scintilla releases a document through a message to an editor, so a temporary window is made
  // just to send it. A document that another window still shows lives on through that window's own
  // reference.
  auto* doc = new ZOTATextDocument(1);
  doc->EditorWait(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, editorDocument);
  doc->DoGoAway();
}

}  // namespace

ZOTAProject::ZOTAProject() {
  RegisterLiveProject(this, true);
  directory.CreateMember();
  names.push_back('\0');  // offset 0 is the empty text
}

ZOTAProject::~ZOTAProject() {
  RegisterLiveProject(this, false);
  // Removed members are freed too: removal only sets a bit and leaves their contents in place.
  for (ITEM& item : members) FreeContents(item.fileType, item.contents);
  members.clear();
  DeleteUndo();
}

// Offsets are stored because growing the pool may move its buffer; a pointer from Text holds only
// until the next append. In a new pool "a.rpf" gets offset 1 and the next name offset 7, after
// five characters and a NUL. Null is stored as an empty text.
int64_t ZOTAProject::AppendName(const char* text) {
  const auto offset = int64_t(names.size());
  names.append(text != nullptr ? text : "");
  names.push_back('\0');
  return offset;
}

// Names are not compared here, so a duplicate shows up only when ToZip refuses it. Contents may be
// null; such a member keeps its index but is not written.
long ZOTAProject::AddMember(FILEFTYPE type, const char* fileName, const char* path, void* contents,
                            LOGICAL provisional, uint64_t byteCount, const char* comment) {
  ITEM item;
  item.fileType = type.code;
  item.fileName = AppendName(fileName);
  item.path = AppendName(path);
  item.comment = AppendName(comment);
  item.contents = contents;
  item.byteCount = byteCount;
  item.provisional = provisional;
  members.push_back(item);
  return long(members.size()) - 1;
}

// Case counts: "Data" does not find "data". A member without contents can be found as well.
long ZOTAProject::FindMemberByName(const char* name, LOGICAL) const {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < members.size(); ++i) {
    if (!Removed(long(i)) && std::strcmp(Text(members[i].fileName), name) == 0) return long(i);
  }
  return -1;
}

// Members without contents are counted here, although DuplicateName and ToZip pass them by.
long ZOTAProject::LiveCount() const {
  long n = 0;
  for (size_t i = 0; i < members.size(); ++i) n += Removed(long(i)) ? 0 : 1;
  return n;
}

std::string ZOTAProject::DirectoryText(const char* key) const {
  return directory.LoadKeyedMember(key) && directory.loaded.isString() ? directory.loaded.asString()
                                                                       : std::string();
}

// Skips the same members as ToZip, so a removed member may share its name with a live one. For
// live names a, b, a the third insert fails and "a" is returned.
std::string ZOTAProject::DuplicateName() const {
  std::set<std::string> seen;
  for (size_t i = 0; i < members.size(); ++i) {
    if (Removed(long(i)) || members[i].contents == nullptr) continue;
    if (!seen.insert(Text(members[i].fileName)).second) return Text(members[i].fileName);
  }
  return "";
}

// The pointer carries no type, so these branches must match those of MemberImportData: a block
// from new[] freed as a Json::Value, or the reverse, is undefined behaviour.
void ZOTAProject::FreeContents(FILEFTYPE type, void* contents) {
  if (contents == nullptr) return;
  if (IsTextKind(type)) {
    ReleaseEditorDocument(contents);
  } else if (IsJsonKind(type)) {
    delete static_cast<Json::Value*>(contents);
  } else {
    delete[] static_cast<char*>(contents);
  }
}

void ZOTAProject::MemberImportData(FILEFTYPE type, const char* bytes, long length, void*& contents,
                                   uint64_t& byteCount) {
  byteCount = 0;
  if (IsTextKind(type)) {
    contents = ZOTATextDocument::InfoFromText(bytes, length);
  } else if (IsJsonKind(type)) {
    // A member that is not valid JSON holds what the parser made of it, as it always did.
    auto* value = new Json::Value();
    JSONZip::Parse(std::string(bytes, size_t(length)), *value);
    contents = value;
  } else {
    // The extra byte is not part of the content: ten bytes take a block of eleven, while byteCount
    // stays 10 and ten are written back. An empty file still gets a block, so its member is not
    // taken for one without contents.
    auto* block = new char[size_t(length) + 1];
    if (length > 0) std::memcpy(block, bytes, size_t(length));
    contents = block;
    byteCount = uint64_t(length);
  }
}

std::string ZOTAProject::MemberFileForm(const ITEM& item) {
  if (item.contents == nullptr) return "";
  if (IsTextKind(item.fileType)) {
    long length = 0;
    // The call hands over a new[] array and sets length; the unique_ptr frees it once the string
    // has been copied.
    std::unique_ptr<char[]> text(ZOTATextDocument::CreateDataFromInfo(item.contents, length));
    return std::string(text.get(), size_t(length));
  }
  if (IsJsonKind(item.fileType)) return Compact(*static_cast<const Json::Value*>(item.contents));
  return std::string(static_cast<const char*>(item.contents), size_t(item.byteCount));
}

LOGICAL ZOTAProject::ToZip(const char* path) {
  if (LiveCount() == 0) {
    ShowAlert("Nothing to Save");
    return FALSE;
  }
  const std::string twice = DuplicateName();
  if (!twice.empty()) {
    AlertMessage(msg::kProjectNameTwice, twice.c_str());
    return FALSE;
  }
  directory.KeyedContentArray("content");
  Json::Value* content = directory.current;
  if (content == nullptr) {
    // A "content" of another kind came with the file: the list replaces it.
    (*directory.root)["content"] = Json::Value(Json::arrayValue);
    content = &(*directory.root)["content"];
  }
  // The list is rebuilt from the member table at each save, so entries of members removed since
  // the last one disappear.
  content->clear();
  for (size_t i = 0; i < members.size(); ++i) {
    // This test must stay the same as the one in the archive loop below. With a, a removed b, and
    // c, the list holds a and c, and the archive the directory, a and c.
    if (Removed(long(i)) || members[i].contents == nullptr) continue;
    Json::Value entry(Json::objectValue);
    entry["filetype"] = int(members[i].fileType);
    entry["filename"] = Text(members[i].fileName);
    entry["path"] = Text(members[i].path);
    entry["comment"] = Text(members[i].comment);
    content->append(entry);
  }
  ZipArchive archive;
  bool written = archive.Add(ZipComponent(), Compact(*directory.root));
  for (size_t i = 0; written && i < members.size(); ++i) {
    if (Removed(long(i)) || members[i].contents == nullptr) continue;
    written = archive.Add(Text(members[i].fileName), MemberFileForm(members[i]));
  }
  std::string bytes;
  // After a failed Add the archive is not finished, and Why gives the reason in the alert.
  if (!written || !archive.Finish(bytes)) {
    AlertMessage(msg::kProjectNotWritten, path != nullptr ? path : "", archive.Why().c_str());
    return FALSE;
  }
  // The archive is complete by now, so a failure here is reported with FileErrorMsg instead of the
  // archive's reason.
  if (path == nullptr || !SafeWriteFile(path, bytes.data(), bytes.size())) {
    AlertMessage(msg::kProjectNotWritten, path != nullptr ? path : "", FileErrorMsg);
    return FALSE;
  }
  return TRUE;
}

int ZOTAProject::FromZipFile(FILE* file) {
  std::string bytes;
  if (file != nullptr) {
    char piece[65536];
    size_t n = 0;
    while ((n = std::fread(piece, 1, sizeof piece, file)) > 0) bytes.append(piece, n);
    // The error flag belongs to the stream, so it is read before fclose ends it. A null file skips
    // all this and passes on no bytes.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
      refusal = std::strerror(errno);
      return kNotProject;
    }
  }
  return FromZipBytes(std::move(bytes));
}

int ZOTAProject::FromZipBytes(std::string bytes) {
  Json::Value root;
  // The callback turns an entry and its bytes into contents, which AddMember then takes over.
  // Members are appended, so any already in the project keep their indexes.
  const int status = ReadProjectArchive(std::move(bytes), ZipComponent(), root,
      [this](const Json::Value& entry, const std::string& member) {
        const FILEFTYPE type(IntAt(entry, "filetype"));
        void* contents = nullptr;
        uint64_t count = 0;
        MemberImportData(type, member.data(), long(member.size()), contents, count);
        AddMember(type, StringAt(entry, "filename").c_str(), StringAt(entry, "path").c_str(), contents,
                  FALSE, count, StringAt(entry, "comment").c_str());
      },
      refusal);
  if (status == JSONZip::kNotZip) return kNotZip;
  if (status != JSONZip::kRead) return kNotProject;
  // The list lives on as the members; the rest of the directory is kept as it came.
  root.removeMember("content");
  *directory.root = root;
  // The assignment above replaced the tree that current may have pointed into; ToZip finds the
  // list anew before using it.
  directory.current = nullptr;
  return kRead;
}

void ZOTAProject::ExportMember(long index) {
  if (index < 0 || size_t(index) >= members.size()) return;
  const ITEM& item = members[size_t(index)];
  // Taken before the dialog opens, so the export holds the member as it was when the command was
  // chosen.
  const std::string form = MemberFileForm(item);
  const FILEFTYPE types[] = {FILEFTYPE(item.fileType), FILEFTYPE(-1)};
  char path[kPathMax] = {};
  if (!FDialogSavePath(path, FileName(index), "Export to File", types, FILEFTYPE(item.fileType))) return;
  SafeWriteFile(path, form.data(), form.size());
}

}  // namespace zota
