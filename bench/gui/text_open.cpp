// Opens a program in a text window and colours all of it, or writes lines of output into one
// from a worker thread. Usage: bench_text_open open FILE | output LINES. Prints the wall time
// in ms.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "base/messages.h"
#include "bench/gui/desktop_bench.h"
#include "framework/application.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/views/text/text_document.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "open") != 0 && std::strcmp(argv[1], "output") != 0)) {
    std::fprintf(stderr, "usage: bench_text_open open FILE | output LINES\n");
    return 2;
  }
  zota::DesktopBench desktop(argc, argv);
  using S = QsciScintillaBase;
  const auto start = std::chrono::steady_clock::now();
  auto* doc = new zota::ETextDocument;
  long length = 0;
  if (std::strcmp(argv[1], "open") == 0) {
    if (!doc->DoDirectOpen(argv[2])) {
      std::fprintf(stderr, "cannot open %s\n", argv[2]);
      return 1;
    }
    doc->EditorWait(S::SCI_COLOURISE, 0, -1);
    length = doc->EditorWait(S::SCI_GETENDSTYLED);
  } else {
    const long lines = std::atol(argv[2]);
    doc->SetBufferText(true);
    doc->SetupInsertUndo("Output");
    bool done = false;
    std::thread worker([&] {
      for (long i = 0; i < lines; ++i) doc->InsertText(("output line " + std::to_string(i) + "\n").c_str());
      doc->ShowOutput(true);
      zota::PostToMainThread([&] { done = true; });
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    length = doc->SelectEOF();
  }
  const auto end = std::chrono::steady_clock::now();
  std::printf("%.1f ms (%ld bytes)\n", std::chrono::duration<double, std::milli>(end - start).count(), length);
  delete doc;
  return 0;
}
