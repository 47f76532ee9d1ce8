// A graph window added to a project: the member is a graph of the window's own, kept through
// the project's file, and viewed again it draws the very same picture; and the window's
// redraws from the series it read once.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "base/filetype.h"
#include "graphics/graph_files.h"
#include "gui/graph_window/graph_window.h"
#include "gui/shell/projects/project_document.h"
#include "gui/shell/projects/zota_project.h"
#include "gui_test.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

class GraphWindowProject : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    const QString program = folder_->filePath("g.zpf");
    std::ofstream(program.toStdString())
        << "GSAVE(FORMAT=ZGFZ) \"" << folder_->path().toStdString() << "/g*.zgfz\"\n"
        << "ALLOCATE 40\nSET X = SIN(T/4)\nSET Y = T/40\nGRAPH(HEADER=\"Kept\") 2\n# X\n# Y\n";
    QProcess run;
    run.setWorkingDirectory(folder_->path());
    run.start(QString::fromStdString(zota::TestBinaryDir() + "/bin/zotapro"), {"RUN", program});
    run.waitForFinished(60000);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    App();
    TakeAlerts();
  }
  void TearDown() override { CloseAllDocuments(); }
  static QTemporaryDir* folder_;
};
QTemporaryDir* GraphWindowProject::folder_ = nullptr;

QImage Picture(EDocument* window) {
  auto* graph = dynamic_cast<EGraphWindow*>(window);
  if (graph == nullptr || graph->Graph() == nullptr || graph->Graph()->source == nullptr) return QImage();
  return GraphImage(*graph->Graph()->source, 480, 360);
}

TEST_F(GraphWindowProject, AnAddedGraphWindowBecomesAMemberWithItsGraph) {
  const std::string file = folder_->filePath("g1.zgfz").toStdString();
  EGraphWindow* window = EGraphWindow::CreateFromFile(kFileTypeGraph, file.c_str());
  ASSERT_NE(window, nullptr) << "the batch run made no graph";
  const QImage shown = Picture(window);
  auto* doc = new ZOTAProjectDocument();
  ASSERT_TRUE(doc->AddWindows({window}));
  ASSERT_EQ(doc->LiveCount(), 1);
  EXPECT_EQ(doc->members[0].fileType, EGraphWindow::kGraphFileType);
  ASSERT_NE(doc->members[0].contents, nullptr);
  // The member is the project's own: it outlives the window.
  window->DoGoAway();

  // Kept through the project's file, and drawn again exactly as the window drew it.
  const std::string saved = folder_->filePath("p.zpfz").toStdString();
  ASSERT_TRUE(doc->ToZip(saved.c_str()));
  ZOTAProject reread;
  ASSERT_EQ(reread.FromZipFile(std::fopen(saved.c_str(), "rb")), ZOTAProject::kRead);
  ASSERT_EQ(reread.LiveCount(), 1);
  EXPECT_EQ(ZOTAProject::MemberFileForm(reread.members[0]), ZOTAProject::MemberFileForm(doc->members[0]));
  EDocument* viewed = doc->ViewDocument(0);
  ASSERT_NE(viewed, nullptr);
  const QImage again = Picture(viewed);
  ASSERT_FALSE(again.isNull());
  EXPECT_TRUE(again == shown);
  doc->SetModifiedFlag(FALSE);
}

// A window reads its graph's series once; every later redraw, in either colour mode, is the
// picture a source read fresh from the file gives.
TEST_F(GraphWindowProject, RedrawsEqualAFreshReadingInBothColourModes) {
  const std::string file = folder_->filePath("g1.zgfz").toStdString();
  EGraphWindow* window = EGraphWindow::CreateFromFile(kFileTypeGraph, file.c_str());
  ASSERT_NE(window, nullptr);
  for (int mode : {1, 0, 1}) {
    if (window->ColourMode() != mode) window->ToggleColour();
    const QImage first = Picture(window), again = Picture(window);
    std::unique_ptr<GraphSource> fresh = OpenGraphFile(file.c_str(), kFileTypeGraph);
    ASSERT_NE(fresh, nullptr);
    fresh->colourMode.value = int16_t(mode);
    const QImage expected = GraphImage(*fresh, 480, 360);
    EXPECT_TRUE(first == expected) << "colour mode " << mode;
    EXPECT_TRUE(again == expected) << "colour mode " << mode;
  }
  window->DoGoAway();
}

TEST_F(GraphWindowProject, AWindowWithoutAGraphGivesNoContent) {
  auto empty = std::make_shared<EGraphDoc>();
  auto* window = new EGraphWindow(empty, "Empty");
  EXPECT_EQ(window->FileInfo(), nullptr);
  window->DoGoAway();
}

}  // namespace
}  // namespace zota::testing
