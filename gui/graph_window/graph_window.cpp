// The graph window: playback on the screen, the toolbar and menus, printing, copying,
// saving, and the windows finished graphs open.
#include "gui/graph_window/graph_window.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QImageWriter>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/file_lookup.h"
#include "base/filetype.h"
#include "graphics/graph_decoder.h"
#include "graphics/graph_files.h"
#include "graphics/graph_saving.h"
#include "graphics/renderer.h"
#include "gui/dialogs/small_dialogs.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menu_codes.h"
#include "gui/framework/menus.h"
#include "gui/framework/toolbar.h"
#include "gui/graph_window/painter_player.h"
#include "gui/platform/scroll_view.h"
#include "platform/files.h"

namespace zota {

namespace {

// The tools of a graph window; 4 and 5 read their alternates as the graph's state asks.
const TOOLBARITEM kGraphTools[] = {
    {"Save", nullptr, 1, 0},      {"Print", nullptr, 2, 0},          {"Copy", nullptr, 3, 0},
    {"Freeze", "Thaw", 4, 0},     {"GraphBW", "GraphColor", 5, 0},   {nullptr, nullptr, -1, 0},
};

// The graph file types the open and save panels offer.
const FILEFTYPE kGraphFileTypes[] = {FILEFTYPE(214), FILEFTYPE(201), FILEFTYPE(0)};
// The types Export writes: the native forms and every picture a graph is saved as.
const FILEFTYPE kGraphExportTypes[] = {
    FILEFTYPE(214), FILEFTYPE(201), FILEFTYPE(209), FILEFTYPE(210), FILEFTYPE(203),
    FILEFTYPE(202), FILEFTYPE(207), FILEFTYPE(206), FILEFTYPE(211), FILEFTYPE(212), FILEFTYPE(213),
    FILEFTYPE(0)};

// The open graph windows (GUI thread).
struct LiveGraphWindows {
  // Not owned: a window adds itself in its constructor and takes itself out in its destructor.
  std::vector<const EGraphWindow*> windows;
};

// The list lives in the application's session records, so the destructor and IsOpen test theGui
// before they ask for it.
std::vector<const EGraphWindow*>& LiveWindows() { return SessionRecord<LiveGraphWindows>().windows; }

// The bytes of an image in a format Qt writes; empty when no writer is installed.
QByteArray ImageBytes(const QImage& image, const char* format) {
  QByteArray bytes;
  if (!QImageWriter::supportedImageFormats().contains(format)) return bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A failed save may leave part of a picture in the buffer; clearing it gives callers either a
  // whole image or nothing.
  if (!image.save(&buffer, format)) bytes.clear();
  return bytes;
}

// The keyboard's menu request on the scroll area, which would pass it to the window.
class MenuKeyFilter : public QObject {
 public:
  // The parent owns the filter, so it goes with the scroll area it watches; the window is only
  // referred to.
  MenuKeyFilter(EGraphWindow* window, QObject* parent) : QObject(parent), window_(window) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return false;
    auto* request = static_cast<QContextMenuEvent*>(event);
    // Requests made with the mouse pass through here untouched and take their usual way.
    if (request->reason() != QContextMenuEvent::Keyboard) return false;
    // DoContextualMenu hands over a new menu, which the pointer frees at the end of this function.
    std::unique_ptr<EPopupMenu> menu(window_->DoContextualMenu(EPOINT{}));
    if (menu != nullptr) menu->Show(request->globalPos().x(), request->globalPos().y());
    // Ends the event here even when there was no menu, so it does not travel on to the window.
    return true;
  }

 private:
  EGraphWindow* window_;
};

}  // namespace

void PlayGraph(GraphSource& source, QPainter& painter, double width, double height,
               int colourMode, double unitsPerPoint, bool pixels) {
  QtPainterPlayer player(&painter, width, height, unitsPerPoint, pixels);
  player.deviceMode = GENERALMODE{int16_t(colourMode)};
  GraphRenderer(&player, &source).Play();
  // The player lives only for this call, so the source must not go on pointing to it.
  source.player = nullptr;
}

QImage GraphImage(GraphSource& source, int width, int height) {
  // At least one pixel each way, because a QImage without area is null and cannot be painted on.
  // Its pixels start out undefined, hence the white fill.
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Any colour mode other than 1 is played as 0. A point is 1/72 inch, so pixels per inch divided
  // by 72 gives the pixels in a point.
  PlayGraph(source, painter, image.width(), image.height(), source.colourMode.value == 1 ? 1 : 0,
            kBatchPixelsPerInch / 72, true);
  return image;
}

