// Reading the main program's command line.
#include "app/zotapro/command_line.h"

#include <cctype>

#include "base/textsource.h"

namespace zota {

namespace {

constexpr size_t kItemMax = 511;
constexpr size_t kDefinitionMax = 255;

// A quoted text keeps its marks and ends at the matching closing mark.
std::string ItemText(const char* arg) {
  std::string text(arg);
  if (!text.empty() && (text[0] == '"' || text[0] == '\'')) {
    size_t close = text.find(text[0], 1);
    if (close != std::string::npos) text.resize(close + 1);
  }
  if (text.size() > kItemMax) text.resize(kItemMax);
  return text;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; i++)
    if (std::toupper((unsigned char)a[i]) != std::toupper((unsigned char)b[i])) return false;
  return true;
}

// A language name: a letter or "%" first, then letters, digits, "_" or "%"; 16 at most.
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 16) return false;
  if (!std::isalpha((unsigned char)name[0]) && name[0] != '%') return false;
  for (char c : name)
    if (!std::isalnum((unsigned char)c) && c != '_' && c != '%') return false;
  return true;
}

}  // namespace

std::vector<CommandLineItem> CommandLineParse(int argc, char** argv) {
  std::vector<CommandLineItem> items;
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    if (arg == nullptr || arg[0] == 0) continue;
    if (arg[0] == '-') {
      if (arg[1] == 0) continue;
      items.push_back({CommandLineItem::kOption, ItemText(arg + 1)});
    } else if (EqualsIgnoringCase(arg, "RUN") && items.empty()) {
      // "zotapro RUN file" is accepted as well as "zotapro -RUN file": a file of that name
      // in first place would be an odd thing to run.
      items.push_back({CommandLineItem::kOption, ItemText(arg)});
    } else {
      items.push_back({CommandLineItem::kFile, ItemText(arg)});
    }
  }
  return items;
}

LOGICAL CommandLineWantsBatch(const std::vector<CommandLineItem>& items) {
  for (const auto& item : items)
    if (item.kind == CommandLineItem::kOption && EqualsIgnoringCase(item.text, "RUN")) return TRUE;
  return FALSE;
}

std::string StripQuotes(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '"' && c != '\'') out += c;
  return out;
}

std::string CommandLineProcedureLibrary(const std::vector<CommandLineItem>& items) {
  for (const auto& item : items) {
    if (item.kind != CommandLineItem::kOption) continue;
    size_t eq = item.text.find('=');
    if (eq == std::string::npos) continue;
    if (item.text.compare(0, eq, "PROC") == 0 && eq == 4) return StripQuotes(item.text.substr(eq + 1));
  }
  return {};
}

std::vector<std::string> CommandLineDefinitions(const std::vector<CommandLineItem>& items) {
  std::vector<std::string> records;
  for (const auto& item : items) {
    if (item.kind != CommandLineItem::kOption || item.text.empty()) continue;
    if (item.text[0] != 'D' && item.text[0] != 'd') continue;
    std::string record = item.text.substr(1);
    if (record.size() > kDefinitionMax) record.resize(kDefinitionMax);
    records.push_back(record);
  }
  return records;
}

CommandLineDefinition ParseCommandLineDefinition(const std::string& record) {
  CommandLineDefinition def;
  size_t eq = record.find('=');
  std::string name = record.substr(0, eq);
  for (char& c : name) c = char(std::toupper((unsigned char)c));
  if (!ValidName(name)) return def;
  def.name = name;
  if (eq == std::string::npos) {
    def.kind = CommandLineDefinition::kInteger;
    def.integer = 1;
    return def;
  }
  std::string value = record.substr(eq + 1);
  // The language's own number reader decides, so "1.5D3" reads as it would in a program.
  // A value counts as a number only when the reader took all of it.
  StringSource* source = new StringSource(value.c_str());
  double real = 0;
  long whole = 0;
  int kind = value.empty() ? kNumberFailed : source->ProcessNumber(real, whole, kNumberQuiet);
  if (kind != kNumberFailed && source->CharGetNext() == kCharIgnorable) {
    def.kind = kind == kNumberInteger ? CommandLineDefinition::kInteger : CommandLineDefinition::kReal;
    def.integer = whole;
    def.real = real;
    return def;
  }
  def.kind = CommandLineDefinition::kString;
  def.text = StripQuotes(value);
  return def;
}

}  // namespace zota
