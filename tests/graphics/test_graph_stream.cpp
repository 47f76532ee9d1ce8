// The binary graph stream: its bytes, its file header, and the end of playback.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/filetype.h"
#include "graphics/graph_files.h"
#include "graphics/graph_ops.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"
#include "graphics/zgf_source.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

// Gives the recorded bytes from the given offset to the end, zero bytes included. The offset must
// not lie past the end.
std::string After(const ZGFGraph& g, size_t from) {
  return std::string(g.bytes.begin() + long(from), g.bytes.end());
}

// Reads three 32-bit integers in the machine's own byte order. The vector starts as zeros, so a
// file that can't be opened gives 0, 0, 0.
std::vector<int32_t> FileHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<int32_t> h(3);
  in.read(reinterpret_cast<char*>(h.data()), 12);
  return h;
}

TEST(GraphStream, CoordinatesAreSixteenBitFractionsClampedToTheSquare) {
  ZGFGraph g;
  g.MoveTo(0.5, 0.25);
  // The operation byte comes first, then x and y with the low byte first. A fraction times 65535
  // is cut down, not rounded: 0.5 gives 32767.5, stored as 0x7FFF, and 0.25 gives 16383.75, stored
  // as 0x3FFF.
  EXPECT_EQ(g.bytes, (std::vector<uint8_t>{0x06, 0xFF, 0x7F, 0xFF, 0x3F}));
  // Outside the square a value is clamped rather than wrapped to the far side.
  ZGFGraph h;
  // Times 65535, 1.00002 is about 65536.3, which would become 0 if only its low 16 bits were kept.
  h.MoveTo(1.00002, -0.01);
  EXPECT_EQ(h.bytes, (std::vector<uint8_t>{0x06, 0xFF, 0xFF, 0x00, 0x00}));

  ZGFGraph one;
  one.Initialize(6.5, 4.5);
  one.MoveTo(1.0, 0);
  auto source = one.Convert();
  LoggingDevice device;
  PlayLogged(*source, &device);
  EXPECT_EQ(device.lastPoint.x, 1.0);
  EXPECT_EQ(device.lastPoint.y, 0.0);
}

TEST(GraphStream, CentredTextIsTrimmedOtherTextKeptAsGiven) {
  ZGFGraph g;
  g.DrawString("  Total  ", justify::kCentre, 1, 0.5, 0.5);
  // The text starts at byte 9 of the record. The explicit length of 6 keeps the closing zero byte,
  // which a plain literal would lose.
  EXPECT_EQ(After(g, 9), std::string("Total\0", 6));
  ZGFGraph left;
  left.DrawString("  Total  ", justify::kLeft, 1, 0.5, 0.5);
  EXPECT_EQ(After(left, 9), std::string("  Total  \0", 10));
}

TEST(GraphStream, HeaderHoldsHundredthsAndASavedDisplayedGraphThousandthsOfThose) {
  ZGFGraph g;
  g.Initialize(6.5, 4.5);
  g.EndGraphSegment();
  int32_t header[3];
  std::memcpy(header, g.bytes.data(), sizeof header);
  EXPECT_EQ(header[0], kZGFSignature);
  EXPECT_EQ(header[1], 650);
  EXPECT_EQ(header[2], 450);

  const std::string fresh = ::testing::TempDir() + "graph_fresh.zgf";
  auto undisplayed = g.Convert();
  ASSERT_TRUE(undisplayed->SaveToPath(fresh.c_str()));
  EXPECT_EQ(FileHeader(fresh), (std::vector<int32_t>{kZGFSignature, 0, 0}));

  const std::string shown = ::testing::TempDir() + "graph_shown.zgf";
  auto displayed = g.Convert();
  // Playing before the save is what puts the size in the file: 6.5 is held as 650, and 650 times
  // 1000 is 650000. The source saved above was never played and has zeros there.
  PlayLogged(*displayed);
  ASSERT_TRUE(displayed->SaveToPath(shown.c_str()));
  EXPECT_EQ(FileHeader(shown), (std::vector<int32_t>{kZGFSignature, 650000, 450000}));

  const std::string again = ::testing::TempDir() + "graph_again.zgf";
  auto reopened = OpenGraphFile(shown.c_str(), kFileTypeGraphLegacy);
  ASSERT_NE(reopened, nullptr);
  // Saved without being played, a reopened graph keeps the sizes it was read with. Scaling them
  // again would give 650000000.
  ASSERT_TRUE(reopened->SaveToPath(again.c_str()));
  EXPECT_EQ(FileHeader(again), (std::vector<int32_t>{kZGFSignature, 650000, 450000}));
}

