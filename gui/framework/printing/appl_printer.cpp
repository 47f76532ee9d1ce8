// The platform printer over Qt's print system.
#include "gui/framework/printing/appl_printer.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdlib>
#include <fstream>
#include <map>

#include "base/user_interface.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/message_alert.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace zota {

namespace {

constexpr double kMarginPoints = 36;
// A footer's top lies this far below the printable area, inside the bottom margin.
constexpr double kFooterGap = 12;

PrintPanelRunner panelRunner;  // set by tests on the GUI thread

// Either dialog writes the user's choices straight into the printer, so callers read the result
// from there. It must run on the GUI thread.
int RunPanel(PrintPanel panel, QPrinter& printer) {
  if (panelRunner) return panelRunner(panel, printer);
  if (panel == PrintPanel::kPageSetup) {
    QPageSetupDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
  }
  QPrintDialog dialog(&printer);
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

// A font as printed: the program's face on this system, unhinted so that measuring at 72
// dots per inch and printing at the printer's resolution agree.
QFont MakePrintFont(std::string_view face, double size) {
  QFont font(PrintFamily(face));
  // Qt does not accept a point size of zero or less, so such a size becomes 1.
  font.setPointSizeF(size > 0 ? size : 1);
  font.setHintingPreference(QFont::PreferNoHinting);
  // If the family is not installed, the hint steers Qt towards another typewriter face.
  if (face == "Monaco") font.setStyleHint(QFont::TypeWriter);
  return font;
}

// A device of 72 dots per inch: its pixels are points.
const QImage& PointDevice() {
  // One image per thread, because recording and its measuring may run on any thread. Qt takes dots
  // per metre: 72 / 0.0254 is about 2835.
  thread_local QImage image = [] {
    QImage made(1, 1, QImage::Format_ARGB32);
    made.setDotsPerMeterX(2835);  // 72 per inch
    made.setDotsPerMeterY(2835);
    return made;
  }();
  return image;
}

// The paper PAPERSIZE or /etc/papersize names (the system's paper setting), if any.
std::optional<QPageSize> NamedPaper() {
  std::string name;
  // A non-empty PAPERSIZE wins outright: the file is not read even when the variable names a paper
  // that is not known below.
  if (const char* env = std::getenv("PAPERSIZE"); env != nullptr && env[0] != 0) {
    name = env;
  } else {
    std::ifstream file("/etc/papersize");
    std::string line;
    while (std::getline(file, line)) {
      // Blank lines and lines starting with # are skipped; the first word of the first other line
      // is the name. "  a4 extra" gives "a4", and a carriage return at the end is cut off too.
      const size_t start = line.find_first_not_of(" \t");
      if (start == std::string::npos || line[start] == '#') continue;
      name = line.substr(start, line.find_first_of(" \t\r", start) - start);
      break;
    }
  }
  const QString paper = QString::fromStdString(name).toLower();
  if (paper == "a4") return QPageSize(QPageSize::A4);
  if (paper == "letter") return QPageSize(QPageSize::Letter);
  if (paper == "legal") return QPageSize(QPageSize::Legal);
  if (paper == "a3") return QPageSize(QPageSize::A3);
  if (paper == "a5") return QPageSize(QPageSize::A5);
  return std::nullopt;
}

}  // namespace

void SetPrintPanelRunner(PrintPanelRunner runner) { panelRunner = std::move(runner); }

QString PrintFamily(std::string_view face) {
  if (face == "Monaco" || face.empty()) return QStringLiteral("DejaVu Sans Mono");
  if (face == "Helvetica" || face == "ArialMT" || face == "Arial") return QStringLiteral("Liberation Sans");
  if (face == "LucidaGrande" || face == "Lucida Grande") return QStringLiteral("DejaVu Sans");
  return QString::fromUtf8(face.data(), qsizetype(face.size()));
}

QPageLayout DefaultPageLayout() {
  QPageSize paper;
  const QPrinterInfo cups = QPrinterInfo::defaultPrinter();
  if (!cups.isNull() && cups.defaultPageSize().isValid()) {
    paper = cups.defaultPageSize();
  } else if (std::optional<QPageSize> named = NamedPaper()) {
    paper = *named;
  } else {
    paper = QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                          ? QPageSize::Letter : QPageSize::A4);
  }
  return QPageLayout(paper, QPageLayout::Portrait,
                     QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints),
                     QPageLayout::Point);
}

// The font must stay declared before metrics: members are built in the order of declaration, and
// metrics is built from the font. Measured against the 72-dot device, its widths and heights come
// out in points.
struct ApplPrinter::Metrics {
  std::string face;
  double size = 0;
  QFont font;
  QFontMetricsF metrics;
  Metrics(std::string_view f, double s)
      : face(f), size(s), font(MakePrintFont(f, s)), metrics(font, &PointDevice()) {}
};

