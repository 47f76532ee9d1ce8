// GSAVE(options) template: automatic saving of every finished graph, as the file-name
// template (each "*" the save number) in the format asked for; without a template,
// automatic saving stops. The header, footer and pattern settings apply to EPS pictures.
#include <string>

#include "base/filetype.h"
#include "base/messages.h"
#include "graphics/graph_parameters.h"
#include "graphics/graph_saving.h"
#include "instructions/graphs/graph_settings.h"
#include "instructions/program/environment_instruction.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"

namespace zota {

namespace {

// The template's extension: from the last "." of its last component on; empty without one.
std::string Extension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace

void GSaveInstruction() {
  GraphAutoSettings& s = TheGraphSettings().autoSettings;
  s.saveHeaders = int16_t((OptionInteger(kGsaveOptHea) == 0 ? 1 : 0) +
                          (OptionInteger(kGsaveOptFoo) == 0 ? 2 : 0));
  if (OptionGiven(kGsaveOptPat)) s.savePatterns = OptionInteger(kGsaveOptPat) != 0 ? 0 : 1;
  const char* title = ParamText(1);
  if (title == nullptr || title[0] == 0) {
    s.saveFormat = 0;
    return;
  }
  int format = TheGraphSettings().format;
  if (const char* keyword = OptionText(kGsaveOptFor)) {
    GraphAutoSaves saves;
    format = FILEFTYPE::FormatClassify(keyword, saves, kFileTypeNone);
  }
  s.saveTitle = title;
  s.saveFormat = int16_t(format);
  const std::string extension = Extension(s.saveTitle);
  if (!FILEFTYPE(s.saveFormat).IsCompatibleExtension(extension.c_str())) {
    warn(msg::kExtensionMismatch, extension.c_str());
  }
}

}  // namespace zota
