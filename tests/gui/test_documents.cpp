// The document manager's arithmetic and orders, the close protocol, window titles, scroll
// axes and the text box of the drawing surface.
#include <gtest/gtest.h>

#include <QColor>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <memory>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QPainter>

#include "gui/framework/colours.h"
#include "gui/framework/display.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/fonts.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/menus.h"
#include "gui/framework/scroll_axis.h"
#include "gui/platform/scroll_view.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

struct Size {
  int x, y, width, height;
};

std::vector<Size> Sizes(const std::vector<QRect>& frames) {
  std::vector<Size> out;
  for (const QRect& r : frames) out.push_back({r.x(), r.y(), r.width(), r.height()});
  return out;
}

// The manager adds one to each side of the work zone before sharing it out.
TEST(DocumentManager, TilingSharesTheWorkZoneInGroups) {
  const auto four = Sizes(TileFrames(4, 1001, 701, TRUE));
  ASSERT_EQ(four.size(), 4u);
  const Size expected[] = {{0, 0, 501, 351}, {0, 351, 501, 350}, {501, 0, 500, 351}, {501, 351, 500, 350}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(four[i].x, expected[i].x) << i;
    EXPECT_EQ(four[i].y, expected[i].y) << i;
    EXPECT_EQ(four[i].width, expected[i].width) << i;
    EXPECT_EQ(four[i].height, expected[i].height) << i;
  }
  // Windows per group, counted by the column each one starts in.
  const struct {
    int n;
    std::vector<int> groups;
  } cases[] = {{5, {2, 3}}, {10, {3, 3, 4}}, {1, {1}}, {3, {3}}};
  for (const auto& c : cases) {
    std::vector<int> groups;
    int lastX = -1;
    for (const Size& s : Sizes(TileFrames(c.n, 1001, 701, TRUE))) {
      if (s.x != lastX) groups.push_back(0);
      ++groups.back();
      lastX = s.x;
    }
    EXPECT_EQ(groups, c.groups) << c.n;
  }
  // In rows the same arithmetic runs down the zone.
  const auto rows = Sizes(TileFrames(4, 1001, 701, FALSE));
  EXPECT_EQ(rows[1].x, 501);
  EXPECT_EQ(rows[2].y, 351);
}

TEST(DocumentManager, CascadingStepsBy22AndStartsAgainAfterSix) {
  const auto ten = Sizes(CascadeFrames(10, 1000, 700));
  const int origins[] = {0, 22, 44, 66, 88, 110, 0, 22, 44, 66};
  for (size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(ten[k].x, origins[k]) << k;
    EXPECT_EQ(ten[k].y, origins[k]) << k;
    EXPECT_EQ(ten[k].width, 890) << k;
    EXPECT_EQ(ten[k].height, 590) << k;
  }
  const auto three = Sizes(CascadeFrames(3, 1000, 700));
  EXPECT_EQ(three[2].x, 44);
  EXPECT_EQ(three[2].width, 956);
}

TEST(DocumentManager, NextDocumentWrapsAndCloseAllSparesAKeptDocumentWithItsChild) {
  auto* a = new RecordingDocument;
  auto* b = new RecordingDocument;
  auto* c = new RecordingDocument;
  EDocumentManager& docs = App().documents;
  EXPECT_EQ(docs.FrontDocument(), c);
  docs.SelectNextDoc();  // after the last in creation order comes the first
  EXPECT_EQ(docs.FrontDocument(), a);
  docs.SelectNextDoc();
  EXPECT_EQ(docs.FrontDocument(), b);

  auto* child = new RecordingDocument(b);
  b->keepOpen = TRUE;
  int closed = 0;
  a->closed = c->closed = child->closed = &closed;
  EXPECT_TRUE(docs.CloseDescendants(nullptr, TRUE));
  EXPECT_EQ(docs.DocumentCount(), 2);
  EXPECT_EQ(docs.FirstDocument(), b);
  EXPECT_EQ(b->nextDoc, child);
  EXPECT_EQ(closed, 2);  // a and c; the child stays with its kept parent

  // Without sparing, the child closes before its parent; a refusal stops the rest.
  b->keepOpen = FALSE;
  b->refuseClose = TRUE;
  EXPECT_FALSE(docs.CloseDescendants(nullptr, FALSE));
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(docs.FirstDocument(), b);
  EXPECT_EQ(b->nextDoc, nullptr);
  CloseAllDocuments();
}

