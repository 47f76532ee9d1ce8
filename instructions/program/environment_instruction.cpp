// ENVIRONMENT: the text of the line is read (live, or from compiled code, where it is kept
// as a length word and the zero-padded text) and its keywords applied one by one.
#include "instructions/program/environment_instruction.h"

#include <cctype>
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/file_folders.h"
#include "base/filetype.h"
#include "base/messages.h"
#include "base/textsource.h"
#include "base/unit.h"
#include "language/interpreter/control_loop.h"
#include "language/frontend/instruction_code.h"
#include "language/interpreter/reinitialize.h"
#include "language/frontend/source_stack.h"
#include "numerics/linalg/blas.h"

namespace zota {

EnvironmentHooks environmentHooks;

const char* const GraphAutoSaves::Permitted =
    "ZGF,ZGFZ,LANDSCAPE(PS Landscape),PORTRAIT or EPS(PS Portrait),PDF,LPDF(PDF Landscape),"
    "WMF,SVG,PNG,JPEG or JPG,GIF";

std::vector<FORMATLOOKUP::Lookup> GraphAutoSaves::Formats() {
  return {{"ZGF", kFileTypeGraphLegacy},        {"ZGFZ", kFileTypeGraph},
          {"EPS", kFileTypePostScriptPortrait},  {"POR", kFileTypePostScriptPortrait},
          {"LAN", kFileTypePostScriptLandscape}, {"PDF", kFileTypePdfPortrait},
          {"LPDF", kFileTypePdfLandscape},       {"WMF", kFileTypeWindowsMetafile},
          {"SVG", kFileTypeSvg},                 {"PNG", kFileTypePng},
          {"JPEG", kFileTypeJpeg},               {"JPG", kFileTypeJpeg},
          {"GIF", kFileTypeGif}};
}

namespace {

constexpr size_t kTextMax = 255;
constexpr size_t kValueMax = 511;

enum ValueKind { kSwitch = 0, kInteger = 1, kText = 2, kEqualsOnly = 4, kFormatWord = 5 };

struct EnvName {
  char code[4];
  ValueKind kind;
};
constexpr EnvName EnvNames[] = {
    {"DAT", kText},   {"COP", kText},   {"PLO", kText},   {"ZOT", kText},
    {"PAT", kText},   {"SHO", kSwitch}, {"PRI", kSwitch}, {"COL", kInteger},
    {"TRA", kSwitch}, {"ECH", kSwitch}, {"GSA", kText},   {"GFO", kFormatWord},
    {"GSH", kSwitch}, {"GPR", kSwitch}, {"PRO", kText},   {"DEF", kEqualsOnly},
    {"THR", kInteger},
};

bool IsLineEnd(int16_t c) { return c == '\n' || c < 0 || c == 0; }
bool IsAlnum(int16_t c) { return c >= 0 && c < 256 && std::isalnum(c); }

int16_t SkipBlanks(TextSource& source) {
  int16_t c = source.CharGetNext();
  while (c == ' ' || c == '\t') c = source.CharGetNext();
  return c;
}

// A text value: quoted (the quotes dropped) or up to a blank; at most 511 characters.
std::string ReadText(TextSource& source) {
  std::string value;
  int16_t c = SkipBlanks(source);
  if (c == '"' || c == '\'') {
    const int16_t quote = c;
    for (c = source.CharGetNext(); c != quote && !IsLineEnd(c); c = source.CharGetNext()) {
      if (value.size() < kValueMax) value += char(c);
    }
    if (IsLineEnd(c)) source.CharPushBack(c);
    return value;
  }
  while (!IsLineEnd(c) && c != ' ' && c != '\t') {
    if (value.size() < kValueMax) value += char(c);
    c = source.CharGetNext();
  }
  if (IsLineEnd(c)) source.CharPushBack(c);
  return value;
}

int64_t ReadInteger(TextSource& source) {
  int16_t c = SkipBlanks(source);
  int64_t value = 0;
  while (c >= '0' && c <= '9') {
    if (value < 1000000) value = value * 10 + (c - '0');
    c = source.CharGetNext();
  }
  if (IsLineEnd(c)) source.CharPushBack(c);
  return value;
}

std::string CodeFormat(TextSource& source) {
  std::string word;
  int16_t c = SkipBlanks(source);
  while (IsAlnum(c)) {
    if (word.size() < kValueMax) word += char(std::toupper(c));
    c = source.CharGetNext();
  }
  while (IsAlnum(c) || c == '@' || c == '_' || c == '%') c = source.CharGetNext();
  source.CharPushBack(c);
  return word;
}

void SetUnitFile(const char* unit, const std::string& file, ACCESSCODE access) {
  UNIT::FileSet(unit, file.c_str(), access);
}

void Unavailable(const char* keyword) { error(msg::kInstructionNotAvailable, keyword); }

void Apply(int row, int16_t on, const std::string& text, int64_t integer) {
  switch (row) {
    case 0: SetUnitFile("DATA", text, 0); break;
    case 1: SetUnitFile("COPY", text, 3); break;
    case 2: SetUnitFile("PLOT", text, 7); break;
    case 3:
      if (environmentHooks.openDataFile == nullptr) Unavailable("ENVIRONMENT ZOT=");
      environmentHooks.openDataFile(text.c_str());
      break;
    case 4:
      // A folder that does not fit is refused, never cut.
      if (text.size() >= sizeof Folders().DefaultPath) error(msg::kFolderNameTooLong, text.c_str());
      std::strcpy(Folders().DefaultPath, text.c_str());
      break;
    case 5: case 12: TheGraphSettings().autoSettings.autoShow = on; break;
    case 6: case 13: TheGraphSettings().autoSettings.autoPrint = on; break;
    case 7: ZOTAEnvironment = int16_t(integer < 81 ? 80 : integer >= 135 ? 135 : integer); break;
    case 8: errorHandling = on ? 2 : 0; break;
    case 9: ESource::GlobalEcho = on; break;
    case 10:
      TheGraphSettings().autoSettings.saveTitle = text;
      if (TheGraphSettings().autoSettings.saveFormat == 0) TheGraphSettings().autoSettings.saveFormat = 201;
      break;
    case 11: {
      GraphAutoSaves saves;
      TheGraphSettings().autoSettings.saveFormat = int16_t(FILEFTYPE::FormatClassify(text.c_str(), saves, 214));
      break;
    }
    case 14:
      ProcedureLibrary = text;
      LoadProcLibrary();
      break;
    case 15: Interactive() = 1; break;
    case 16: blas::SetThreads(int(integer)); break;  // THREADS=0: chosen per call
    default: break;
  }
}

// One keyword; FALSE at the end of the line.
bool ProcessWord(TextSource& source) {
  int16_t c = SkipBlanks(source);
  while (c == ' ' || c == '\t' || c == ',' || c == '/') c = source.CharGetNext();
  if (IsLineEnd(c)) return false;
  if (!IsAlnum(c)) return true;
  char letters[6] = {};
  int n = 0;
  while (IsAlnum(c) && n < 5) {
    letters[n++] = char(std::toupper(c));
    c = source.CharGetNext();
  }
  const bool negated = letters[0] == 'N' && letters[1] == 'O' && n > 2;
  const char* code = negated ? letters + 2 : letters;
  while (IsAlnum(c) || c == '@' || c == '_' || c == '%') c = source.CharGetNext();
  source.CharPushBack(c);
  for (int row = 0; row < int(std::size(EnvNames)); ++row) {
    if (std::strncmp(code, EnvNames[row].code, 3) != 0) continue;
    const ValueKind kind = EnvNames[row].kind;
    std::string text;
    int64_t integer = 0;
    if (kind != kSwitch) {
      if (SkipBlanks(source) != '=') error(msg::kExpectedEquals);
      if (kind == kInteger) integer = ReadInteger(source);
      if (kind == kText) text = ReadText(source);
      if (kind == kFormatWord) text = CodeFormat(source);
    }
    Apply(row, negated ? 0 : 1, text, integer);
    return true;
  }
  return true;
}

}  // namespace

void ProcessEnvironment(const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  StringSource source(text);
  while (ProcessWord(source)) {
  }
}

void EnvironmentInstruction() {
  char text[kTextMax + 1] = {};
  if (InstructionExecuting()) {
    const int64_t n = TakeWord();
    const char* stored = reinterpret_cast<const char*>(static_cast<int64_t*>(ExecuteCode));
    std::strncpy(text, stored, std::min<size_t>(size_t(n), kTextMax));
    ExecuteCode += n / 8 + 1;
    ProcessEnvironment(text);
    return;
  }
  TextSource* source = EUnitSource::isource;
  if (source != nullptr) {
    int16_t c = SkipBlanks(*source);
    size_t n = 0;
    while (!IsLineEnd(c)) {
      if (n < kTextMax) text[n++] = char(c);
      c = source->CharGetNext();
    }
    source->CharPushBack(c == 0 ? int16_t('\n') : c);
  }
  if (InstructionCompiling()) {
    const size_t n = std::strlen(text);
    std::vector<int64_t> words(n / 8 + 1, 0);
    std::memcpy(words.data(), text, n);
    AppendWords(std::vector<int64_t>{int64_t(n)}.data(), 1);
    AppendWords(words.data(), long(words.size()));
    return;
  }
  ProcessEnvironment(text);
}

}  // namespace zota