TEST(GraphStream, PlaybackEndsAtByte255AndAtASecondHeader) {
  ZGFGraph g;
  g.Initialize(6, 4);
  g.MoveTo(0.5, 0.5);
  // Met where an operation byte is due, 255 stops playback, so the move after it isn't logged.
  g.bytes.push_back(0xFF);
  g.MoveTo(0.25, 0.25);
  auto ended = g.Convert();
  EXPECT_EQ(PlayLogged(*ended), (std::vector<std::string>{"OpenDevice", "OpenPage",
                                                          "MoveTo 0.5000 0.5000", "ClosePage",
                                                          "CloseDevice"}));

  ZGFGraph two;
  two.Initialize(6, 4);
  two.MoveTo(0.5, 0.5);
  two.Initialize(6, 4);  // a second graph's header in the same stream
  two.MoveTo(0.25, 0.25);
  auto first = two.Convert();
  // The page is closed at the second header and the device left open.
  EXPECT_EQ(PlayLogged(*first),
            (std::vector<std::string>{"OpenDevice", "OpenPage", "MoveTo 0.5000 0.5000",
                                      "ClosePage"}));
}

TEST(GraphStream, EveryCutOfARecordingPlaysWithoutReadingPastIt) {
  ZGFGraph g;
  g.Initialize(6, 4);
  g.ChooseViewport(0, 0);
  g.DrawString("a label", justify::kLeft, 1, 0.1, 0.2);
  g.RecordHeader("Sales");
  g.VAxisInitialize(scale::kLeftBottom, scale::kTickOutside, 0, "0", "10");
  double values[] = {0, 0.5, 1};
  g.DoAxisLabeling(values, 3, scale::kLeftBottom, scale::kHorizontal, scale::kTickOutside, 0,
                   nullptr, nullptr);
  g.PaintPolygon(0, 0, 1, 0, 1, 1, 0, 1);
  g.EndGraphSegment();
  const std::vector<uint8_t> whole = g.bytes;
  // The bound is inclusive: cut 0 is an empty stream and the last cut is the whole recording.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    ZGFGraph part;
    part.bytes.assign(whole.begin(), whole.begin() + long(cut));
    auto source = part.Convert();
    const std::vector<std::string> calls = PlayLogged(*source);
    // Four calls are the least a playback makes here: the device and page opened, then both
    // closed.
    ASSERT_GE(calls.size(), 4u) << cut;
    EXPECT_EQ(calls.back(), "CloseDevice") << cut;
  }
}

TEST(GraphStream, AHugeLabelCountInAShortRecordEndsTheStream) {
  ZGFGraph g;
  g.Initialize(6, 4);
  const std::unique_ptr<OperandWriter> w = MakeBinaryWriter(g.bytes);
  w->Begin(gop::kVAxisDraw);
  w->Font(FontRecord{10, "Helvetica"});
  // The largest signed 16-bit count, with only three texts after it. The record is dropped whole,
  // so not even the label that is there gets drawn.
  w->Short(nullptr, 32767);  // labels announced
  w->Short(nullptr, scale::kLeftBottom);
  w->Short(nullptr, 0);
  w->Text(nullptr, "0");
  w->Text(nullptr, "1");
  w->Text(nullptr, "0");
  auto source = g.Convert();
  EXPECT_EQ(PlayLogged(*source),
            (std::vector<std::string>{"OpenDevice", "OpenPage", "ClosePage", "CloseDevice"}));
}

}  // namespace
}  // namespace zota