// The windows as lists see them and as the Window menu numbers them from 20001.
TEST(DocumentManager, TheListAndTheWindowMenuShowTitlesWithTheirMarkers) {
  auto* data = new RecordingDocument;
  data->SetTitle("R&D", FALSE);
  auto* output = new RecordingDocument;
  output->SetTitle("Output", FALSE);
  output->SetRoleMarker("io");
  std::unique_ptr<WindowList> all(App().documents.GetDocsList(nullptr));
  ASSERT_EQ(all->Entries().size(), 2u);
  EXPECT_STREQ(all->Title(0), "R&D");
  EXPECT_STREQ(all->Title(1), "Output{io}");
  EXPECT_EQ(all->Entries()[1].document, output);
  std::unique_ptr<WindowList> none(App().documents.GetDocsList([](FILEFTYPE) -> LOGICAL { return FALSE; }));
  EXPECT_TRUE(none->Entries().empty());

  RebuildWindowMenu();
  std::vector<std::pair<int, QString>> items;
  for (QAction* action : App().menus.Submenu(menu::kWindow)->actions()) {
    if (action->property("zotaWindowItem").toBool() && !action->isSeparator()) {
      items.emplace_back(action->data().toInt(), action->text());
      EXPECT_EQ(action->isChecked(), action->data().toInt() == 20002);  // the front one
    }
  }
  EXPECT_EQ(items, (std::vector<std::pair<int, QString>>{{20001, "R&&D"}, {20002, "Output{io}"}}));
  CloseAllDocuments();
}

// A document with unsaved work whose saving can fail.
class Unsaved : public EDocument {
 public:
  explicit Unsaved(bool* gone) : gone_(gone) {
    SetTitle("Sales", FALSE);
    modified = TRUE;
  }
  ~Unsaved() override { *gone_ = true; }
  LOGICAL DoSave() override {
    ++saves;
    return saveWorks;
  }
  void DoCloseWOSave() override { ++discards; }
  LOGICAL saveWorks = TRUE;
  int saves = 0, discards = 0;

 private:
  bool* gone_;
};

TEST(Documents, TheCloseProtocolFollowsTheAnswer) {
  const struct {
    int answer;  // 1 Yes, 0 No, -1 Cancel
    bool saveWorks;
    bool closes;
    int saves, discards;
  } cases[] = {
      {-1, true, false, 0, 0},
      {0, true, true, 0, 1},
      {1, false, false, 1, 0},
      {1, true, true, 1, 0},
  };
  for (const auto& c : cases) {
    bool gone = false;
    auto* doc = new Unsaved(&gone);
    doc->saveWorks = c.saveWorks ? TRUE : FALSE;
    TakeAlerts();
    answers = {c.answer};
    int saves = 0, discards = 0;
    doc->saves = 0;
    const LOGICAL result = doc->IsCloseOKTest(TRUE);
    if (!gone) {
      saves = doc->saves;
      discards = doc->discards;
    }
    EXPECT_EQ(result != FALSE, c.closes) << c.answer;
    EXPECT_EQ(gone, c.closes) << c.answer;
    EXPECT_EQ(TakeAlerts(), QStringList{"Sales\nSave Changes Before Close?"}) << c.answer;
    if (!gone) {
      EXPECT_EQ(saves, c.saves) << c.answer;
      EXPECT_EQ(discards, c.discards) << c.answer;
      delete doc;
    }
  }
  // Without asking it closes at once.
  bool gone = false;
  auto* doc = new Unsaved(&gone);
  EXPECT_TRUE(doc->IsCloseOKTest(FALSE));
  EXPECT_TRUE(gone);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  answers.clear();
}

TEST(Windows, TitlesOfAnyLengthAreAbbreviatedOnlyAsPaths) {
  const std::string seventy = "/" + std::string(69, 'a');
  const std::string seventyOne = "/x/" + std::string(68, 'b');
  const std::string noSlash(100, 'c');
  const struct {
    std::string path, shown;
  } cases[] = {
      {seventy, seventy},
      {seventyOne, "x/" + std::string(68, 'b')},  // after the first "/" of the last 71
      {noSlash, std::string(33, 'c') + "..." + std::string(33, 'c')},
      {"/short/name.zpf", "/short/name.zpf"},
  };
  auto* doc = new RecordingDocument;
  for (const auto& c : cases) {
    doc->SetTitle(c.path.c_str(), TRUE);
    EXPECT_EQ(doc->GetTitle(), c.shown) << c.path;
  }
  // A title that is not a path stays whole, however long.
  const std::string long_title(300, 't');
  doc->SetTitle(long_title.c_str(), FALSE);
  EXPECT_EQ(doc->GetTitle(), long_title);
  doc->SetTitle("Output", FALSE);
  doc->SetRoleMarker("io");
  EXPECT_EQ(doc->GetDisplayTitle(), "Output{io}");
  CloseAllDocuments();
}

