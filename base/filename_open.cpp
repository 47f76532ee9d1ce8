// Opening the file a file panel returned. The file is first probed for update to learn
// whether it exists and can be written, so that replacing it can be asked about first.
#include "base/filename_open.h"
#include "base/filetype.h"

#include "base/messages.h"
#include "platform/files.h"
#include "base/user_interface.h"

namespace zota {

namespace {

constexpr int kNoParticularType = 100;

FILE* OpenOrAlert(ACCESSCODE access) {
  FILE* stream = FileOpen(LastFileName, access, kNoParticularType);
  if (stream == nullptr) ShowAlert(FileErrorMsg);
  return stream;
}

// The file exists and can be written.
int OpenExisting(FILE** stream, ACCESSCODE access, LOGICAL askReplace) {
  if ((access & kAccessCreate) != 0) {
    // Nobody answering (batch) must not replace a file: the default answer is No.
    if (askReplace && !TheUserInterface().YesNoBox("Replace Existing File?", FALSE)) return kFileOpenCancelled;
    *stream = OpenOrAlert(access);
    return *stream != nullptr ? kFileOpenNew : kFileOpenNotCreated;
  }
  *stream = OpenOrAlert(access);
  if (*stream == nullptr) return kFileOpenCancelled;
  return (access & kAccessWrite) != 0 ? kFileOpenExisting : kFileOpenRead;
}

// No such file, or one that cannot be written.
int OpenOther(FILE** stream, ACCESSCODE access) {
  const ACCESSCODE readAccess = access & ~ACCESSCODE(kAccessWrite);
  FILE* opened = FileOpen(LastFileName, readAccess, kNoParticularType);
  if ((access & kAccessCreate) == 0) {
    if (opened == nullptr) {
      ShowAlert(FileErrorMsg);
      return kFileOpenCancelled;
    }
    *stream = opened;
    return kFileOpenRead;
  }
  if (opened != nullptr) std::fclose(opened);
  *stream = OpenOrAlert(readAccess);
  return *stream != nullptr ? kFileOpenNew : kFileOpenNotCreated;
}

}  // namespace

LOGICAL RefuseIrregularFile(const char* path) {
  if (path == nullptr || !PathIsIrregular(path)) return FALSE;
  const MsgArg args[] = {MsgArg(path), MsgArg(nullptr)};
  char text[kMessageSize];
  errorFormatMessage(msg::kNotRegularFile, args, 1, text, sizeof text);
  ErrorCode = msg::kNotRegularFile;
  ShowAlert(text);
  return TRUE;
}

int FileNameOpen(FILE** stream, const char* name, const char* folder, ACCESSCODE access,
                 LOGICAL askReplace) {
  if (*stream != nullptr) {
    std::fclose(*stream);
    *stream = nullptr;
  }
  if (name != LastFileName && !FileBuildName(name, folder, LastFileName, kFBNWholeName)) {
    ShowAlert("File name too long");
    return kFileOpenCancelled;
  }
  if (RefuseIrregularFile(LastFileName)) return kFileOpenCancelled;
  FILE* probe = FileOpen(LastFileName, kAccessWrite, kNoParticularType);
  if (probe != nullptr) {
    std::fclose(probe);
    return OpenExisting(stream, access, askReplace);
  }
  return OpenOther(stream, access);
}

}  // namespace zota
