// The playback loop and the dispatch of every operation code.
#include "graphics/renderer.h"

#include "graphics/graph_ops.h"

namespace zota {

// Grid lines are drawn in gridStyle with the source's colour mode; a style of 0 or less falls back
// to line choice 0 in mode 0, whatever the colour mode. The choice is not put back afterwards, so
// a later line has to make its own.
void GraphSource::PlayHairLine(VPOINT from, VPOINT to) {
  if (gridStyle > 0) {
    player->LineChoice(gridStyle, colourMode, 0);
  } else {
    player->LineChoice(0, GENERALMODE(0), 0);
  }
  player->hairLine = TRUE;
  player->MoveTo(from);
  player->LineTo(to);
  // LineDone comes before hairLine is cleared, so the whole line, its finish included, reaches the
  // player with the flag set.
  player->LineDone();
  player->hairLine = FALSE;
}

void GraphSource::PlayShadeBox(const VPOINT* corners) {
  if (shadeStyle > 0) {
    player->FillChoice(shadeStyle, colourMode);
  } else {
    player->FillChoice(0, GENERALMODE(0));
  }
  player->PaintBox(corners, 1);
}

void GraphSource::PlayDrawString(const std::string& text, int h, int v, VPOINT at) {
  // The cut text is held in a local because c_str() points into it and must stay valid throughout
  // the DrawString call.
  const std::string cut = CutText(text);
  player->DrawString(cut.c_str(), JUSTIFY(h), JUSTIFY(v), 2, at);
}

long GraphRenderer::Play() {
  if (player == nullptr || source == nullptr) return 0;
  // Set before any operation is dispatched, since the playback helpers of GraphSource draw through
  // this pointer.
  source->player = player;
  player->SetSource(source);
  if (player->OpenDevice() == 0) return 0;
  if (player->OpenPage() == 0) return 0;
  source->PositionToContent();
  player->InitializeMappings();
  player->NotifyOnViewportChange();
  // Each round reads one code, and Dispatch then has the source decode that code's operands, so
  // the next read starts at the following operation. kEnd leaves the loop without being
  // dispatched.
  for (;;) {
    const int code = source->NextOperation();
    if (code == gop::kEnd) break;
    if (!Dispatch(code)) return player->ClosePage();
  }
  player->ClosePage();
  player->CloseDevice();
  return 0;
}

bool GraphRenderer::Dispatch(int code) {
  GraphPlayer& p = *player;
  GraphSource& s = *source;
  switch (code) {
    case gop::kStartItem: p.StartSegment(); break;
    case gop::kEndItem: p.EndSegment(); break;
    // Only the viewport is saved; the work rectangle is not part of the stack and does not come
    // back with a pop.
    case gop::kViewportPush: p.viewportStack.push_back(p.viewport); break;
    case gop::kViewportPop:
      // An unbalanced pop leaves the viewport as it is.
      if (!p.viewportStack.empty()) {
        p.viewport = p.viewportStack.back();
        p.viewportStack.pop_back();
        // Recompose and the notification follow the assignment because both have to see the
        // restored viewport.
        p.Recompose();
        p.NotifyOnViewportChange();
      }
      break;
    case gop::kViewportShrink:
      s.DoViewportShrink();
      // Clearing work keeps a rectangle computed for the outer viewport from being applied by a
      // later kViewportToWork inside the shrunken one.
      p.work = VRECT{};
      p.NotifyOnViewportChange();
      break;
    case gop::kViewMode: s.DoSetMode(); break;
    case gop::kMoveTo: s.DoMoveTo(); break;
    case gop::kLineTo: s.DoLineTo(); break;
    case gop::kDotAt: s.DoDotAt(); break;
    case gop::kSymbolAt: s.DoSymbolAt(); break;
    case gop::kPaintBox: s.DoPaintBox(); break;
    case gop::kPaintPolygon: s.DoPaintPolygon(); break;
    case gop::kShadeBox: s.DoShadeBox(); break;
    case gop::kHairLine: s.DoHairLine(); break;
    case gop::kFontSize: s.DoFontSize(); break;
    case gop::kFontStyle: s.DoFontStyle(); break;
    case gop::kFontOrientation: s.DoFontOrientation(); break;
    case gop::kDrawString: s.DoDrawString(); break;
    case gop::kSetHeaviness: s.DoSetHeaviness(); break;
    case gop::kSymbolSetDot: s.DoSymbolSetDot(); break;
    case gop::kAxesDone: p.AxesAreDone(); break;
    case gop::kViewportToWork:
      p.ViewportFromRect(p.work);
      p.NotifyOnViewportChange();
      break;
    case gop::kLineDone: p.LineDone(); break;
    case gop::kHeadersDone: s.headersOff = 0; break;
    case gop::kVAxisInit: s.DoVerticalAxisInitialize(); break;
    case gop::kVAxisDraw:
    case gop::kHAxisDraw:
    case gop::kVAxisDrawUser:
    case gop::kHAxisDrawUser: s.DoAxisLabeling(code); break;
    case gop::kHAxisStrings: s.DoHorizontalAxisStrings(); break;
    case gop::kMatrixLabels: s.DoMatrixLabeling(); break;
    case gop::kTSFamily1:
    case gop::kTSFamily2: s.DoTSFamily(code); break;
    case gop::kScatter: s.DoScatter(); break;
    case gop::kLegendDraw: s.DoLegend(); break;
    case gop::kGraphFrame: s.DoDrawFrame(); break;
    case gop::kTextPlace: s.DoPlaceText(); break;
    case gop::kTSAxis: s.DoTimeSeriesAxisLabeling(); break;
    case gop::kTSHighlights: s.DoGridAndShading(); break;
    case gop::kHeader:
    case gop::kSubheader:
    case gop::kFooter:
    case gop::kHLabel:
    case gop::kVLabels: s.DoOuterLabel(code); break;
    // Returning false stops the loop in Play, so nothing after this code is read.
    case gop::kSecondHeader:
      s.DoStartGraph();
      return false;
    default: break;  // unused, never recorded, or an unknown JSON name
  }
  return true;
}

}  // namespace zota
