// The one way an output file is written. The new content goes to a temporary file in the
// target's folder, which replaces the target by rename only once every byte was written,
// flushed and synced, so a failed write leaves the old file as it was. A symbolic link is
// followed and its target written; a device, FIFO or socket is written in place (it cannot
// be replaced); a folder is refused.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace zota {

struct SafeWrite {
  FILE* stream = nullptr;  // where the writer writes (readable too)
  std::string target;      // the file the content is for: a link's final target
  std::string temporary;   // the file being written; empty when written in place
  bool inPlace = false;    // a device, FIFO or socket
  int failure = 0;         // errno of a write the writer saw fail, reported at commit
  bool ownerOnly = false;  // set before opening: the file is made 0600 whatever was there

  SafeWrite() = default;
  SafeWrite(const SafeWrite&) = delete;
  SafeWrite& operator=(const SafeWrite&) = delete;
  ~SafeWrite();  // abandons what was not committed
};

// Starts writing path. False, with the system's reason in FileErrorMsg and errno, when it
// cannot be written (a folder, a missing or read-only folder, a path too long).
bool SafeWriteOpen(SafeWrite& write, const char* path);
// Flushes, syncs and closes the stream and puts the file in place. A replaced file keeps its
// mode and, where the process may set it, its owner; a new one has the mode the umask gives.
// False, with the reason in FileErrorMsg and errno, when any step failed: the temporary
// file is removed and the target is untouched.
bool SafeWriteCommit(SafeWrite& write);
// Closes and removes the temporary file; the target is untouched.
void SafeWriteAbandon(SafeWrite& write);
// Writes a whole buffer as the file's new content, as the three above do. With ownerOnly
// (a file holding a secret) the content is never readable by others, not even while it is
// being written, and the file ends up 0600.
bool SafeWriteFile(const char* path, const void* data, size_t size, bool ownerOnly = false);
// Removes the temporary files in folder that processes no longer running left behind (a
// run killed by a signal never commits nor abandons them); returns how many went. The
// first write into a folder does this for the folder.
int SafeWriteRemoveStale(const char* folder);

}  // namespace zota
