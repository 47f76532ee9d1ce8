// The platform printer: the engine's pages, fonts and marks on the desktop's print system.
// A job first records every page into a PrinterView (any thread may record); when the batch
// closes, the print runs on the GUI thread and replays each page with a painter, the
// footers in the bottom margin of their page. The paper is the system's default (the CUPS
// default printer's, else the locale's), with margins of 36 points. Printing to a PDF file
// needs no printer; every PDF is written whole or not at all.
#pragma once

#include <QPageLayout>
#include <functional>
#include <memory>
#include <string>

#include "gui/framework/printing/base_printer.h"
#include "gui/framework/printing/printer_view.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace zota {

// Something that prints itself page by page (an editor or a graph view).
class EPrintableView {
 public:
  virtual ~EPrintableView() = default;
  // The number of pages in a printable area of the size (points).
  virtual int PageCount(double width, double height) = 0;
  // Draws page (from 0) with the painter in points, origin at the printable area's top left.
  virtual void PaintPage(QPainter& painter, int page, double width, double height) = 0;
};

// The panels of printing, and what runs one on the GUI thread: a test installs scripted
// answers (null: the dialogs). The answer is 1 for OK and 0 for Cancel; the runner may
// change the printer's settings as the user would.
enum class PrintPanel { kPageSetup, kPrint };
using PrintPanelRunner = std::function<int(PrintPanel panel, QPrinter& printer)>;
void SetPrintPanelRunner(PrintPanelRunner runner);

// The paper of the system: the CUPS default printer's page size, else the paper named by
// PAPERSIZE or /etc/papersize, else Letter where the locale measures in inches and A4
// elsewhere; portrait, 36-point margins.
QPageLayout DefaultPageLayout();

class ApplPrinter : public BasePrinter {
 public:
  ApplPrinter();
  ~ApplPrinter() override;

  // Every batch prints to this PDF file without showing a panel (empty: the panels).
  void SetOutputFile(const std::string& path) { outputFile_ = path; }
  const std::string& OutputFile() const { return outputFile_; }
  // Opens a batch that prints the view instead of a recording; 0 when the setup failed.
  short PrinterOpenBatchForView(EPrintableView* view);
  const PrinterView& View() const { return view_; }
  const QPageLayout& PageLayout() const { return layout_; }
  int16_t operationRan = 0;

  short PrintJob() override;
  short PrinterOpenBatch() override;
  short PrinterCloseBatch() override;
  short Setup(LOGICAL force) override;
  short PrinterOpenDoc(const char* title, PRINTMODE mode) override;
  short PrinterCloseDoc() override {
    documentOpen = 0;
    return 1;
  }
  short PrinterOpenPage() override;
  short PrinterClosePage() override { return PageFeed(); }
  short PageFeed() override;
  void OpenLine() override;
  void CloseLine() override { UnfixFont(0); }
  void PreFooter() override;
  void PostFooter() override;
  short TestOpen(PRINTMODE mode) override;
  double GetTestPageWidth() override { return testWidth_; }
  void PlaceText(double x, double y, const char* text) override;
  double GetPageHeight() override { return pageHeight_; }
  double GetPageWidth() override { return pageWidth_; }
  double GetFontHeight() override;
  double StringWidth(std::string_view text) const override;
  void FixFont() override { ++fontDepth_; }
  void UnfixFont(long) override { --fontDepth_; }
  void SetFont(const char* face, short size) override;
  void TestFont(const char* face, short size) override;
  void DrawRule(double x1, double y1, double x2, double y2) override;

 private:
  enum class Batch { kNone, kRecording, kView };
  short CommonOpening();
  void SetOrientation(PRINTMODE mode);
  // On the GUI thread: the print itself; false (after an alert) when it failed.
  bool RunPrint();
  bool Render(QPagedPaintDevice& device, QString& failure);
  bool RenderToPdf(const std::string& path);
  void EnsurePrinter();

  PrinterView view_;
  QPageLayout layout_;
  std::unique_ptr<QPrinter> printer_;  // made and used on the GUI thread only
  std::string outputFile_;
  Batch batch_ = Batch::kNone;
  EPrintableView* printView_ = nullptr;
  int16_t fontDepth_ = 0;
  double pageWidth_ = 0, pageHeight_ = 0;
  double testWidth_ = 0, testHeight_ = 0;
  bool pageOpen_ = false;  // a selected page is being recorded
  // The measuring font, made again when the face or size changes.
  struct Metrics;
  mutable std::unique_ptr<Metrics> metrics_;
  const Metrics& CurrentMetrics() const;
};

// The family the print system is given for a face name of the program's ("Monaco" and the
// other names windows use have stand-ins on this system).
QString PrintFamily(std::string_view face);

}  // namespace zota
