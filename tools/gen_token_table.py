"""Makes the parser's token codes, their precedence groups and the symbol kinds they share.

Usage: gen_token_table.py tokens.tbl OUTDIR
Writes OUTDIR/language/tables/token_codes.h: kTk<name> for each named row (the first row's
code, then one more a row), kSymbol<kind> for the rows that double as a symbol-table kind,
and kTokenGroups, the precedence group of every code from the first on (-1: none).
"""
import os

from table_source import GENERATED, fail, main, rows, write_if_changed

TOOL = "tools/gen_token_table.py"


def read(path):
    """(first code, [(name or None, group or None, kind or None)]), checked."""
    first, table, names, kinds = None, [], set(), set()
    for number, f in rows(path):
        if f[0] == "first":
            if first is not None or len(f) != 2 or not f[1].isdigit() or table:
                fail(path, number, "one 'first CODE' line, before the rows")
            first = int(f[1])
            continue
        if len(f) != 3:
            fail(path, number, "expected NAME GROUP KIND")
        name, group, kind = (None if v == "-" else v for v in f)
        if first is None:
            fail(path, number, "the first code comes before the rows")
        if group is not None and not (group.isdigit() and int(group) < 64):
            fail(path, number, f"group {group} is not a row of the precedence map")
        if name in names or (kind is not None and kind in kinds):
            fail(path, number, f"{name or kind} is there twice")
        if kind is not None and name is None:
            fail(path, number, "a symbol kind needs the token's name")
        if name is not None:
            names.add(name)
        if kind is not None:
            kinds.add(kind)
        table.append((name, None if group is None else int(group), kind))
    if first is None or not table:
        fail(path, 0, "no tokens")
    return first, table


def run(args):
    if len(args) != 2:
        raise SystemExit(__doc__)
    path, outdir = args
    first, table = read(path)
    lines = [GENERATED.format(tool=TOOL, source=os.path.basename(path)), "#pragma once", "",
             "#include <cstdint>", "", "namespace zota {", "",
             f"constexpr int16_t kFirstToken = {first};",
             f"constexpr int kTokenCount = {len(table)};", "", "enum : int16_t {"]
    lines += [f"  kTk{name} = {first + i}," for i, (name, _, _) in enumerate(table) if name]
    lines += ["};", "", "// The symbol-table kinds whose codes are their tokens'.", "enum : int64_t {"]
    lines += [f"  kSymbol{kind} = kTk{name}," for name, _, kind in table if kind]
    lines += ["};", "", "// The precedence group of each code from kFirstToken on; -1: none.",
              "inline constexpr int8_t kTokenGroups[kTokenCount] = {"]
    groups = [str(-1 if g is None else g) for _, g, _ in table]
    for i in range(0, len(groups), 16):
        lines.append("    " + ", ".join(groups[i:i + 16]) + ",")
    lines += ["};", "", "}  // namespace zota", ""]
    write_if_changed(os.path.join(outdir, "language", "tables", "token_codes.h"), "\n".join(lines))


if __name__ == "__main__":
    main(run)
