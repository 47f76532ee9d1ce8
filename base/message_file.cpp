// The message file "zotaerrs.msg": lines of a number, a full stop and a text. Every look-up
// reads it from the top (nothing is cached, so the wording can change while the program
// runs); the first line with the number wins, and a line of any other shape ends the search.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "base/messages.h"
#include "platform/resources.h"

namespace zota {

FILE* errorFile = nullptr;

namespace {

constexpr size_t kLineMax = 512;  // longer texts are outside the format and are cut
std::mutex messageFileLock;       // one reader at a time: each look-up rewinds the file

// Reads one line into line (cut to kLineMax - 1 characters, the rest skipped); false at
// the end of the file.
bool ReadLine(FILE* f, char (&line)[kLineMax]) {
  size_t n = 0;
  int c;
  while ((c = std::getc(f)) != EOF && c != '\n') {
    if (n + 1 < kLineMax) line[n++] = char(c);
  }
  line[n] = 0;
  return c != EOF || n > 0;
}

// Splits "number.text": false when the line has another shape or an empty text. The
// number is compared as a signed 16-bit value, as the raisers pass it.
bool ParseLine(char* line, short& number, char*& text) {
  char* p = line;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (*p < '0' || *p > '9') return false;
  uint32_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + uint32_t(*p - '0');
  if (*p != '.') return false;
  text = p + 1;
  size_t length = std::strlen(text);
  if (length > 0 && text[length - 1] == '\r') text[--length] = 0;
  if (length == 0) return false;
  number = short(uint16_t(negative ? 0u - value : value));
  return true;
}

}  // namespace

bool MessageLookup(short number, char* out, size_t size) {
  std::lock_guard<std::mutex> hold(messageFileLock);
  if (errorFile == nullptr || out == nullptr || size == 0) return false;
  std::rewind(errorFile);
  char line[kLineMax];
  while (ReadLine(errorFile, line)) {
    // Blank lines are passed over, as the number's reading skips white space.
    if (line[std::strspn(line, " \t\r")] == 0) continue;
    short lineNumber = 0;
    char* text = nullptr;
    if (!ParseLine(line, lineNumber, text)) return false;
    if (lineNumber == number) {
      std::snprintf(out, size, "%s", text);
      return true;
    }
  }
  return false;
}

// A bare name is looked up in the program's resource folder, never the working folder: the
// texts are formats, so a file planted where the program happens to run must not be read.
LOGICAL errorOpenFile(const char* path) {
  std::string full;
  if (path != nullptr && *path != 0) {
    full = std::strchr(path, '/') != nullptr ? std::string(path) : GetDOSResource(path);
  }
  std::lock_guard<std::mutex> hold(messageFileLock);
  if (errorFile != nullptr) std::fclose(errorFile);
  errorFile = full.empty() ? nullptr : std::fopen(full.c_str(), "r");
  return errorFile != nullptr;
}

}  // namespace zota