ApplPrinter::ApplPrinter() : layout_(DefaultPageLayout()) {}

ApplPrinter::~ApplPrinter() {
  if (printer_ != nullptr) {
    // The printer belongs to the GUI thread.
    QPrinter* printer = printer_.release();
    OnMainThread([printer] { delete printer; });
  }
}

// The reference holds only until a call after face or size has changed, which replaces the Metrics
// object.
const ApplPrinter::Metrics& ApplPrinter::CurrentMetrics() const {
  if (metrics_ == nullptr || metrics_->face != face || metrics_->size != size)
    metrics_ = std::make_unique<Metrics>(face, size);
  return *metrics_;
}

double ApplPrinter::StringWidth(std::string_view text) const {
  return CurrentMetrics().metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

double ApplPrinter::GetFontHeight() { return CurrentMetrics().metrics.lineSpacing(); }

// Makes the printer on first need. An unforced print to a named file gets by without one, since
// both Setup and RunPrint return before they reach this.
void ApplPrinter::EnsurePrinter() {
  if (printer_ != nullptr) return;
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setPageLayout(layout_);
}

// An earlier OK is reused without asking. A cancel leaves 0, so the next call asks again, and
// force shows the panel even when an output file is named.
short ApplPrinter::Setup(LOGICAL force) {
  if (!force && setupResult != 0) return setupResult;
  if (!force && !outputFile_.empty()) {
    // A print to a named file asks nothing.
    setupResult = 1;
    return setupResult;
  }
  setupResult = OnMainThread([this] {
    EnsurePrinter();
    // The panel opens on the current layout; only OK copies the changed one back, so a cancel
    // loses nothing.
    printer_->setPageLayout(layout_);
    const int accepted = RunPanel(PrintPanel::kPageSetup, *printer_);
    if (accepted) {
      layout_ = printer_->pageLayout();
      layout_.setUnits(QPageLayout::Point);
    }
    return int16_t(accepted ? 1 : 0);
  });
  return setupResult;
}

short ApplPrinter::CommonOpening() {
  if (!Setup(FALSE)) return 0;
  // Units come before margins, because setMargins reads its numbers in the current unit: under
  // millimetres, 36 would mean 36 mm. Margins picked in the panel are replaced here.
  layout_.setUnits(QPageLayout::Point);
  layout_.setMargins(QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints));
  view_.Clear();
  pageOpen_ = false;
  // Letter paper of 612 by 792 points leaves a frame of 540 by 720.
  const QRectF frame = layout_.paintRect(QPageLayout::Point);
  pageWidth_ = frame.width();
  pageHeight_ = frame.height();
  return 1;
}

short ApplPrinter::PrinterOpenBatch() {
  if (!CommonOpening()) return 0;
  batch_ = Batch::kRecording;
  printView_ = nullptr;
  // Arms the print: PrinterCloseBatch runs it only while this is 0.
  operationRan = 0;
  if (job != nullptr && job->selectionAvailable) {
    job->selectionOnly = TheUserInterface().YesNoBox("Selection Only?", TRUE) ? 1 : 0;
  }
  return 1;
}

short ApplPrinter::PrinterOpenBatchForView(EPrintableView* view) {
  if (!CommonOpening()) return 0;
  batch_ = Batch::kView;
  printView_ = view;
  operationRan = 0;
  return 1;
}

short ApplPrinter::PrintJob() {
  // Drops what an earlier run recorded, so that running the job again does not add its pages to
  // the old ones.
  view_.Clear();
  pageOpen_ = false;
  return job != nullptr ? job->Print() : 0;
}

// The print happens here, once per opened batch; a second close does nothing. batch_ is reset only
// afterwards, because RunPrint and Render read it. The answer is 1 in each case, as failures have
// already been shown in an alert.
short ApplPrinter::PrinterCloseBatch() {
  if (!operationRan && batch_ != Batch::kNone) {
    OnMainThread([this] { return RunPrint(); });
  }
  operationRan = 1;
  batch_ = Batch::kNone;
  return 1;
}

