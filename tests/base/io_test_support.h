// Test support for output and files: a device that records what the output engine hands
// it, a scope that makes a recording unit current, a scratch folder, and a message file.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/devices.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/unit.h"
#include "tests/scratch_folder.h"

namespace zota::testing {

class RecordingDevice : public UNITDEVICE {
 public:
  std::vector<std::string> pieces;
  bool refuse = false;
  int TextOutput(int kind, const char* text) override {
    if (refuse) return 0;
    pieces.emplace_back(text);
    return 1;
  }
};

// Makes a unit with a recording device current for the scope.
class CaptureOutput {
 public:
  CaptureOutput() : unit_("CAPTURE"), device_(new RecordingDevice), saved_(GetCurrentUnit()) {
    unit_.SetDevice(device_);
    SetCurrentUnit(&unit_);
  }
  ~CaptureOutput() { SetCurrentUnit(saved_); }
  std::string Text() const {
    std::string all;
    for (const std::string& piece : device_->pieces) all += piece;
    return all;
  }
  const std::vector<std::string>& Pieces() const { return device_->pieces; }
  RecordingDevice& Device() { return *device_; }
  UNIT& Unit() { return unit_; }

 private:
  UNIT unit_;
  RecordingDevice* device_;
  UNIT* saved_;
};

// Opens a message file with the given lines for the scope; none is open afterwards.
class MessageFile {
 public:
  explicit MessageFile(const std::string& lines) {
    path_ = folder_.Write("zotaerrs.msg", lines);
    errorOpenFile(path_.c_str());
  }
  ~MessageFile() { errorOpenFile(nullptr); }

 private:
  ScratchFolder folder_;
  std::string path_;
};

}  // namespace zota::testing
