// A time-series graph recorded as a graph instruction records one (margins, header, key,
// vertical axis, frame, one series), and the helpers that read the files devices write:
// sizes from bitmap headers, the records of metafiles, the output of the PDF and PostScript
// tools.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/graph_document.h"
#include "graphics/graph_saving.h"

namespace zota::testing {

inline std::shared_ptr<EGraphDoc> RecordSampleGraph(const std::vector<double>& values,
                                                    double widthInches, double heightInches,
                                                    int format, short style = 4) {
  EGraphDoc::Start(format, widthInches, heightInches, FALSE);
  GraphRecorder& g = *EGraphDoc::Current()->recorder;
  g.ChooseViewport(0, 0);
  const AFFINE margins{0.95, 0, 0.025, 0, 0.9, 0.05};
  g.VPShrink(&margins);
  g.RecordHeader("Sample header");
  g.OuterLabelsDone();
  const char* keys[] = {"Key label"};
  const short styles[] = {style};
  g.GraphLegend(keys, styles, GENERALMODE(1), scale::kBelow, 1, 0, scale::kRepLine,
                scale::kRepLine, nullptr, nullptr, TRUE);
  double lo = values[0], hi = values[0];
  for (double v : values) lo = std::min(lo, v), hi = std::max(hi, v);
  BUCKETINFO layout;
  g.AdjustAxisLabeling(&lo, &hi, &layout, 3, 9, scale::kVertical, scale::kLeftBottom,
                       scale::kTickOutside, FALSE, nullptr);
  GRAPHMAP map = GRAPHMAP::Linear(0, 1, lo, hi);
  TICKINFO request;
  request.buckets = &layout;
  request.map = &map;
  request.position = scale::kLeftBottom;
  g.DoAxisLabelingTicks(request);
  g.AxesAreDone();
  g.SetGraphFrame(1);
  GRAPHINFO info;
  info.first = 1;
  info.last = long(values.size());
  info.count = 1;
  info.series = {{values.data(), 1, 1, long(values.size())}};
  info.vertical = map;
  info.styles = styles;
  g.DrawLineGraph(info);
  return FinishGraph();
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The output of a shell command (test tools only), and whether it ran.
inline bool RunTool(const std::string& command, std::string& output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[4096];
  size_t n;
  output.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  return pclose(pipe) == 0;
}

inline bool HaveTool(const char* name) {
  std::string out;
  return RunTool(std::string("command -v ") + name, out);
}

// What a walk over a placeable metafile finds: the placeable header's box and units (and
// whether its checksum holds), whether the standard header's sizes, the records' sizes and
// the object numbers agree with the file, and the records by function with their texts.
struct MetafileFacts {
  bool wellFormed = false;
  std::string fault;  // the first disagreement
  int box[4] = {}, unitsPerInch = 0;
  std::map<int, int> records;  // function: count
  std::vector<std::string> texts;
};

inline MetafileFacts ReadMetafile(const std::string& b) {
  MetafileFacts f;
  auto word = [&](size_t i) { return unsigned(uint8_t(b[i])) | unsigned(uint8_t(b[i + 1])) << 8; };
  auto fail = [&](const char* why) {
    f.fault = why;
    return f;
  };
  if (b.size() < 40 || b.size() % 2 != 0) return fail("too short or odd");
  if ((word(0) | word(2) << 16) != 0x9AC6CDD7u) return fail("placeable key");
  unsigned sum = 0;
  for (size_t i = 0; i < 20; i += 2) sum ^= word(i);
  if (sum != word(20)) return fail("placeable checksum");
  for (int i = 0; i < 4; ++i) f.box[i] = int16_t(word(6 + 2 * size_t(i)));
  f.unitsPerInch = int(word(14));
  if (word(22) != 1 || word(24) != 9 || word(26) != 0x0300) return fail("standard header");
  const size_t total = word(28) | size_t(word(30)) << 16, objects = word(32);
  const size_t largest = word(34) | size_t(word(36)) << 16;
  if (2 * total != b.size() - 22) return fail("metafile size");
  std::vector<bool> live(objects, false);
  size_t at = 40, biggest = 0;
  bool ended = false;
  while (at < b.size() && !ended) {
    if (at + 6 > b.size()) return fail("cut record");
    const size_t size = word(at) | size_t(word(at + 2)) << 16;
    const int function = int(word(at + 4));
    if (size < 3 || at + 2 * size > b.size()) return fail("record size");
    biggest = std::max(biggest, size);
    ++f.records[function];
    const size_t p = at + 6;
    if (function == 0x02FA || function == 0x02FB || function == 0x02FC) {  // made: lowest free slot
      size_t slot = 0;
      while (slot < objects && live[slot]) ++slot;
      if (slot == objects) return fail("more objects than the header says");
      live[slot] = true;
    } else if (function == 0x012D || function == 0x01F0) {
      const size_t slot = word(p);
      if (slot >= objects || !live[slot]) return fail("select or delete of no object");
      if (function == 0x01F0) live[slot] = false;
    } else if (function == 0x0521) {
      f.texts.push_back(b.substr(p + 2, word(p)));
    }
    ended = function == 0;
    at += 2 * size;
  }
  if (!ended || at != b.size()) return fail("end record");
  if (biggest != largest) return fail("largest record");
  f.wellFormed = true;
  return f;
}

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The size a PNG, JPEG or GIF file declares in its header.
inline PixelSize BitmapSize(const std::string& b) {
  auto u = [&](size_t i) { return unsigned(static_cast<unsigned char>(b[i])); };
  if (b.size() > 24 && b.compare(1, 3, "PNG") == 0) {
    return {int(u(16) << 24 | u(17) << 16 | u(18) << 8 | u(19)),
            int(u(20) << 24 | u(21) << 16 | u(22) << 8 | u(23))};
  }
  if (b.size() > 10 && b.compare(0, 3, "GIF") == 0) {
    return {int(u(6) | u(7) << 8), int(u(8) | u(9) << 8)};
  }
  for (size_t i = 2; i + 9 < b.size();) {  // JPEG: walk the segments to the frame header
    if (u(i) != 0xFF) break;
    const unsigned marker = u(i + 1), length = u(i + 2) << 8 | u(i + 3);
    if (marker == 0xC0 || marker == 0xC2) {
      return {int(u(i + 7) << 8 | u(i + 8)), int(u(i + 5) << 8 | u(i + 6))};
    }
    i += 2 + length;
  }
  return {};
}

}  // namespace zota::testing
