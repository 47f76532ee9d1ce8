// Helpers for the control loop and dispatch tests: a message file whose texts are the
// number and the first argument, so a test sees what a message named.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/messages.h"

namespace zota::testing {

class NamingMessages {
 public:
  NamingMessages() {
    char path[] = "/tmp/zota_loop_messages_XXXXXX";
    const int fd = mkstemp(path);
    path_ = path;
    const char lines[] = "121.121 %s\n301.301 %s\n302.302\n304.304 %s\n305.305 %s\n";
    if (fd >= 0) {
      (void)!write(fd, lines, sizeof lines - 1);
      close(fd);
    }
    errorOpenFile(path_.c_str());
  }
  ~NamingMessages() {
    errorOpenFile(nullptr);
    std::remove(path_.c_str());
  }
  NamingMessages(const NamingMessages&) = delete;
  NamingMessages& operator=(const NamingMessages&) = delete;

 private:
  std::string path_;
};

}  // namespace zota::testing
