// A window that shows one finished graph. It holds the graph's document shared, so the graph
// stays whole whatever the interpreter records next, and replays it over the whole drawing
// area at every redraw: the graph stretches with the window unless it is frozen. The window
// prints it, copies it as images, saves and exports it, and opens graph files.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <string>

#include "graphics/graph_document.h"
#include "gui/framework/document.h"
#include "gui/framework/printing/appl_printer.h"

class QPainter;

namespace zota {

class GraphSource;

// Plays the graph onto the painter over (0, 0, width, height) in the painter's units (a
// point is unitsPerPoint of them); colourMode 1 colour, 0 the black-and-white renderings;
// pixels: the units are a bitmap's pixels.
void PlayGraph(GraphSource& source, QPainter& painter, double width, double height,
               int colourMode, double unitsPerPoint, bool pixels);
// The graph drawn into a white image of the size in its own colour mode.
QImage GraphImage(GraphSource& source, int width, int height);
// The part of a printable area of the size that a graph is printed in: the top left of it,
// cut to the page's proportions 720 : 576.
QRectF GraphPrintFrame(double width, double height);

// A graph as a printed page: one page, in the part GraphPrintFrame gives, in black and white.
class GraphPrintView : public EPrintableView {
 public:
  explicit GraphPrintView(std::shared_ptr<EGraphDoc> graph) : graph_(std::move(graph)) {}
  int PageCount(double, double) override { return 1; }
  void PaintPage(QPainter& painter, int page, double width, double height) override;

 private:
  std::shared_ptr<EGraphDoc> graph_;
};

class EGraphWindow : public EDocument {
 public:
  // A window on the finished graph with the title (null: the graph's number title).
  EGraphWindow(std::shared_ptr<EGraphDoc> graph, const char* title);
  ~EGraphWindow() override;
  // Whether the window is still open (windows delete themselves when closed).
  static bool IsOpen(const EGraphWindow* window);
  // A window on a graph file of the type (201 or 214) titled by its path; null when the file
  // does not read (the reader has said why).
  static EGraphWindow* CreateFromFile(int type, const char* path);

  const std::shared_ptr<EGraphDoc>& Graph() const { return graph_; }
  // Replaces the graph shown (a window the single-window preference reuses).
  void SetGraph(std::shared_ptr<EGraphDoc> graph);
  // Freeze and Thaw: keeps the drawing area's present proportions, or lets the graph stretch.
  void ToggleFreeze();
  // Show As B+W and Show As Color.
  void ToggleColour();
  bool Frozen() const;
  int ColourMode() const;
  // The title of the colour item and of the colour tool as they read now.
  const char* ColourItemTitle() const;
  const char* ColourToolName() const;
  const char* FreezeToolName() const;
  // The drawing area's size in pixels.
  QSize DrawingSize() const;
  // The graph as a copy of the window: an image of the drawing area's size.
  QImage WindowImage() const;
  // Prints on the printer (its panels as it shows them); FALSE when nothing was printed.
  LOGICAL PrintOn(ApplPrinter& printer);
  // Saves as the native file of the graph's form, or exports as the type, at path.
  LOGICAL SaveAsFile(const char* path, int type);
  const std::string& SavePath() const { return savePath_; }

  int16_t FileType() override { return kGraphFileType; }
  LOGICAL DoToolBar(int tool) override;
  LOGICAL DoSpecialFunction(int code, void* argument) override;
  EPopupMenu* DoContextualMenu(EPOINT where) override;
  LOGICAL DoOpen() override;
  LOGICAL DoDirectOpen(const char*) override { return FALSE; }
  LOGICAL DoSave() override;
  LOGICAL DoSaveAs() override;
  LOGICAL DoPrint() override;
  LOGICAL DoExport() override;
  LOGICAL DoProperties() override;
  LOGICAL DoCopy() override;
  LOGICAL CanCopy() override { return TRUE; }
  LOGICAL DoChangeLayout() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;
  void OnActivation() override;
  void AdjustStandardMenus() override;
  LOGICAL ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) override;
  void SetToolbarSwitches() override;
  LOGICAL ShowWaiting() override { return FALSE; }
  void OnUpdate() override;
  void FinalPrep() override;
  // The graph as a project member holds it: a fresh document of the graph file's JSON form
  // (null without a graph), which the caller owns and frees through FileInfoDelete.
  void* FileInfo() override;
  void FileInfoDelete(void* info) override;

  static constexpr int16_t kGraphFileType = 214;

 private:
  std::shared_ptr<EGraphDoc> graph_;
  std::string savePath_;
};

// The graph windows of the desktop: each finished graph opens a window ("Graph.01",
// "Graph.02", ...), or with the single-window preference replaces the one window's graph;
// prints it first when automatic printing is on; and opens nothing when automatic showing is
// off. Called on the interpreter thread with finished documents only; the windows are made
// on the GUI thread, which never sees a graph being recorded.
class DesktopGraphWindows : public GraphWindows {
 public:
  void GraphFinished(const std::shared_ptr<EGraphDoc>& graph) override;
  void GraphDiscarded(const std::shared_ptr<EGraphDoc>&) override {}

  bool singleWindow = false;  // the preference: every graph in one window
  int nextNumber = 1;         // of the next "Graph.%02d" title
  // The window the last graph went to, while it is open.
  EGraphWindow* LastWindow() const { return EGraphWindow::IsOpen(last_) ? last_ : nullptr; }

 private:
  EGraphWindow* last_ = nullptr;
};

}  // namespace zota