// Inches by the screen's logical resolution; asked before the content exists, the size waits
// for it.
TEST(Windows, ContentSizeInInches) {
  struct Plain : EDocument {};
  auto* doc = new Plain;
  doc->SetContentSize(3, 2);
  EXPECT_TRUE(doc->sizePending);
  doc->DoActivate();
  QMainWindow* window = doc->Window();
  ASSERT_NE(window, nullptr);
  window->layout()->activate();
  QScreen* screen = window->screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(window->centralWidget()->size(),
            QSize(int(3 * screen->logicalDotsPerInchX()), int(2 * screen->logicalDotsPerInchY())));
  CloseAllDocuments();
}

TEST(ScrollAxes, RangesMovesAndScrollerParts) {
  VViewScroll axis;
  axis.SetInitialRange(0, 0);
  axis.page = 4;
  axis.SetMaximumVirtual(9);
  EXPECT_EQ(axis.last, 9);
  EXPECT_EQ(axis.maximum, 6);
  // A recorder stands for the bound view: it takes the move the axis asks for.
  struct Recorder : VViewScroll {
    SCROLLCOORD sentTo = -1;
    void MoveScroll(SCROLLCOORD, SCROLLCOORD to) override {
      sentTo = to;
      anchor = to;
    }
  } r;
  r.SetInitialRange(0, 0);
  r.page = 4;
  r.SetMaximumVirtual(9);
  r.step = 3;
  r.anchor = 3;
  r.MoveScrollTo(7);
  EXPECT_EQ(r.sentTo, 6);
  r.anchor = 0;
  r.MoveScrollTo(5);  // below the maximum, onto the step grid
  EXPECT_EQ(r.sentTo, 3);
  for (short part : {short(0), short(6)}) {
    r.anchor = 6;
    EXPECT_TRUE(r.HandleControlMouse(part, 0)) << part;
    EXPECT_EQ(r.anchor, 0) << part;
  }
  // A document shorter than its page stays at the top.
  Recorder small;
  small.SetInitialRange(0, 0);
  small.page = 20;
  small.SetMaximumVirtual(5);
  small.MoveScrollTo(3);
  EXPECT_EQ(small.anchor, 0);
}

TEST(ViewInput, QtKeysMapToMovementsAndClicksCountOn) {
  const struct {
    int key;
    MOVEMENT movement;
  } keys[] = {
      {Qt::Key_Up, kMoveUp},         {Qt::Key_Down, kMoveDown},     {Qt::Key_Left, kMoveLeft},
      {Qt::Key_Right, kMoveRight},   {Qt::Key_PageUp, kMovePageUp}, {Qt::Key_PageDown, kMovePageDown},
      {Qt::Key_Home, kMoveHome},     {Qt::Key_End, kMoveEnd},       {Qt::Key_Enter, kMoveEnter},
      {Qt::Key_Return, kMoveEnter},  {Qt::Key_Escape, kMoveEscape}, {Qt::Key_Space, kMoveSpace},
      {Qt::Key_A, kMoveNone},
  };
  for (const auto& k : keys) {
    const char16_t character = k.key == Qt::Key_Space ? u' ' : k.key == Qt::Key_A ? u'a' : 0;
    EXPECT_EQ(MovementOfKey(PlatformKeyCode(k.key, character)), k.movement) << k.key;
  }
  EXPECT_EQ(PlatformModifiers(Qt::ControlModifier | Qt::ShiftModifier), kModCommand | kModShift);

  StdDocZone zone(nullptr);
  EXPECT_EQ(zone.CountClick(QPointF(5, 5), 1000), 1);
  EXPECT_EQ(zone.CountClick(QPointF(5, 6), 1100), 2);
  EXPECT_GE(zone.CountClick(QPointF(5, 6), 1200), 2);  // a third still reports a repeat
  EXPECT_EQ(zone.CountClick(QPointF(200, 200), 1300), 1);  // far away: a new first click
  EXPECT_EQ(zone.CountClick(QPointF(200, 200), 100000), 1);  // too late
}

