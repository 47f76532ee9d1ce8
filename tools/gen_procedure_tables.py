"""Makes the table procedures of the shipped procedure library.

Usage: gen_procedure_tables.py critical_values.tbl OUTDIR
The source holds tables of numbers: a line "table NAME" starts one, its rows of numbers
follow (every row as wide as the first), and '#' starts a comment. Each table becomes
OUTDIR/name.src, a procedure NAME with one parameter, a RECTANGULAR filled with the rows,
found by the implied procedure search like any other procedure file.
"""
import os
import re

from table_source import fail, main, rows, write_if_changed

TOOL = "tools/gen_procedure_tables.py"


def read(path):
    tables = []
    for number, fields in rows(path):
        if fields[0] == "table":
            if len(fields) != 2 or not re.fullmatch(r"[A-Z][A-Z0-9]{0,15}", fields[1]):
                fail(path, number, "expected: table NAME (capitals and digits, 16 at most)")
            if any(name == fields[1] for name, _, _ in tables):
                fail(path, number, f"table {fields[1]} is given twice")
            tables.append((fields[1], number, []))
            continue
        if not tables:
            fail(path, number, "numbers before the first table line")
        try:
            values = [float(v) for v in fields]
        except ValueError:
            fail(path, number, "a row holds numbers only")
        body = tables[-1][2]
        if body and len(values) != len(body[0][1]):
            fail(path, number, f"{len(values)} numbers where the table's rows hold {len(body[0][1])}")
        body.append((fields, values))
    for name, number, body in tables:
        if not body:
            fail(path, number, f"table {name} has no rows")
    return tables


def procedure(source, name, body):
    width = len(body[0][0])
    lines = [f"* Made at build time by {TOOL} from {source}: edit that file.",
             f"PROCEDURE {name} TABLE",
             "TYPE RECTANGULAR *TABLE",
             f"FIX RECTANGULAR ROWS({len(body)},{width})"]
    lines += [" " + " ".join(fields) for fields, _ in body]
    lines += ["COMPUTE TABLE = ROWS", "END", ""]
    return "\n".join(lines)


def run(args):
    if len(args) != 2:
        raise SystemExit(__doc__)
    path, outdir = args
    source = os.path.basename(path)
    for name, _, body in read(path):
        target = os.path.join(outdir, name.lower() + ".src")
        write_if_changed(target, procedure(source, name, body))
        os.utime(target)  # newer than the source, so the build step is done


if __name__ == "__main__":
    main(run)
