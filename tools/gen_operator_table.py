"""Makes the operator table: the parser's reduction rows and the operators' opcode names.

Usage: gen_operator_table.py operators.tbl OUTDIR
Writes OUTDIR/language/tables/operator_opcodes.h (op::k<name>) and operator_rows.inc (the
rows of ReductionInfo, in the source's order). A row gives the operator's place in the block
of operator opcodes, which starts after the last built-in function's opcode; the header says
so in C++, so the operators follow when functions.tbl gains a row.
"""
import os

from table_source import GENERATED, fail, main, rows, write_if_changed

TOOL = "tools/gen_operator_table.py"
TYPES = {"I", "R", "C", "L", "S", "EQ", "MO", "PS", "MR", "MC", "LT", "VT", "MA", "FN", "T",
         "LA", "VA", "PA"}


def read(path):
    """The rows as (name, opcode, token or None, operand types, result), checked."""
    table, names, opcodes = [], set(), set()
    for number, f in rows(path):
        if len(f) != 5 or not f[1].isdigit():
            fail(path, number, "expected NAME PLACE TOKEN TYPES RESULT")
        name, opcode, token, operands, result = f[0], int(f[1]), f[2], f[3].split(","), f[4]
        if name in names or opcode in opcodes:
            fail(path, number, f"{name} or {opcode} is there twice")
        if len(operands) > 3 or any(t not in TYPES for t in operands + [result]):
            fail(path, number, "unknown type or more than three operands")
        names.add(name)
        opcodes.add(opcode)
        table.append((name, opcode, None if token == "-" else token, operands, result))
    missing = sorted(set(range(len(table))) - opcodes)
    if missing:
        fail(path, 0, f"no row for places {missing}")
    return table


def run(args):
    if len(args) != 2:
        raise SystemExit(__doc__)
    path, outdir = args
    table = read(path)
    source = os.path.basename(path)
    folder = os.path.join(outdir, "language", "tables")
    reductions = [r for r in table if r[2] is not None]
    header = [GENERATED.format(tool=TOOL, source=source), "#pragma once", "",
              '#include "language/tables/function_opcodes.h"', "", "namespace zota {", "",
              f"constexpr int kOperatorReductionCount = {len(reductions)};",
              "// The operators' opcodes follow the built-in functions'.",
              "constexpr int16_t kFirstOperatorOpcode = kLastFunctionOpcode + 1;",
              f"constexpr int16_t kLastOperatorOpcode = kFirstOperatorOpcode + {len(table) - 1};",
              "", "namespace op {"]
    header += [f"constexpr int k{name} = kFirstOperatorOpcode + {place};" for name, place, *_ in
               sorted(table, key=lambda r: r[1])]
    header += ["}  // namespace op", "", "}  // namespace zota", ""]
    write_if_changed(os.path.join(folder, "operator_opcodes.h"), "\n".join(header))
    body = [GENERATED.format(tool=TOOL, source=source)]
    body += [f"{{kTk{token}, op::k{name}, {len(operands)}, {{{', '.join(operands)}}}, {result}}},"
             for name, _, token, operands, result in reductions]
    write_if_changed(os.path.join(folder, "operator_rows.inc"), "\n".join(body) + "\n")


if __name__ == "__main__":
    main(run)
