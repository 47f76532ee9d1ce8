// Graph windows: a graph played through the painter device against the batch bitmap of the
// same graph, freezing, black and white, printing on a Letter page, saving and export, the
// copy's images, and the windows finished graphs open.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QMimeData>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sstream>
#include <string>

#include "base/filetype.h"
#include "graphics/graph_files.h"
#include "graphics/graph_parameters.h"
#include "graphics/renderer.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/menu_codes.h"
#include "gui/framework/menus.h"
#include "gui/framework/printing/appl_printer.h"
#include "gui/graph_window/graph_window.h"
#include "gui_test.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

std::string Bytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Dark(QRgb p) { return qGray(p) < 100; }
bool Saturated(QRgb p) {
  const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}), lo = std::min({qRed(p), qGreen(p), qBlue(p)});
  return hi - lo > 60;
}

// The frame of a graph: the outermost columns and rows that are dark along a third of the
// image or more.
struct Frame {
  int left = -1, right = -1, top = -1, bottom = -1;
};
Frame FrameOf(const QImage& image) {
  Frame f;
  for (int x = 0; x < image.width(); ++x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) n += Dark(image.pixel(x, y));
    if (n * 3 < image.height()) continue;
    if (f.left < 0) f.left = x;
    f.right = x;
  }
  for (int y = 0; y < image.height(); ++y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) n += Dark(image.pixel(x, y));
    if (n * 3 < image.width()) continue;
    if (f.top < 0) f.top = y;
    f.bottom = y;
  }
  return f;
}

int SaturatedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += Saturated(image.pixel(x, y));
  return n;
}

// One graph of two lines made by the batch program three times: saved in the native form, as
// a PNG bitmap (8 x 6 inches, 768 x 576 at the batch density) and as a metafile.
class GraphWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    const QString dir = folder_->path();
    const QString program = dir + "/g.zpf";
    const std::string graph = "CALENDAR(M) 2000:1\nALLOCATE 48\nSET X = 10-0.3*ABS(T-30)\n"
                              "SET Y = T/5\nGRAPH(HEADER=\"Two lines\") 2\n# X\n# Y\n";
    std::ofstream(program.toStdString())
        << "GSAVE(FORMAT=ZGFZ) \"" << dir.toStdString() << "/g*.zgfz\"\n" << graph
        << "GSAVE(FORMAT=PNG) \"" << dir.toStdString() << "/p*.png\"\n" << graph
        << "GSAVE(FORMAT=WMF) \"" << dir.toStdString() << "/w*.wmf\"\n" << graph;
    QProcess run;
    run.setWorkingDirectory(dir);
    run.start(QString::fromStdString(zota::TestBinaryDir() + "/bin/zotapro"), {"RUN", program});
    run.waitForFinished(60000);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    graphFile_ = folder_->filePath("g1.zgfz");
    batchPng_ = folder_->filePath("p2.png");
    ASSERT_TRUE(QFile::exists(graphFile_) && QFile::exists(batchPng_)) << "the batch run failed";
    TakeAlerts();
  }
  // A finished graph read from the native file, as a window holds it.
  std::shared_ptr<EGraphDoc> Graph() const {
    auto doc = std::make_shared<EGraphDoc>();
    doc->source = OpenGraphFile(graphFile_.toUtf8().constData(), kFileTypeGraph);
    doc->ready = doc->source != nullptr ? TRUE : FALSE;
    return doc;
  }
  static QTemporaryDir* folder_;
  QString graphFile_, batchPng_;
};
QTemporaryDir* GraphWindowTest::folder_ = nullptr;

TEST_F(GraphWindowTest, PainterPlaybackMatchesTheBatchBitmap) {
  std::shared_ptr<EGraphDoc> graph = Graph();
  ASSERT_TRUE(graph->ready);
  const QImage batch(batchPng_);
  ASSERT_EQ(batch.size(), QSize(768, 576));
  const QImage painted = GraphImage(*graph->source, 768, 576);
  const Frame a = FrameOf(painted), b = FrameOf(batch);
  ASSERT_GE(b.left, 0);
  EXPECT_NEAR(a.left, b.left, 2);
  EXPECT_NEAR(a.right, b.right, 2);
  EXPECT_NEAR(a.top, b.top, 2);
  EXPECT_NEAR(a.bottom, b.bottom, 2);
  // Tick labels sit where the batch device put them: the dark columns left of the frame
  // (the value labels) start within 2 pixels of each other.
  auto firstInk = [](const QImage& image, int below) {
    for (int x = 0; x < below; ++x)
      for (int y = 0; y < image.height(); ++y)
        if (Dark(image.pixel(x, y))) return x;
    return -1;
  };
  EXPECT_NEAR(firstInk(painted, a.left - 2), firstInk(batch, b.left - 2), 2);
  // Both in colour; the black-and-white renderings have no coloured pixel.
  EXPECT_GT(SaturatedPixels(painted), 50);
  EXPECT_GT(SaturatedPixels(batch), 50);
  graph->source->colourMode.value = 0;
  EXPECT_EQ(SaturatedPixels(GraphImage(*graph->source, 768, 576)), 0);
}