QRectF GraphPrintFrame(double width, double height) {
  // The largest 5:4 frame that fits the page, since 576/720 is 0.8. A page of 1000 by 600 gives
  // 576000 against 432000 and a frame of 750 by 600; one of 600 by 800 gives 600 by 480.
  if (576 * width >= 720 * height) return QRectF(0, 0, 1.25 * height, height);
  return QRectF(0, 0, width, 0.8 * width);
}

void GraphPrintView::PaintPage(QPainter& painter, int, double width, double height) {
  // A graph that is not finished leaves the page blank.
  if (graph_ == nullptr || !graph_->ready || graph_->source == nullptr) return;
  const QRectF frame = GraphPrintFrame(width, height);
  // Saved so that the clip set for the graph does not outlast it on the caller's painter.
  painter.save();
  painter.setClipRect(frame);
  // Printed graphs take the black-and-white renderings of the styles.
  PlayGraph(*graph_->source, painter, frame.width(), frame.height(), 0, 1, false);
  painter.restore();
}

namespace {
// A shown graph is finished and replayed at every redraw: its series are read once.
void KeepGraphDecoded(const std::shared_ptr<EGraphDoc>& graph) {
  if (graph == nullptr || !graph->ready) return;
  // Other kinds of source fail the cast and are left as they are.
  if (auto* decoder = dynamic_cast<GraphDecoder*>(graph->source.get())) decoder->KeepDecoded();
}
}  // namespace

EGraphWindow::EGraphWindow(std::shared_ptr<EGraphDoc> graph, const char* title)
    : graph_(std::move(graph)) {
  // Reads the member, not the parameter: the parameter was moved from in the initialiser and is
  // empty by now.
  KeepGraphDecoded(graph_);
  LiveWindows().push_back(this);
  SetTitle(title != nullptr ? title : "Graph", FALSE);
}

