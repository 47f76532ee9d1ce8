// Window toolbars: tools placed at the first drawing, enabled by number, tips and icons by
// name, and clicks that take the menu command's road.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

#include "base/messages.h"
#include "gui/framework/toolbar.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

const TOOLBARITEM kReportTools[] = {
    {"Save", nullptr, 1, 0}, {"Print", nullptr, 2, 0}, {"", nullptr, 0, 0},
    {"Copy", nullptr, 4, 0}, {"Nameless", nullptr, 5, 0}, {nullptr, nullptr, -1, 0},
};

TEST(Toolbar, ToolsArePlacedAtTheFirstDrawingAndSwitchedByNumber) {
  QMainWindow window;
  window.resize(400, 300);
  EToolBarStrip strip, other;
  strip.TBSetup(kReportTools, "StdReport", &window);
  other.TBSetup(kReportTools, "StdReport", &window);
  EXPECT_NE(strip.Bar()->objectName(), other.Bar()->objectName());
  EXPECT_TRUE(strip.Bar()->objectName().contains("StdReport"));
  // Before the bar is drawn there is nothing to switch.
  EXPECT_FALSE(strip.TBSetActive(1, FALSE));
  strip.Draw();
  ASSERT_EQ(strip.Bar()->actions().size(), 5);
  EXPECT_TRUE(strip.Bar()->actions()[2]->isSeparator());
  EXPECT_TRUE(strip.TBSetActive(2, FALSE));
  EXPECT_FALSE(strip.TBSetActive(2, FALSE));
  EXPECT_FALSE(strip.Bar()->actions()[1]->isEnabled());
  EXPECT_FALSE(strip.TBSetActive(0, FALSE));
  EXPECT_FALSE(strip.TBSetActive(99, FALSE));
  // Drawing again changes nothing placed.
  strip.Draw();
  EXPECT_EQ(strip.Bar()->actions().size(), 5);
  EXPECT_FALSE(strip.Bar()->actions()[1]->isEnabled());
  // Tips and icons by name; a tool without either still works.
  EXPECT_EQ(strip.Bar()->actions()[0]->toolTip(), "Save");
  EXPECT_FALSE(strip.Bar()->actions()[0]->icon().isNull());
  EXPECT_EQ(strip.Bar()->actions()[4]->toolTip(), "No translation");
  EXPECT_TRUE(strip.Bar()->actions()[4]->icon().isNull());
}

TEST(Toolbar, AnEmptyListDrawsNothing) {
  const TOOLBARITEM none[] = {{nullptr, nullptr, -1, 0}};
  QMainWindow window;
  EToolBarStrip strip;
  strip.TBSetup(none, "Empty", &window);
  strip.Draw();
  EXPECT_TRUE(strip.Bar()->actions().isEmpty());
}

class ToolDocument : public RecordingDocument {
 public:
  LOGICAL DoToolBar(int tool) override {
    RecordingDocument::DoToolBar(tool);
    if (tool == 2) throw int(1);  // an abort
    if (tool == 4) error(msg::kCannotOpenFile, "tool.dat");
    return TRUE;
  }
};

TEST(Toolbar, AClickReachesTheFrontDocumentWithAbortsCaughtAndErrorsShown) {
  auto* doc = new ToolDocument;
  QMainWindow window;
  EToolBarStrip strip;
  strip.TBSetup(kReportTools, "StdReport", &window);
  strip.Draw();
  TakeAlerts();
  strip.Bar()->actions()[0]->trigger();
  strip.Bar()->actions()[1]->trigger();  // throws 1: must not reach Qt
  strip.Bar()->actions()[3]->trigger();
  EXPECT_EQ(doc->calls[0], "DoToolBar 1");
  EXPECT_EQ(doc->calls[1], "Special 1027");  // the per-command pass
  EXPECT_EQ(doc->calls[2], "DoToolBar 2");
  EXPECT_EQ(doc->calls[3], "DoToolBar 4");
  const QStringList alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].contains("tool.dat"));
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