void ApplPrinter::SetOrientation(PRINTMODE mode) {
  layout_.setOrientation(mode == kPrintPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

short ApplPrinter::PrinterOpenDoc(const char*, PRINTMODE mode) {
  // Monaco 9 is also the font Render assumes at the start of each page.
  face = "Monaco";
  SetOrientation(mode);
  size = 9;
  fontDepth_ = 0;
  // Read again after the orientation is set, since turning the paper swaps the frame: 540 by 720
  // becomes 720 by 540.
  const QRectF frame = layout_.paintRect(QPageLayout::Point);
  pageWidth_ = frame.width();
  pageHeight_ = frame.height();
  documentOpen = 1;
  return 1;
}

short ApplPrinter::PrinterOpenPage() {
  const QRectF frame = layout_.paintRect(QPageLayout::Point);
  pageWidth_ = frame.width();
  pageHeight_ = frame.height();
  // A page outside the page list is still measured and counted, but nothing on it is recorded, so
  // page breaks and numbers stay the same.
  pageOpen_ = pageSelected != 0;
  if (pageOpen_) {
    view_.NewPage(pageWidth_, pageHeight_, layout_.orientation() == QPageLayout::Landscape ? 1 : 0);
    // Render falls back to Monaco 9 on each page, so the current font has to be recorded anew.
    view_.MakeFont(face, size);
  }
  FixFont();
  lineHeight = GetFontHeight();
  currentLine = 0;
  UnfixFont(0);
  // Only whole lines count: 720 points at a line height of 10.5 give 68.
  linesPerPage = lineHeight > 0 ? long(pageHeight_ / lineHeight) : 0;
  return 1;
}

short ApplPrinter::PageFeed() {
  // A second call for the same page records nothing, because pageOpen_ is already false.
  if (pageOpen_) view_.MakeEndPage();
  pageOpen_ = false;
  return 1;
}

void ApplPrinter::OpenLine() {
  FixFont();
  BasePrinter::OpenLine();
}

void ApplPrinter::PreFooter() {
  // This mark and the one in PostFooter enclose what ShowFooter places; Render moves the text
  // between them into the bottom margin.
  if (pageOpen_) view_.MakeStartFooter();
  BasePrinter::PreFooter();
}

void ApplPrinter::PostFooter() {
  BasePrinter::PostFooter();
  if (pageOpen_) view_.MakeEndFooter();
}

short ApplPrinter::TestOpen(PRINTMODE mode) {
  if (!Setup(FALSE)) return 0;
  // The orientation stays in layout_ after the test, while the size goes to the test fields and
  // leaves that of the current page alone.
  SetOrientation(mode);
  const QRectF frame = layout_.paintRect(QPageLayout::Point);
  testWidth_ = frame.width();
  testHeight_ = frame.height();
  fontDepth_ = 0;
  return 1;
}

void ApplPrinter::PlaceText(double x, double y, const char* text) {
  if (pageOpen_ && text != nullptr) view_.MakeText(text, x, y);
}

void ApplPrinter::SetFont(const char* newFace, short newSize) {
  // A null face changes only the size, which ShowFooter relies on.
  if (newFace != nullptr) face = newFace;
  size = newSize;
  if (pageOpen_) view_.MakeFont(face, size);
}

// Unlike SetFont this records nothing, so trying sizes leaves no font marks on an open page.
void ApplPrinter::TestFont(const char* newFace, short newSize) {
  if (newFace != nullptr) face = newFace;
  size = newSize;
}

void ApplPrinter::DrawRule(double x1, double y1, double x2, double y2) {
  if (!pageOpen_) return;
  if (y1 == y2) {
    view_.MakeHorzLine(x1, x2, y1);
  } else {
    // Any rule whose ends differ in height is taken as vertical at x1; x2 is not used.
    view_.MakeVertLine(x1, y1, y2);
  }
}

bool ApplPrinter::Render(QPagedPaintDevice& device, QString& failure) {
  QPainter painter;
  const QRectF area = layout_.paintRect(QPageLayout::Point);
  // Beginning the painter starts the first page, so layout and orientation must be set on the
  // device before it. Later pages come from newPage.
  auto begin = [&]() {
    if (!painter.begin(&device)) {
      failure = QStringLiteral("the printer could not be opened");
      return false;
    }
    return true;
  };
  auto toPoints = [&] {
    // The reset keeps the scale from building up from page to page. At 1200 dots per inch one
    // point becomes 1200 / 72, about 16.7, device units.
    painter.resetTransform();
    const double scale = double(device.logicalDpiX()) / 72.0;
    painter.scale(scale, scale);
  };
  const double dpi = double(device.logicalDpiY());
  if (batch_ == Batch::kView) {
    if (printView_ == nullptr) return true;
    device.setPageLayout(layout_);
    const int pages = printView_->PageCount(area.width(), area.height());
    for (int page = 0; page < pages; ++page) {
      if (page == 0 ? !begin() : !device.newPage()) {
        if (failure.isEmpty()) failure = QStringLiteral("a page could not be started");
        return false;
      }
      toPoints();
      printView_->PaintPage(painter, page, area.width(), area.height());
    }
    // A view with no pages never began the painter, and that counts as success.
    return painter.isActive() ? painter.end() : true;
  }
  // Fonts as printed, by face and size: the size is given in points of the 72-dot scale
  // the painter draws in.
  std::map<std::pair<std::string, double>, std::pair<QFont, double>> fonts;
  // Callers keep pointers to the entries while more fonts are added; a std::map never moves its
  // entries, so they stay valid.
  auto fontFor = [&](std::string_view family, double pointSize) -> const std::pair<QFont, double>& {
    auto key = std::make_pair(std::string(family), pointSize);
    auto found = fonts.find(key);
    if (found == fonts.end()) {
      Metrics measured(family, pointSize);
      QFont printed = measured.font;
      // Qt turns points into dots by dpi / 72 and the painter scales by that again, so one factor
      // is taken out. At 1200 dpi, 9 points become 0.54, which is 9 dots before scaling and 150
      // after: 9 points on paper. The ascent is kept from the unchanged size, as positions are in
      // points.
      printed.setPointSizeF(pointSize * 72.0 / dpi);
      found = fonts.emplace(key, std::make_pair(printed, measured.metrics.ascent())).first;
    }
    return found->second;
  };
  for (size_t page = 0; page < view_.PageCount(); ++page) {
    const PRINTPAGE& entry = view_.Page(page);
    device.setPageOrientation(entry.orientation ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (page == 0 ? !begin() : !device.newPage()) {
      if (failure.isEmpty()) failure = QStringLiteral("a page could not be started");
      return false;
    }
    toPoints();
    painter.setPen(QPen(Qt::black, 0.5));
    const std::pair<QFont, double>* body = &fontFor("Monaco", 9);
    const std::pair<QFont, double>* footerFont = body;
    bool inFooter = false;
    view_.ForEachRecord(page, [&](const PRINTRECORDVIEW& record) {
      switch (record.kind) {
        case kRecordText: {
          const auto& font = inFooter ? *footerFont : *body;
          painter.setFont(font.first);
          // Recorded heights are line tops, while drawText wants the baseline, hence the ascent
          // added below. On a page 720 high, a footer at 0 has its top at 732, within the 36-point
          // margin.
          const double y = inFooter ? entry.height + kFooterGap + record.b : record.b;
          painter.drawText(QPointF(record.a, y + font.second),
                           QString::fromUtf8(record.text.data(), qsizetype(record.text.size())));
          break;
        }
        case kRecordFont:
          (inFooter ? footerFont : body) = &fontFor(record.text, record.a);
          break;
        case kRecordHorzRule: painter.drawLine(QPointF(record.a, record.c), QPointF(record.b, record.c)); break;
        case kRecordVertRule: painter.drawLine(QPointF(record.a, record.b), QPointF(record.a, record.c)); break;
        case kRecordStartFooter:
          inFooter = true;
          // Until it sets its own font, a footer uses the body's current one.
          footerFont = body;
          break;
        case kRecordEndFooter: inFooter = false; break;
        default: break;
      }
    });
  }
  return painter.isActive() ? painter.end() : true;
}

// The PDF is built in memory and written only when complete, so a failed rendering leaves an
// existing file untouched. The inner block ends the writer and its buffer before the bytes are
// used.
bool ApplPrinter::RenderToPdf(const std::string& path) {
  QByteArray bytes;
  QString failure;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("zotapro"));
    writer.setPageLayout(layout_);
    if (!Render(writer, failure)) {
      AlertMessage(msg::kPrintFailed, failure.toStdString().c_str());
      return false;
    }
  }
  if (!SafeWriteFile(path.c_str(), bytes.constData(), size_t(bytes.size()))) {
    AlertMessage(msg::kPrintFileNotWritten, path.c_str(), FileErrorMsg);
    return false;
  }
  return true;
}

bool ApplPrinter::RunPrint() {
  const bool empty = batch_ == Batch::kRecording ? view_.PageCount() == 0 : printView_ == nullptr;
  if (empty) return true;  // nothing was produced: there is nothing to print
  if (!outputFile_.empty()) return RenderToPdf(outputFile_);
  EnsurePrinter();
  printer_->setPageLayout(layout_);
  // Cancelling is no failure: no alert is shown and the batch closes as usual.
  if (!RunPanel(PrintPanel::kPrint, *printer_)) return true;  // cancelled
  if (printer_->outputFormat() == QPrinter::PdfFormat) {
    // A PDF chosen in the panel is written whole or not at all, as every output file is.
    const std::string path = printer_->outputFileName().toStdString();
    if (path.empty()) {
      AlertMessage(msg::kPrintFailed, "no file was named for the PDF");
      return false;
    }
    return RenderToPdf(path);
  }
  QString failure;
  // Checked after the panel, because the user may choose the printer there.
  if (!printer_->isValid()) {
    AlertMessage(msg::kPrintFailed, "no printer is available");
    return false;
  }
  if (!Render(*printer_, failure)) {
    AlertMessage(msg::kPrintFailed, failure.toStdString().c_str());
    return false;
  }
  return true;
}

}  // namespace zota
