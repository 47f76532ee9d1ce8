// Opening files and building paths for the base library. Plain C++ types only: the platform
// layer stands below base, which passes its access codes and file types through as integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zota {

constexpr size_t kPathMax = 512;  // paths are refused, never cut, when longer

enum FBNPATH { kFBNLastComponent = 0, kFBNWholeName = 1 };

// The open request bits FileOpen reads; base's access codes carry the same values.
constexpr uint32_t kOpenWrite = 0x1;
constexpr uint32_t kOpenCreate = 0x2;
constexpr uint32_t kOpenBinary = 0x4;
constexpr uint32_t kOpenAppend = 0x10;

// Builds folder + name into out (kPathMax bytes). A URL name ("scheme://...") is copied as
// it is; mode 1 appends the whole name (an absolute one replaces the folder), mode 0 only
// its last component. False, with out emptied, when the result would not fit.
bool FileBuildName(const char* name, const char* folder, char* out, FBNPATH mode);
// Opens with the mode the access bits ask for; "~" expands to the home folder. On failure
// (a path longer than kPathMax - 1 bytes included) the reason goes to FileErrorMsg and
// null is returned.
FILE* FileOpen(const char* path, uint32_t access, int type);

// The path FileOpen would open: "~" expanded. False (reason in FileErrorMsg) when it is
// longer than kPathMax - 1 bytes.
bool FileExpandName(const char* path, std::string& out);
// The user's home folder: HOME, else the password database's entry; empty when neither.
std::string HomeFolder();
// Makes every missing folder of path with the mode (the umask narrowing it). False, with
// the reason in FileErrorMsg and errno, when one cannot be made or a part is not a folder.
bool FolderMake(const std::string& path, unsigned mode);
// The path of a file of the program's own in the user's private folder, $XDG_RUNTIME_DIR/zota
// (made with mode 0700 when missing), or one made by mkdtemp for the process when there is no
// runtime folder; never a fixed name in a shared folder. The name must be a plain file name.
// False, with the reason in FileErrorMsg, when the name is not one, the folder cannot be made,
// or it is a link, not the user's own or open to others.
bool WritablePathTo(const char* name, char* out);
// Creates a new file at path for writing, mode 0600, refusing one that exists or a link
// (O_EXCL, O_NOFOLLOW). The open descriptor, or -1 with the reason in FileErrorMsg.
int CreatePrivateFile(const char* path);

// True when path names something that exists and is not a regular file (a folder, a device,
// a FIFO or a socket; links are followed).
bool PathIsIrregular(const char* path);

// Keeps the system's text for an error code as the reason of the last failure.
void FileSetError(int code);

extern thread_local char FileErrorMsg[256];
extern thread_local char LastFileName[kPathMax];

}  // namespace zota
