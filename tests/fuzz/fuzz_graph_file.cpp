// Fuzz target of the graph file readers: the first byte chooses the form, the rest is a
// binary graph stream or the JSON text of a zgfz document's graph, played onto a device that
// measures text and draws nothing. A damaged graph must end its playback, never crash or
// read outside its bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/containers/json_zip.h"
#include "framework/application.h"
#include "graphics/json_source.h"
#include "graphics/renderer.h"
#include "graphics/zgf_source.h"

namespace {

using zota::LOGICAL;

class NullDevice : public zota::GraphPlayer {
 public:
  short OpenPage() override { return 1; }
  void MoveTo(zota::VPOINT) override {}
  void LineTo(zota::VPOINT) override {}
  void DotAt(zota::VPOINT) override {}
  void PaintBox(const zota::VPOINT*, LOGICAL) override {}
  void PaintPolygon(const zota::VPOINT*) override {}
  void DrawString(const char*, zota::JUSTIFY, zota::JUSTIFY, zota::TEXTBACKGROUND,
                  zota::VPOINT) override {}
  void SetHeaviness(LOGICAL) override {}
  void SymbolDraw(zota::VPOINT) override { SymbolSetup(); }
  void LineChoice(short, zota::GENERALMODE, zota::LINETYPEMODIFIER) override {}
  void FillChoice(short, zota::GENERALMODE) override {}
  void FillLevel(short, zota::GENERALMODE, short, short) override {}
  void SymbolChoice(short style, zota::GENERALMODE, LOGICAL) override {
    symbolNumber = style;
    symbolsReady = FALSE;
  }
  void StringSize(const char* text, zota::TEXTGRID& size) override {
    size = {0.01 * double(std::string(text).size()), 0.03};
  }
  void LineDone() override {}
  double ActualLineThickness(double t) override { return t; }
  void FontSetOrientation(zota::ORIENTATION) override {}
  void FontSetSize(short) override {}
  void FontSetStyle(LOGICAL, LOGICAL) override {}
  void FontSetFace(const char*) override {}
  void WhiteOutBox(const zota::VPOINT*, LOGICAL) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  new zota::EApplication();  // lives as long as the process, as in the programs
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  NullDevice device;
  if (data[0] & 1) {
    Json::Value document;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!zota::JSONZip::Parse(text, document)) return 0;
    zota::JSONSource source(document);
    zota::GraphRenderer(&device, &source).Play();
  } else {
    std::vector<uint8_t> bytes(data + 1, data + size);
    zota::ZGFSource source(std::make_unique<zota::ZGFPictureMem>(std::move(bytes)));
    zota::GraphRenderer(&device, &source).Play();
  }
  return 0;
}
