// Start-up of the main program and its batch runs.
#include "app/zota_appl.h"

#include <cstdio>
#include <ctime>

#include "app/command_line.h"

namespace zota {

ZOTAAppl* ZOTA = nullptr;
std::string BatchExt = "lst";

// Only a dot past the first character of the file name starts an extension. "dir/job.prg" has its
// name at 4 and its dot at 7, so it gives "dir/job.lst"; "runs.v2/job" and "dir/.job" keep their
// whole text and gain ".lst".
std::string ListingPathFor(const std::string& programPath) {
  size_t slash = programPath.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = programPath.rfind('.');
  std::string stem = (dot != std::string::npos && dot > nameStart) ? programPath.substr(0, dot) : programPath;
  return stem + "." + BatchExt;
}

LOGICAL ZOTAAppl::RunOneBatch(const char* path) {
  // The program is opened before the listing, because mode "w" creates or empties the listing: a
  // program that cannot be read leaves an earlier listing untouched.
  FILE* program = std::fopen(path, "r");
  if (program == nullptr) return TRUE;  // no run and no message, as for a missing file
  FILE* listing = std::fopen(ListingPathFor(path).c_str(), "w");
  if (listing == nullptr) {
    std::fclose(program);
    return TRUE;
  }
  std::fclose(listing);
  std::fclose(program);
  return TRUE;
}

int16_t ZOTAAppl::RunInteractive() {
  std::fprintf(stderr, "zotapro: the graphical interface is not built yet; run programs with "
                       "\"zotapro RUN file\"\n");
  return 0;
}

int ZOTAMain(int argc, char** argv) {
  ZOTAAppl* appl = new ZOTAAppl;
  ZOTA = appl;
  auto items = CommandLineParse(argc, argv);
  int status = 0;
  if (CommandLineWantsBatch(items)) {
    appl->execThread = appl->CurrentThread();
    for (const auto& item : items)
      if (item.kind == CommandLineItem::kFile && !appl->RunOneBatch(StripQuotes(item.text).c_str())) status = 1;
  } else {
    appl->RunInteractive();
    // Without the batch switch the exit status is 2, whatever RunInteractive returns.
    status = 2;
  }
  return status;
}

}  // namespace zota
