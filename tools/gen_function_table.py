"""Makes the built-in function table, the picker's details and the opcode names.

Usage: gen_function_table.py functions.tbl types.tbl OUTDIR
Writes under OUTDIR/language/tables: function_opcodes.h (op::k<name> for every built-in,
the table size, the picker category bits) and function_table_data.cpp (FuncInfo,
FunctionDetails, functionCategories).
"""
import os
import re

from table_source import GENERATED, c_string, fail, main, rows, write_if_changed
from type_table import TypeTable

TOOL = "tools/gen_function_table.py"
FIRST_OPCODE = 27


def read(path, types):
    categories, functions = [], []
    for number, f in rows(path, quoted=True):
        if f[0] == "category":
            if len(f) != 3 or functions:
                fail(path, number, 'a category is: category Name "title", before the functions')
            categories.append((f[1], f[2]))
            continue
        if len(f) != 6:
            fail(path, number, 'expected NAME opcode-name signature categories "text" "args"')
        name, opname, signature, cats, description, arguments = f
        if len(name) > 16 or not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", opname):
            fail(path, number, f"bad name {name} or opcode name {opname}")
        bits = 0
        for c in cats.split("|"):
            found = [k for k, (n, _) in enumerate(categories) if n == c]
            if not found:
                fail(path, number, f"unknown category {c}")
            bits |= 1 << found[0]
        signature = types.by_spelling(path, number, signature)
        functions.append({"name": name, "op": opname, "signature": signature, "bits": bits,
                          "description": description, "arguments": arguments})
    ops = [f["op"] for f in functions]
    for o in ops:
        if ops.count(o) > 1:
            fail(path, 0, f"opcode name {o} is used twice")
    return categories, functions


def opcodes_header(categories, functions, source):
    last = FIRST_OPCODE + len(functions) - 1
    out = [GENERATED.format(tool=TOOL, source=source),
           "// The opcodes of the built-in functions by name, and the picker's category bits.",
           "#pragma once", "", "#include <cstdint>", "", "namespace zota {", "",
           f"constexpr int kFunctionCount = {len(functions)};",
           f"constexpr int16_t kFirstFunctionOpcode = {FIRST_OPCODE};",
           f"constexpr int16_t kLastFunctionOpcode = {last};",
           f"constexpr int kFunctionCategoryCount = {len(categories)};", "",
           "// Picker categories, one bit each.", "enum : int64_t {"]
    out += [f"  kCategory{n} = 0x{1 << k:x}," for k, (n, _) in enumerate(categories)]
    out += ["};", "", "namespace op {"]
    out += [f"constexpr int k{f['op']} = {FIRST_OPCODE + k};  // {f['name']}"
            for k, f in enumerate(functions)]
    out += ["}  // namespace op", "", "}  // namespace zota", ""]
    return "\n".join(out)


def data_source(categories, functions, source):
    out = [GENERATED.format(tool=TOOL, source=source),
           '#include "language/tables/function_table.h"',
           '#include "language/code/rpn_code.h"', "", "namespace zota {", "",
           "// The compiled-code layout sits below the tables and keeps the opcode the functions",
           "// start at; the table is the source, and the build fails if the two part.",
           "static_assert(kOpFirstFunction == kFirstFunctionOpcode);", "",
           "const FUNCINFO FuncInfo[kFunctionCount] = {"]
    out += [f"    {{{c_string(f['name'])}, {FIRST_OPCODE + k}, {f['signature']}}},"
            for k, f in enumerate(functions)]
    out += ["};", "", "const FUNCTIONCATEGORY functionCategories[kFunctionCategoryCount] = {"]
    out += [f"    {{0x{1 << k:x}, {c_string(t)}}}," for k, (_, t) in enumerate(categories)]
    out += ["};", "", "const FUNCTIONDETAILS FunctionDetails[kFunctionCount] = {"]
    out += [f"    {{0x{f['bits']:x}, {c_string(f['description'])}, {c_string(f['arguments'])}}},"
            f"  // {FIRST_OPCODE + k} {f['name']}" for k, f in enumerate(functions)]
    out += ["};", "", "}  // namespace zota", ""]
    return "\n".join(out)


def run(args):
    if len(args) != 3:
        raise SystemExit(__doc__)
    path, type_path, outdir = args
    categories, functions = read(path, TypeTable(type_path))
    source = os.path.basename(path)
    folder = os.path.join(outdir, "language", "tables")
    write_if_changed(os.path.join(folder, "function_opcodes.h"),
                     opcodes_header(categories, functions, source))
    write_if_changed(os.path.join(folder, "function_table_data.cpp"),
                     data_source(categories, functions, source))


if __name__ == "__main__":
    main(run)
