// Support for the DISPLAY tests: a reset language, the line builder writing to a recording
// unit, and the number and text of the message an action raises.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/io_test_support.h"
#include "base/memory.h"
#include "base/raised_error.h"
#include "instructions/data/display.h"
#include "language/code/instruction_slots.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"

namespace zota::test {

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reinitialize(TRUE);
    SeriesWorkspaceReset();
    display_.Reset();
    display_.width = 255;
    display_.delimiter = ' ';
    display_.unit = &capture_.Unit();
  }
  void TearDown() override {
    CurrentOptions = nullptr;
    wdisplay.Reset();
  }
  // The lines written so far.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::string all = capture_.Text(), line;
    for (char c : all) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
  void PutReal(double x) { display_.PutData(&x, kTypeReal); }
  void PutInteger(int64_t i) { display_.PutData(&i, kTypeInteger); }
  // Finishes the line as the end of the instruction does when nothing holds it.
  void Finish() { display_.WriteLine(); }
  // The line as it stands.
  std::string Line() {
    DISPLAY::LineText text;
    return display_.Text(text);
  }

  testing::CaptureOutput capture_;
  DISPLAY display_;
};

}  // namespace zota::test