TEST_F(GraphWindowTest, AFrozenGraphKeepsItsProportionsInASquare) {
  std::shared_ptr<EGraphDoc> graph = Graph();
  GraphSource& source = *graph->source;
  // Stretched, the frame spans most of a square's height; frozen at 720 x 480 the graph is
  // 600 x 400 in a 600 square, centred, with white bands of 100 above and below.
  const Frame stretched = FrameOf(GraphImage(source, 600, 600));
  source.keepProportions = TRUE;
  source.width = 720;
  source.height = 480;
  source.proportionsSet = TRUE;
  const QImage frozen = GraphImage(source, 600, 600);
  const Frame kept = FrameOf(frozen);
  EXPECT_GT(stretched.bottom - stretched.top, 400);
  EXPECT_LT(kept.bottom - kept.top, 400);
  for (int y : {0, 50, 99, 501, 599}) {
    int ink = 0;
    for (int x = 0; x < 600; ++x) ink += frozen.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(ink, 0) << "row " << y;
  }
}

TEST(GraphPrint, TheFrameIsCutToTenByEight) {
  struct Case {
    double width, height, frameWidth, frameHeight;
  } cases[] = {{468, 648, 468, 374.4}, {720, 576, 720, 576}, {1000, 400, 500, 400}, {100, 100, 100, 80}};
  for (const Case& c : cases) {
    const QRectF frame = GraphPrintFrame(c.width, c.height);
    EXPECT_DOUBLE_EQ(frame.width(), c.frameWidth) << c.width << " x " << c.height;
    EXPECT_DOUBLE_EQ(frame.height(), c.frameHeight) << c.width << " x " << c.height;
  }
}

