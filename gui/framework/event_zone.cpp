// Event zones: build phases, redraw requests (handed to the GUI thread), the focus box's
// bookkeeping and the making of the zone's views.
#include "gui/framework/event_zone.h"

#include <QMainWindow>
#include <QVBoxLayout>
#include <cmath>

#include "gui/framework/display.h"
#include "gui/framework/main_thread.h"
#include "gui/platform/scroll_view.h"

namespace zota {

void EFocusBoxHandler::SetFocusEnabled(FOCUSSTATE state) {
  // Asking again for the state already set leaves any pending change as it was. Only a real switch
  // marks the box as changed, and the next CheckFocusSituation then acts on it.
  if (state != enabled) change = 2;
  enabled = state;
}

void EFocusBoxHandler::HideFocus() {
  if (visibility != kFocusShown) return;
  visibility = kFocusHidden;
  // The -1 matters because CheckFocusSituation asks GetFocusBox afresh. Without it, that pass
  // would find the box and show it again.
  change = -1;
}

void EFocusBoxHandler::ShowFocus() {
  QRectF where;
  // The box is asked for into a local, so a refusal leaves the last shown box, the visibility and
  // the pending change as they were.
  if (visibility != kFocusHidden || !GetFocusBox(where)) return;
  visibility = kFocusShown;
  change = 1;
  box = where;
}

EEventZone::~EEventZone() { DetachViews(); }

void EEventZone::DetachViews() {
  // With no views left there is nothing to do on the GUI thread, so a second call, such as the
  // destructor's after an explicit detach, skips it.
  if (scrollView != nullptr || drawingView != nullptr) {
    OnMainThread([this] {
      if (scrollView != nullptr) scrollView->done();
      if (drawingView != nullptr) drawingView->done();
    });
  }
  // The pointers are only cleared and nothing is deleted here, since the window owns the views.
  scrollView = nullptr;
  drawingView = nullptr;
  contentView = nullptr;
  window = nullptr;
}

namespace {

// Adds a phase's bit; when realized, mapped and sized are there, the zone is prepared and
// finished.
void AdvancePhase(EEventZone& zone, WBUILD bit) {
  if ((zone.buildPhase & bit) != 0) return;
  zone.SetBuildPhase(bit);
  constexpr WBUILD built = kBuildRealized | kBuildMapped | kBuildSized;
  // Realized brings mapped with it: WhenRealized gives 1 + 2 = 3, WhenSized makes it 7, FinalPrep
  // 15 and the finished bit 31. The finished test keeps the preparation from running twice.
  if ((zone.buildPhase & built) == built && (zone.buildPhase & kBuildFinished) == 0) {
    zone.FinalPrep();
    // Set after FinalPrep, because this bit lets SetBuildPhase redraw and the zone must be
    // prepared by then.
    zone.SetBuildPhase(kBuildFinished);
  }
}

}  // namespace

void EEventZone::WhenRealized() { AdvancePhase(*this, kBuildRealized); }
void EEventZone::WhenMapped() { AdvancePhase(*this, kBuildMapped); }
void EEventZone::WhenSized() { AdvancePhase(*this, kBuildSized); }
void EEventZone::FinalPrep() { SetBuildPhase(kBuildPrepared); }

ENSScrollView* EEventZone::CreateContent() {
  return OnMainThread([this]() -> ENSScrollView* {
    auto* view = new ENSScrollView(contentView, this);
    if (contentView != nullptr) {
      auto* layout = qobject_cast<QVBoxLayout*>(contentView->layout());
      if (layout == nullptr) {
        layout = new QVBoxLayout(contentView);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
      }
      layout->addWidget(view);
    }
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Must be stored before CreateWorkZone runs, which passes scrollView to the drawing view's
    // constructor.
    scrollView = view;
    drawingView = CreateWorkZone();
    view->setDocumentView(drawingView);
    return view;
  });
}

StdDocZone* EEventZone::CreateWorkZone() {
  return OnMainThread([this] { return new StdDocZone(scrollView); });
}

QRectF EEventZone::CurrentVisibleRect() const {
  if (scrollView == nullptr) return QRectF();
  return OnMainThread([this] { return scrollView->documentVisibleRect(); });
}

QSizeF EEventZone::Extent() const { return CurrentVisibleRect().size(); }

void EEventZone::Redraw() {
  OnMainThread([this] {
    if (drawingView != nullptr) {
      drawingView->update();
    } else if (contentView != nullptr) {
      contentView->update();
    }
  });
  // Forced, so that a full redraw works out the focus box anew even when no change is pending.
  if (drawingView != nullptr) CheckFocusSituation(TRUE);
}

void EEventZone::SetBuildPhase(WBUILD phase) {
  if ((buildPhase & phase) != 0) return;
  buildPhase |= phase;
  if ((phase & kBuildRealized) != 0) buildPhase |= kBuildMapped;
  // Tests the whole set and not just the new bit, so whichever phase completes the pair triggers
  // the redraw. Inside the layout loop (resizeDepth above 0) the redraw is skipped, not queued.
  if ((buildPhase & kBuildRealized) != 0 && (buildPhase & kBuildFinished) != 0 && resizeDepth == 0) {
    Redraw();
  }
}

void EEventZone::ForceUpdate() {
  if ((buildPhase & kBuildRealized) != 0 && resizeDepth == 0) Redraw();
}

void EEventZone::Invalidate() {
  OnMainThread([this] {
    if (drawingView != nullptr) drawingView->update();
  });
}

void EEventZone::InvalidateBox(ERECT r) {
  OnMainThread([this, r] {
    if (scrollView != nullptr) {
      scrollView->forceDocDraw(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
  });
}

void EEventZone::StartResize() {
  OnMainThread([this] {
    if (drawingView != nullptr) drawingView->beginResize();
  });
}

void EEventZone::EndResize() {
  OnMainThread([this] {
    if (drawingView != nullptr) drawingView->endResize();
  });
}

namespace {

// ERECT lists top before left. A box at x 10, y 20, 100 wide and 30 high becomes {20, 10, 50,
// 110}, which InvalidateBox turns back into the same position and size.
ERECT EdgesOf(const QRectF& r) { return ERECT{r.top(), r.left(), r.bottom(), r.right()}; }

}  // namespace

void EEventZone::CheckFocusSituation(LOGICAL force) {
  if (change == 0 && !force) return;
  QRectF previous;
  bool havePrevious = false;
  if (change == 2 && visibility == kFocusShown && GetPreviousFocusBox(previous)) havePrevious = true;
  // Hidden is the starting point, so when GetFocusBox has no box to offer the zone ends the pass
  // without one.
  visibility = kFocusHidden;
  QRectF now;
  if (GetFocusBox(now)) {
    box = now;
    if (change != -1) visibility = kFocusShown;
  }
  // A box that moved from (0, 0) to (0, 20) needs both places redrawn: the old one here to erase
  // it, the new one below.
  if (havePrevious && (visibility != kFocusShown || change == -1 || box.topLeft() != previous.topLeft())) {
    InvalidateBox(EdgesOf(previous));
  }
  if (visibility == kFocusShown) InvalidateBox(EdgesOf(box));
  change = 0;
}

}  // namespace zota
