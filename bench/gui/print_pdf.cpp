// Prints a text file, one printed line per line, to a PDF through the desktop's printer:
// the engine's line and page counting, the recording and the replay with the footers.
// Usage: bench_print_pdf TEXT PDF. Prints the wall time in ms.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "gui/framework/printing/appl_printer.h"

namespace {

class ListingJob : public zota::EPrinterJob {
 public:
  explicit ListingJob(const std::vector<std::string>& lines) : lines_(lines) { footer = zota::ChartFooter; }
  short Print() override {
    printer->PrinterOpenDoc("listing", zota::kPrintPortrait);
    for (const std::string& line : lines_) {
      printer->PrintLine(line.c_str());
      printer->CloseLine();
      printer->newLinePending = 1;
    }
    printer->PrinterCloseDoc();
    return 1;
  }

 private:
  const std::vector<std::string>& lines_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_print_pdf TEXT PDF\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<std::string> lines;
  std::ifstream in(argv[1]);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto start = std::chrono::steady_clock::now();
  zota::ApplPrinter printer;
  printer.SetOutputFile(argv[2]);
  ListingJob job(lines);
  job.printer = &printer;
  printer.job = &job;
  if (!printer.Setup(FALSE) || !printer.PrinterOpenBatch()) return 1;
  printer.PrintJob();
  printer.PrinterCloseBatch();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.0f\n", ms);
  return 0;
}