// A scroll under a fixed header strip moves what stays visible and repaints the new band
// and the strip, in document points at the new origin.
TEST(ScrollView, AScrollRepaintsTheExposedBandAndTheHeaderStrip) {
  std::vector<QRectF> bands;
  bool all = true;
  ENSScrollView::ExposedBands(QPointF(0, 0), QPointF(0, 10), QSizeF(400, 300), QPointF(0, 20), bands, all);
  EXPECT_FALSE(all);
  EXPECT_EQ(bands, (std::vector<QRectF>{QRectF(0, 300, 400, 10), QRectF(0, 10, 400, 20)}));
  ENSScrollView::ExposedBands(QPointF(50, 0), QPointF(20, 0), QSizeF(400, 300), QPointF(0, 0), bands, all);
  EXPECT_EQ(bands, (std::vector<QRectF>{QRectF(20, 0, 30, 300)}));
  ENSScrollView::ExposedBands(QPointF(0, 0), QPointF(0, 500), QSizeF(400, 300), QPointF(0, 20), bands, all);
  EXPECT_TRUE(all);
  EXPECT_TRUE(bands.empty());
}

// The columns of img that hold anything but the background, first and last; -1 when none.
std::pair<int, int> InkColumns(const QImage& img, QColor background) {
  int first = -1, last = -1;
  for (int x = 0; x < img.width(); ++x) {
    for (int y = 0; y < img.height(); ++y) {
      if (img.pixelColor(x, y) != background) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

TEST(Drawing, TextBoxesFillAndJustify) {
  QImage img(200, 30, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  EDisplay surface;
  const QColor background = UnpackColour(surface.StdBackgroundColor());
  CELLFORMAT format;
  {
    QPainter painter(&img);
    surface.SetDisplayContext(&painter);
    surface.DrawTextBox(0, QRectF(0, 0, 200, 30), QRectF(0, 0, 200, 30), kDisplayNormal, format, nullptr);
    surface.SetDisplayContext(nullptr);
  }
  EXPECT_EQ(InkColumns(img, background).first, -1);  // a null text only fills

  format.justification = kJustDecimal;
  format.decimals = 2;
  surface.FixFont();
  const double digit = surface.StringWidth("0");
  const double whole = surface.StringWidth("12");
  surface.UnfixFont(0);
  {
    QPainter painter(&img);
    surface.SetDisplayContext(&painter);
    surface.DrawTextBox(0, QRectF(0, 0, 200, 30), QRectF(0, 0, 200, 30), kDisplayNormal, format, "12");
    surface.SetDisplayContext(nullptr);
  }
  const auto [first, last] = InkColumns(img, background);
  ASSERT_GE(first, 0);
  // The integer part ends where two decimal digits still fit before the right edge.
  EXPECT_LE(last, int(200 - 2 * digit) + 1);
  EXPECT_GE(first, int(200 - 2 * digit - whole) - 1);
}

TEST(Fonts, CodesAndColourPacking) {
  EXPECT_EQ(FONTMAP::Make(0, 12, true, false), 268);
  EXPECT_EQ(FONTMAP::Make(2, 10, false, true), 8714);
  EXPECT_EQ(FONTMAP::Make(16, 10, false, false), -1);  // no wrap into another family
  EXPECT_EQ(FONTMAP::DialogSize(3), 4);
  EXPECT_EQ(FONTMAP::DialogSize(200), 127);
  EXPECT_EQ(FONTMAP::DialogSize(12.6), 12);
  EXPECT_EQ(PackColour(QColor(255, 0, 0)), 255u);
  EXPECT_EQ(PackColour(QColor(0, 0, 255)), 16711680u);
  EXPECT_EQ(UnpackColour(16711680u), QColor(0, 0, 255));
  FONTMAP map{uint16_t(FONTMAP::Make(2, 10, false, true))};
  EXPECT_EQ(map.Face(), 2);
  EXPECT_TRUE(map.Italic());
  EXPECT_FALSE(map.Bold());
  EXPECT_EQ(map.Size(), 10);
  // A code whose face the dialog cannot express keeps the old code.
  EXPECT_EQ(CodeFromFont(FontFromCode(268), 268), 268);
}

}  // namespace
}  // namespace zota::testing