// The extent of the words of a PDF's first page, in points from the page's top left.
QRectF WordsExtent(const QString& pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
  text.waitForFinished(30000);
  const QString boxes = QString::fromUtf8(text.readAllStandardOutput());
  if (!boxes.contains(">Two<") || !boxes.contains(">lines<")) return QRectF();
  const QRegularExpression word(
      "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\"");
  double right = 0, bottom = 0, left = 1e9, top = 1e9;
  for (auto it = word.globalMatch(boxes.section("<page", 1)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    left = std::min(left, m.captured(1).toDouble());
    top = std::min(top, m.captured(2).toDouble());
    right = std::max(right, m.captured(3).toDouble());
    bottom = std::max(bottom, m.captured(4).toDouble());
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Printed on US Letter with 1-inch margins (a printable 468 x 648) the graph takes 468 x 374.4
// at the margins' corner; through the desktop's printer (36-point margins) 540 x 432.
TEST_F(GraphWindowTest, APrintedGraphFillsTheFrameOfALetterPage) {
  std::shared_ptr<EGraphDoc> graph = Graph();
  const QString direct = folder_->filePath("direct.pdf"), desktop = folder_->filePath("desktop.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(direct);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(72, 72, 72, 72), QPageLayout::Point));
    QPainter painter(&printer);
    painter.scale(printer.resolution() / 72.0, printer.resolution() / 72.0);
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    EXPECT_DOUBLE_EQ(area.width(), 468);
    GraphPrintView(graph).PaintPage(painter, 0, area.width(), area.height());
  }
  auto* window = new EGraphWindow(graph, "Graph.print");
  {
    ApplPrinter printer;
    printer.SetOutputFile(desktop.toStdString());
    EXPECT_TRUE(window->PrintOn(printer));
  }
  window->DoClose();
  struct Case {
    QString pdf;
    double margin, width, height;
  } cases[] = {{direct, 72, 468, 374.4}, {desktop, 36, 540, 432}};
  for (const Case& c : cases) {
    const QRectF words = WordsExtent(c.pdf);
    ASSERT_FALSE(words.isEmpty()) << c.pdf.toStdString();
    // Every word inside the frame (1 point of slack); the dates under the axis reach near
    // its foot.
    EXPECT_GE(words.left(), c.margin - 1) << c.margin;
    EXPECT_GE(words.top(), c.margin - 1) << c.margin;
    EXPECT_LE(words.right(), c.margin + c.width + 1) << c.margin;
    EXPECT_LE(words.bottom(), c.margin + c.height + 1) << c.margin;
    EXPECT_GT(words.bottom(), c.margin + 0.85 * c.height) << c.margin;
  }
}

TEST_F(GraphWindowTest, SavedThenExportedEqualsTheBatchExport) {
  auto* window = new EGraphWindow(Graph(), "Graph.save");
  const QString saved = folder_->filePath("saved.zgfz"), png = folder_->filePath("export.png");
  ASSERT_TRUE(window->SaveAsFile(saved.toUtf8().constData(), 0));
  EXPECT_EQ(window->SavePath(), saved.toStdString());
  window->DoClose();
  EGraphWindow* reopened = EGraphWindow::CreateFromFile(kFileTypeGraph, saved.toUtf8().constData());
  ASSERT_NE(reopened, nullptr);
  ASSERT_TRUE(reopened->SaveAsFile(png.toUtf8().constData(), kFileTypePng));
  EXPECT_EQ(Bytes(png), Bytes(batchPng_));
  reopened->DoClose();
  EXPECT_EQ(EGraphWindow::CreateFromFile(kFileTypeGraph, folder_->filePath("none.zgfz").toUtf8().constData()),
            nullptr);
  TakeAlerts();
}

// File > Export offers the metafile beside the pictures and writes what the batch run writes.
TEST_F(GraphWindowTest, ExportAsAMetafileWritesTheBatchMetafile) {
  auto* window = new EGraphWindow(Graph(), "Graph.export");
  window->DoActivate();
  const QString path = folder_->filePath("export.wmf");
  QStringList offered;
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    FILEDIALOGANSWER answer{true, path, 0};
    for (size_t i = 0; i < request.rows.size(); ++i) {
      offered << request.rows[i].title;
      if (request.rows[i].type == FILEFTYPE(kFileTypeWindowsMetafile)) answer.row = int(i);
    }
    return answer;
  });
  MenuRespond(cmd::kExport);
  SetFileDialogRunner(nullptr);
  EXPECT_TRUE(offered.contains("Windows Metafile")) << offered.join(", ").toStdString();
  const std::string bytes = Bytes(path);
  ASSERT_GT(bytes.size(), 22u);
  EXPECT_EQ(bytes.compare(0, 4, "\xD7\xCD\xC6\x9A"), 0);  // the placeable key
  EXPECT_EQ(bytes, Bytes(folder_->filePath("w3.wmf")));
  // A picture export leaves the window's own file as it was.
  EXPECT_EQ(window->SavePath(), "");
  window->DoClose();
  TakeAlerts();
}

// The window as shown: freeze, colour toggle with its item and tool, the copy's images.
TEST_F(GraphWindowTest, TheWindowTogglesAndCopiesItsDrawingArea) {
  auto* window = new EGraphWindow(Graph(), "Graph.shown");
  window->DoActivate();
  window->Window()->resize(720, 540);
  QCoreApplication::processEvents();
  const QSize area = window->DrawingSize();
  ASSERT_GT(area.width(), 100);
  EXPECT_STREQ(window->FreezeToolName(), "Freeze");
  window->ToggleFreeze();
  EXPECT_TRUE(window->Frozen());
  EXPECT_STREQ(window->FreezeToolName(), "Thaw");
  EXPECT_EQ(window->Graph()->source->width, area.width());
  window->ToggleFreeze();
  EXPECT_FALSE(window->Frozen());

  EXPECT_STREQ(window->ColourItemTitle(), "Show As B+W");
  EXPECT_STREQ(window->ColourToolName(), "GraphBW");
  EXPECT_GT(SaturatedPixels(window->WindowImage()), 50);
  window->DoToolBar(5);
  EXPECT_EQ(window->ColourMode(), 0);
  EXPECT_STREQ(window->ColourItemTitle(), "Show As Color");
  EXPECT_STREQ(window->ColourToolName(), "GraphColor");
  EXPECT_EQ(SaturatedPixels(window->WindowImage()), 0);
  std::unique_ptr<EPopupMenu> menu(window->DoContextualMenu(EPOINT{}));
  QStringList items;
  for (QAction* action : menu->Menu()->actions()) items << action->text();
  EXPECT_EQ(items, (QStringList{"Copy", "Print", "Export", "Show As Color"}));
  // The item's command reaches the front window as a menu command does.
  EPopupMenu::Respond(cmd::kChangeLayout);
  EXPECT_EQ(window->ColourMode(), 1);

  ASSERT_TRUE(window->DoCopy());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasFormat("image/png"));
  EXPECT_TRUE(data->hasFormat("image/bmp"));
  // TIFF where the image-format plugins are installed.
  EXPECT_EQ(data->hasFormat("image/tiff"), QImageWriter::supportedImageFormats().contains("tiff"));
  const QImage copied = QImage::fromData(data->data("image/png"), "PNG");
  EXPECT_EQ(copied.size(), area);
  window->DoClose();
}

