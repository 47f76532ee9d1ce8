"""Makes the file-type tables and the file types' names.

Usage: gen_filetype_table.py filetypes.tbl OUTDIR
Writes under OUTDIR/base: filetype_codes.h (kFileType<name> for every type, the table sizes,
the names of the readers, writers and table writers as enums) and filetype_table_data.cpp
(kFormatNames, kFormatSpecs, kFilePanelTypes in the table's order, kFileTypePairs,
kFileTypeHandlers).
"""
import os
import re

from table_source import GENERATED, c_string, fail, main, rows, write_if_changed

TOOL = "tools/gen_filetype_table.py"
READ_MODES = {"-": "kReadRefused", "free": "kReadFreeFlow", "rows": "kReadRowPerRow",
              "elements": "kReadElementAfterElement", "arrays": "kReadArrayPerSheet"}
HANDLERS = (("reader", "FileReader"), ("writer", "FileWriter"), ("table", "FileTableWriter"))


def read(path):
    types = []
    for number, f in rows(path, quoted=True):
        if len(f) != 15:
            fail(path, number, "expected NAME CODE DESCRIPTION WORD1 WORD2 WORD3 KEYS PATTERN "
                               "DEFAULT OFFERS TITLE READER WRITER TABLE READ")
        name, code, description, w1, w2, w3, keys, pattern, default, offers, title = f[:11]
        reader, writer, table, read_mode = f[11:]
        if read_mode not in READ_MODES:
            fail(path, number, f"READ takes {', '.join(READ_MODES)}, not {read_mode}")
        if any(h != "-" and not re.fullmatch(r"[A-Z][A-Za-z0-9]*", h) for h in (reader, writer, table)):
            fail(path, number, "a reader's or writer's name is a word with a capital")
        if not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", name) or not code.isdigit():
            fail(path, number, f"bad name {name} or code {code}")
        words = None
        if description != "-":
            try:
                words = [int(w, 16) for w in (w1, w2, w3)]
            except ValueError:
                fail(path, number, "capability words are hexadecimal numbers")
        elif (w1, w2, w3) != ("-", "-", "-"):
            fail(path, number, "a type without a description has no capability words")
        key_list = [] if keys == "-" else keys.split(",")
        if any(len(k) == 0 or len(k) > 4 or k != k.upper() for k in key_list):
            fail(path, number, "a FORMAT key is one to four upper-case characters")
        if pattern == "-" and default != "-":
            fail(path, number, "a default extension needs a panel pattern")
        if (pattern == "-") != (title == "-"):
            fail(path, number, "a panel pattern and a panel title go together")
        types.append({"name": name, "code": int(code), "description": description,
                      "words": words, "keys": key_list, "pattern": pattern,
                      "default": default, "offers": offers, "title": title, "line": number,
                      "reader": reader, "writer": writer, "table": table, "read": read_mode})
    by_name = {t["name"]: t for t in types}
    for what in ("name", "code"):
        seen = set()
        for t in types:
            if t[what] in seen:
                fail(path, t["line"], f"{what} {t[what]} is used twice")
            seen.add(t[what])
    keys = [k for t in types for k in t["keys"]]
    for k in keys:
        if keys.count(k) > 1:
            fail(path, 0, f"FORMAT key {k!r} is used twice")
    for t in types:
        if t["offers"] != "-" and t["offers"] not in by_name:
            fail(path, t["line"], f"unknown type {t['offers']}")
    return types, by_name


def codes_header(types, source):
    named = [t for t in types if t["keys"]]
    out = [GENERATED.format(tool=TOOL, source=source),
           "// The file types by name and the sizes of their tables.", "#pragma once", "",
           "#include <cstdint>", "", "namespace zota {", "", "enum : int16_t {"]
    out += [f"  kFileType{t['name']} = {t['code']}," for t in types]
    out += ["};", "",
            f"constexpr int kFormatNameCount = {sum(len(t['keys']) for t in named)};",
            f"constexpr int kFormatSpecCount = {sum(1 for t in types if t['words'])};",
            f"constexpr int kFilePanelTypeCount = {sum(1 for t in types if t['pattern'] != '-')};",
            f"constexpr int kFileTypePairCount = {sum(1 for t in types if t['offers'] != '-')};",
            f"constexpr int kFileTypeHandlerCount = {len(types)};", ""]
    # The readers and writers by name, in the order the table first names them.
    for column, enum in HANDLERS:
        names = []
        for t in types:
            if t[column] != "-" and t[column] not in names:
                names.append(t[column])
        out += [f"enum class {enum} : int8_t {{", "  kNone,"] + [f"  k{n}," for n in names] + ["};"]
    out += ["enum class FileReadMode : int8_t {"] + [f"  {v}," for v in READ_MODES.values()]
    out += ["};", "", "}  // namespace zota", ""]
    return "\n".join(out)


def data_source(types, by_name, source):
    out = [GENERATED.format(tool=TOOL, source=source), '#include "base/filetype_table.h"', "",
           "namespace zota {", "", "const FORMATNAMEROW kFormatNames[kFormatNameCount] = {"]
    out += [f"    {{{c_string(k)}, kFileType{t['name']}}}," for t in types for k in t["keys"]]
    out += ["};", "", "const FORMATSPECROW kFormatSpecs[kFormatSpecCount] = {"]
    out += [f"    {{kFileType{t['name']}, {c_string(t['description'])}, "
            + ", ".join(f"0x{w:X}" for w in t["words"]) + "},"
            for t in types if t["words"]]
    out += ["};", "", "const FILEPANELROW kFilePanelTypes[kFilePanelTypeCount] = {"]
    for t in types:
        if t["pattern"] == "-":
            continue
        default = "nullptr" if t["default"] == "none" else c_string(t["default"])
        out.append(f"    {{kFileType{t['name']}, {c_string(t['pattern'])}, {default}, "
                   f"{c_string(t['title'])}}},")
    out += ["};", "", "const FILETYPEPAIR kFileTypePairs[kFileTypePairCount] = {"]
    out += [f"    {{kFileType{t['name']}, kFileType{by_name[t['offers']]['name']}}},"
            for t in types if t["offers"] != "-"]
    out += ["};", "", "const FILEHANDLERROW kFileTypeHandlers[kFileTypeHandlerCount] = {"]

    def handler(enum, name):
        return f"{enum}::k{'None' if name == '-' else name}"

    out += [f"    {{kFileType{t['name']}, " + ", ".join(handler(e, t[c]) for c, e in HANDLERS)
            + f", FileReadMode::{READ_MODES[t['read']]}}}," for t in types]
    out += ["};", "", "}  // namespace zota", ""]
    return "\n".join(out)


def run(args):
    if len(args) != 2:
        raise SystemExit(__doc__)
    path, outdir = args
    types, by_name = read(path)
    source = os.path.basename(path)
    folder = os.path.join(outdir, "base")
    write_if_changed(os.path.join(folder, "filetype_codes.h"), codes_header(types, source))
    write_if_changed(os.path.join(folder, "filetype_table_data.cpp"),
                     data_source(types, by_name, source))


if __name__ == "__main__":
    main(run)
