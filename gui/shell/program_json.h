// A program window's text as one JSON object ("ZOTAZPF"): each line with its kind (program
// text "x" or run output "o") and its note, written to a file and read back into a window.
#pragma once

#include <json/json.h>

#include <string>

#include "gui/views/text/sci_text_document.h"

namespace zota {

inline constexpr double kProgramFormVersion = 11.1;
inline constexpr const char kProgramFormName[] = "test.zpfj";  // the name the save panel proposes

// The object: "filetype", "version", "name" (the window's path) and "text", one object a line
// ("text", "type", and "note" when the line has one).
Json::Value ProgramForm(SciTextDocument& doc, const std::string& name);
// Inserts the lines of a form at the caret, each with its kind and note. A line's kind is
// read from "type" or "state"; an element that is no object or has no text is skipped.
// False, the window unchanged, when the form holds no "text" array.
bool InsertProgramForm(SciTextDocument& doc, const Json::Value& form);

// Writes the form to path through the safe-write routine; a symbolic link is refused, never
// followed. False, nothing written, when it cannot be.
bool WriteProgramForm(SciTextDocument& doc, const std::string& name, const char* path);
// Reads and parses path and inserts it; false, the window unchanged, when it is missing, does
// not parse or is no form.
bool ReadProgramForm(SciTextDocument& doc, const char* path);

// The commands: a save panel in the default folder proposing kProgramFormName, and an open
// panel there. Nothing is reported.
void ToJSON(SciTextDocument& doc, const std::string& name);
void TestOpenZPFJ(SciTextDocument& doc);

}  // namespace zota