EGraphWindow::~EGraphWindow() {
  if (theGui == nullptr) return;  // the registry went with the application
  auto& live = LiveWindows();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool EGraphWindow::IsOpen(const EGraphWindow* window) {
  if (theGui == nullptr) return false;
  const auto& live = LiveWindows();
  // Only the address is compared and the window is never touched, so a pointer to a window closed
  // since may be asked about.
  return window != nullptr && std::find(live.begin(), live.end(), window) != live.end();
}

EGraphWindow* EGraphWindow::CreateFromFile(int type, const char* path) {
  std::unique_ptr<GraphSource> source = OpenGraphFile(path, type);
  // No window is made for a file that does not open as a graph; the caller gets null.
  if (source == nullptr) return nullptr;
  auto doc = std::make_shared<EGraphDoc>();
  doc->source = std::move(source);
  doc->ready = TRUE;
  auto* window = new EGraphWindow(std::move(doc), nullptr);
  window->SetTitle(path, TRUE);
  // From here on DoSave writes back to this file without asking. The window is not activated here.
  window->savePath_ = path;
  return window;
}

// Replaces the graph but leaves the title and savePath_ as they were; DoOpen sets both itself
// before calling.
void EGraphWindow::SetGraph(std::shared_ptr<EGraphDoc> graph) {
  graph_ = std::move(graph);
  KeepGraphDecoded(graph_);
  // The tool names are read from the graph's state, so this has to follow the assignment.
  SetToolbarSwitches();
  ForceUpdate();
}

bool EGraphWindow::Frozen() const {
  // Freezing is a state of the source, not of the window, so it comes along when SetGraph brings
  // in another graph.
  return graph_ != nullptr && graph_->source != nullptr && graph_->source->keepProportions;
}

int EGraphWindow::ColourMode() const {
  // Without a graph the mode counts as 1, so the menu item then reads "Show As B+W".
  return graph_ != nullptr && graph_->source != nullptr ? graph_->source->colourMode.value : 1;
}

const char* EGraphWindow::ColourItemTitle() const {
  // Names what choosing the item will do, not the present state: a graph in mode 1 offers black
  // and white.
  return ColourMode() == 1 ? "Show As B+W" : "Show As Color";
}
const char* EGraphWindow::ColourToolName() const {
  return ColourMode() == 1 ? "GraphBW" : "GraphColor";
}
const char* EGraphWindow::FreezeToolName() const { return Frozen() ? "Thaw" : "Freeze"; }

QSize EGraphWindow::DrawingSize() const {
  // Fractions are cut off, so a visible width of 640.8 gives 640 pixels.
  const QSizeF size = CurrentVisibleRect().size();
  return QSize(int(size.width()), int(size.height()));
}

void EGraphWindow::ToggleFreeze() {
  if (graph_ == nullptr || graph_->source == nullptr) return;
  GraphSource& source = *graph_->source;
  source.keepProportions = source.keepProportions ? FALSE : TRUE;
  // Freezing takes the present drawing size as the proportions to keep. Thawing only clears the
  // flag and leaves the recorded size in the source.
  if (source.keepProportions) {
    const QSize size = DrawingSize();
    source.width = size.width();
    source.height = size.height();
    source.proportionsSet = TRUE;
  }
  SetToolbarSwitches();
  ForceUpdate();
}

void EGraphWindow::ToggleColour() {
  if (graph_ == nullptr || graph_->source == nullptr) return;
  GENERALMODE& mode = graph_->source->colourMode;
  // Any value other than 0 goes back to 0, so the mode is 0 or 1 after the first toggle.
  mode.value = mode.value == 0 ? 1 : 0;
  SetToolbarSwitches();
  ForceUpdate();
}

void EGraphWindow::OnUpdate() {
  if (context == nullptr || graph_ == nullptr || !graph_->ready || graph_->source == nullptr) return;
  const QRectF area = CurrentVisibleRect();
  context->save();
  // The player draws from the origin, so the origin is moved to the corner of the visible part.
  context->translate(area.topLeft());
  // The last scale is pixels per point: 96 logical dots per inch over 72 gives about 1.33. Without
  // a platform window it is 1.
  PlayGraph(*graph_->source, *context, area.width(), area.height(), ColourMode() == 1 ? 1 : 0,
            window != nullptr ? window->logicalDpiX() / 72.0 : 1, true);
  context->restore();
}

// The graph fills the drawing area and never scrolls: no scroll bars. The scroll area holds
// the keyboard; the Menu key's menu request reaching it opens the window's contextual menu.
void EGraphWindow::FinalPrep() {
  EDocument::FinalPrep();
  // Widgets may be touched on the GUI thread only, and this can be reached from another one.
  OnMainThread([this] {
    if (scrollView == nullptr) return;
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter keeps a pointer to this window and is owned by the scroll area.
    scrollView->installEventFilter(new MenuKeyFilter(this, scrollView));
  });
}

void* EGraphWindow::FileInfo() {
  if (graph_ == nullptr || !graph_->ready || graph_->source == nullptr) return nullptr;
  // Passed to the caller as a plain pointer, to be given back through FileInfoDelete, which knows
  // the type.
  auto* document = new Json::Value(Json::objectValue);
  (*document)["graph"] = GraphOperationsAsJSON(*graph_->source);
  (*document)["version"] = kZGFZVersion;
  (*document)["filetype"] = JSONGraphFile().FileSignature();
  return document;
}

// The cast is what makes the destructor run and free the tree; null is accepted.
void EGraphWindow::FileInfoDelete(void* info) { delete static_cast<Json::Value*>(info); }

QImage EGraphWindow::WindowImage() const {
  const QSize size = DrawingSize();
  // A null image tells DoCopy that there is nothing to copy.
  if (graph_ == nullptr || graph_->source == nullptr) return QImage();
  return GraphImage(*graph_->source, size.width(), size.height());
}

LOGICAL EGraphWindow::DoCopy() {
  const QImage image = WindowImage();
  // The picture is made and checked before the clipboard is opened, so a window without a graph
  // leaves the clipboard's contents alone.
  if (image.isNull() || theGui == nullptr) return FALSE;
  EClipboard& clipboard = theGui->clipboard;
  if (!clipboard.ClipboardOpen(1)) return FALSE;
  // TIFF only where the image-format plugins are installed.
  const QByteArray tiff = ImageBytes(image, "tiff");
  if (!tiff.isEmpty()) clipboard.ClipboardPutData(kClipTIFF, tiff);
  clipboard.ClipboardPutData(kClipPNG, ImageBytes(image, "png"));
  clipboard.ClipboardPutData(kClipBMP, ImageBytes(image, "bmp"));
  return TRUE;
}

LOGICAL EGraphWindow::PrintOn(ApplPrinter& printer) {
  if (graph_ == nullptr || !graph_->ready) return FALSE;
  // The view is local, so the batch printing from it is closed before this method returns.
  GraphPrintView view(graph_);
  if (!printer.PrinterOpenBatchForView(&view)) return FALSE;
  printer.PrinterCloseBatch();
  return TRUE;
}

LOGICAL EGraphWindow::DoPrint() {
  // The cast gives null when there is no printer or one of another kind, and the command then
  // returns FALSE.
  auto* printer = dynamic_cast<ApplPrinter*>(TheGraphPrinter());
  return printer != nullptr ? PrintOn(*printer) : FALSE;
}

LOGICAL EGraphWindow::SaveAsFile(const char* path, int type) {
  if (graph_ == nullptr || !graph_->ready) return FALSE;
  // A failed write returns before the title and savePath_ change, so the window still stands for
  // its earlier file.
  if (!ExportGraph(*graph_, path, type)) return FALSE;
  // Only a save with type 0 or as one of the two graph types makes the path the window's file.
  // After an export as a picture, Save still goes to the earlier file, or asks for one.
  if (type == 0 || type == kFileTypeGraph || type == kFileTypeGraphLegacy) {
    savePath_ = path;
    SetTitle(path, TRUE);
  }
  return TRUE;
}

LOGICAL EGraphWindow::DoSave() {
  if (savePath_.empty()) return DoSaveAs();
  return SaveAsFile(savePath_.c_str(), 0);
}

LOGICAL EGraphWindow::DoSaveAs() {
  char path[kPathMax] = {};
  // The panel starts with the form the graph already has; without a source it starts with the
  // first entry of kGraphFileTypes.
  const FILEFTYPE form = graph_ != nullptr && graph_->source != nullptr
                             ? FILEFTYPE(graph_->source->Form()) : FILEFTYPE(214);
  if (!FDialogSavePath(path, SafeFileName(GetTitle()).c_str(), "Save Graph As", kGraphFileTypes, form)) {
    return FALSE;
  }
  // Type 0 makes SaveAsFile take the path over, so the next Save goes there without the panel.
  return SaveAsFile(path, 0);
}

LOGICAL EGraphWindow::DoExport() {
  char path[kPathMax] = {};
  if (!FDialogSavePath(path, SafeFileName(GetTitle()).c_str(), "Export Graph", kGraphExportTypes,
                       FILEFTYPE(211))) {
    return FALSE;
  }
  // The type picked in the panel decides whether the window moves to the new file: a graph type
  // does that, a picture does not.
  return SaveAsFile(path, FileDialogType());
}

LOGICAL EGraphWindow::DoOpen() {
  char path[kPathMax] = {};
  FILE* file = nullptr;
  if (FDialogFileName(&file, "", "Open Graph", kGraphFileTypes, FILEFTYPE(0), kAccessBinary) != 0) {
    return FALSE;
  }
  // The panel returns the file already open, but OpenGraphFile works from the path, so this handle
  // is closed first.
  if (file != nullptr) std::fclose(file);
  std::snprintf(path, sizeof path, "%s", LastFileName);
  std::unique_ptr<GraphSource> source = OpenGraphFile(path, FileDialogType());
  // Nothing of the window has changed up to here, so a file that cannot be read leaves the old
  // graph, title and save path in place.
  if (source == nullptr) return FALSE;
  auto doc = std::make_shared<EGraphDoc>();
  doc->source = std::move(source);
  doc->ready = TRUE;
  savePath_ = path;
  SetTitle(path, TRUE);
  SetGraph(std::move(doc));
  return TRUE;
}

// The title (at most 255 characters) and the kind "Graph"; the file when it has one.
LOGICAL EGraphWindow::DoProperties() {
  const std::string title = GetTitle().substr(0, 255);
  ShowProperties(title.c_str(), "Graph", savePath_.empty() ? nullptr : savePath_.c_str());
  return TRUE;
}

LOGICAL EGraphWindow::DoChangeLayout() {
  ToggleColour();
  return TRUE;
}

LOGICAL EGraphWindow::DoToolBar(int tool) {
  // The numbers are those of kGraphTools, and a tool added there needs a case here. The commands'
  // own results are dropped: the answer is TRUE even for a number without a case.
  switch (tool) {
    case 1: DoSave(); break;
    case 2: DoPrint(); break;
    case 3: DoCopy(); break;
    case 4: ToggleFreeze(); break;
    case 5: DoChangeLayout(); break;
    default: break;
  }
  return TRUE;
}

LOGICAL EGraphWindow::DoSpecialFunction(int code, void* argument) {
  if (code == 1024) return DoClose();
  return EDocument::DoSpecialFunction(code, argument);
}

EPopupMenu* EGraphWindow::DoContextualMenu(EPOINT) {
  // The caller owns the menu and deletes it, as MenuKeyFilter does. The point is not used: the
  // items are the same wherever the click falls.
  auto* menu = new EPopupMenu;
  menu->AddItem("Copy", cmd::kCopy, TRUE);
  menu->AddItem("Print", cmd::kPrint, TRUE);
  menu->AddItem("Export", cmd::kExport, TRUE);
  menu->AddItem(ColourItemTitle(), cmd::kChangeLayout, TRUE);
  return menu;
}

LOGICAL EGraphWindow::HelpIDs(long& id, const char*& topic) {
  id = 1400;
  topic = "graphwindows";
  return TRUE;
}

void EGraphWindow::OnActivation() {
  // The graph is shared, so its freeze or colour state may have changed while this window was not
  // in front.
  if (graph_ != nullptr && graph_->source != nullptr) SetToolbarSwitches();
}

void EGraphWindow::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  for (int command : {cmd::kOpen, cmd::kNew, cmd::kClose, cmd::kSave, cmd::kSaveAs, cmd::kExport,
                      cmd::kPrint, cmd::kProperties, cmd::kCopy}) {
    menus.MenuItemActivate(command, TRUE);
  }
  for (int command : {cmd::kCut, cmd::kCopySpecial, cmd::kPaste, cmd::kClear, cmd::kSelectAll,
                      cmd::kFind, cmd::kFindNext, cmd::kReplace}) {
    menus.MenuItemActivate(command, FALSE);
  }
  for (int command = 10062; command <= 10068; ++command) {
    // Unlike the commands above, these seven are looked up first, so a menu bar without them is
    // left alone.
    if (menus.MenuItemExists(command)) menus.MenuItemActivate(command, FALSE);
  }
  // The item's text follows the colour mode, so it is set again whenever the menus are adjusted.
  menus.MenuItemChange(cmd::kChangeLayout, ColourItemTitle());
  menus.MenuItemActivate(cmd::kChangeLayout, TRUE);
}