TEST_F(GraphWindowTest, FinishedGraphsOpenNumberedWindowsOrOne) {
  DesktopGraphWindows windows;
  GraphAutoSettings& automatic = TheGraphSettings().autoSettings;
  const GraphAutoSettings saved = automatic;
  windows.GraphFinished(Graph());
  EGraphWindow* first = windows.LastWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTitle(), "Graph.01");
  windows.GraphFinished(Graph());
  EGraphWindow* second = windows.LastWindow();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->GetTitle(), "Graph.02");
  // With the single-window preference the last window takes the next graph.
  windows.singleWindow = true;
  std::shared_ptr<EGraphDoc> third = Graph();
  windows.GraphFinished(third);
  EXPECT_EQ(windows.LastWindow(), second);
  EXPECT_EQ(second->Graph(), third);
  // Not shown: no window.
  windows.singleWindow = false;
  automatic.autoShow = 0;
  windows.GraphFinished(Graph());
  EXPECT_EQ(windows.LastWindow(), second);
  automatic = saved;
  // A title the program gave (WINDOW) is the window's and takes no number.
  std::shared_ptr<EGraphDoc> named = Graph();
  named->title = "Prices";
  windows.GraphFinished(named);
  EGraphWindow* titled = windows.LastWindow();
  ASSERT_NE(titled, second);
  EXPECT_EQ(titled->GetTitle(), "Prices");
  windows.GraphFinished(Graph());
  EGraphWindow* fourth = windows.LastWindow();
  EXPECT_EQ(fourth->GetTitle(), "Graph.03");
  fourth->DoClose();
  titled->DoClose();
  first->DoClose();
  second->DoClose();
  EXPECT_EQ(windows.LastWindow(), nullptr);
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

// On a real X server: the window shows the graph in colour, the Menu key's menu turns it to
// black and white, and the copy reaches other programs as a PNG of the window's size.
// Screenshots stay in the folder ZOTA_X11_GRAPH names.
TEST_F(GraphWindowTest, OnTheDesktopTheWindowShowsCopiesAndTurnsGray) {
  const char* work = std::getenv("ZOTA_X11_GRAPH");
  if (work == nullptr) GTEST_SKIP() << "needs an X server";
  const QString folder = QString::fromUtf8(work);
  QDir().mkpath(folder);
  auto run = [](const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    while (!process.waitForFinished(50)) QCoreApplication::processEvents();
    return process.readAllStandardOutput();
  };
  auto* window = new EGraphWindow(Graph(), "Graph.01");
  window->DoActivate();
  window->Window()->resize(760, 560);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
  QTest::qWait(400);
  const QString id = QString::number(window->Window()->winId());
  auto shot = [&](const char* name) {
    const QString path = folder + "/" + name;
    QFile::remove(path);
    run(QStringLiteral("import"), {"-window", id, path});
    return QImage(path);
  };
  const QImage colour = shot("graph_colour.png");
  ASSERT_FALSE(colour.isNull());
  EXPECT_GT(SaturatedPixels(colour), 50);
  // The Menu key opens the contextual menu; its fourth item is Show As B+W. The keys come
  // from another process while the menu runs; the shot is taken with the menu open.
  run(QStringLiteral("xdotool"), {"windowfocus", "--sync", id});
  QTest::qWait(200);
  QTimer::singleShot(2700, [&] {
    QProcess grab;
    grab.start(QStringLiteral("import"), {"-window", "root", folder + "/graph_menu.png"});
    grab.waitForFinished(10000);
  });
  QProcess keys;
  keys.start(QStringLiteral("xdotool"),
             {"key", "--delay", "600", "Menu", "Down", "Down", "Down", "Down", "Return"});
  while (!keys.waitForFinished(50)) QCoreApplication::processEvents();
  QTest::qWait(500);
  EXPECT_EQ(window->ColourMode(), 0);
  const QImage gray = shot("graph_gray.png");
  EXPECT_EQ(SaturatedPixels(gray.copy(QRect(0, 40, gray.width(), gray.height() - 40))), 0);

  ASSERT_TRUE(window->DoCopy());
  QTest::qWait(200);
  const QByteArray png = run(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
  const QImage pasted = QImage::fromData(png, "PNG");
  EXPECT_EQ(pasted.size(), window->DrawingSize());
  window->DoClose();
}

}  // namespace
}  // namespace zota::testing