LOGICAL EGraphWindow::ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) {
  // The table is constant and lives as long as the program, so the pointer handed out stays valid.
  items = kGraphTools;
  name = "Graph";
  return TRUE;
}

// Tools 4 and 5 show the name of what they do now.
void EGraphWindow::SetToolbarSwitches() {
  // SetGraph and the toggles may run before the window has a toolbar, and there is nothing to
  // rename then.
  if (toolbar == nullptr || toolbar->Bar() == nullptr) return;
  const std::pair<int, const char*> names[] = {{4, FreezeToolName()}, {5, ColourToolName()}};
  // Capturing by reference relies on OnMainThread returning only when the work is done, since
  // names lives on this stack.
  OnMainThread([&] {
    for (QAction* action : toolbar->Bar()->actions()) {
      for (const auto& [tool, name] : names) {
        // A separator carries no data and reads as 0, which matches neither tool. A button that
        // already has the right name is skipped.
        if (action->data().toInt() != tool || action->text() == name) continue;
        action->setText(QString::fromUtf8(name));
        action->setToolTip(EToolBarStrip::ToolTip(name));
      }
    }
  });
}

void DesktopGraphWindows::GraphFinished(const std::shared_ptr<EGraphDoc>& graph) {
  if (graph == nullptr || !graph->ready) return;
  const GraphAutoSettings& automatic = TheGraphSettings().autoSettings;
  // Printing does not depend on showing: a graph can be printed without any window opening.
  if (automatic.autoPrint != 0) {
    if (auto* printer = dynamic_cast<ApplPrinter*>(TheGraphPrinter())) {
      GraphPrintView view(graph);
      if (printer->PrinterOpenBatchForView(&view)) printer->PrinterCloseBatch();
    }
  }
  if (automatic.autoShow == 0) return;
  OnMainThread([&] {
    // In single-window mode the last window is used again; when there is none, a new one is made
    // as in the other mode.
    EGraphWindow* window = singleWindow ? LastWindow() : nullptr;
    if (window != nullptr) {
      // A window used again keeps its old title when the new graph has none.
      window->SetGraph(graph);
      if (!graph->title.empty()) window->SetTitle(graph->title.c_str(), FALSE);
    } else if (!graph->title.empty()) {
      // A title the program gave takes no number.
      window = new EGraphWindow(graph, graph->title.c_str());
      last_ = window;
    } else {
      char title[32];
      // At least two digits: 7 gives "Graph.07" and 112 gives "Graph.112". The number advances
      // only here, so graphs with a title of their own leave no gaps.
      std::snprintf(title, sizeof title, "Graph.%02d", nextNumber++);
      window = new EGraphWindow(graph, title);
      last_ = window;
    }
    // Reached by new and reused windows alike, so each shown graph brings its window up and is
    // redrawn.
    window->DoActivate();
    window->ForceUpdate();
  });
}

}  // namespace zota
