"""Makes the message file and the message numbers' names.

Usage: gen_messages.py messages.tbl MESSAGE_FILE OUTDIR
Writes MESSAGE_FILE (lines "number.text", the form the program reads) and
OUTDIR/base/message_numbers.h (msg::k<name>).
"""
import os
import re

from table_source import GENERATED, fail, main, write_if_changed

TOOL = "tools/gen_messages.py"


def read(path):
    messages = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip("\r")  # a text's own trailing blanks stay
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            # The text is taken as it stands after the name: a '#' in it is text.
            m = re.fullmatch(r"(\d+)\s+([A-Z][A-Za-z0-9]*)\s+(\S.*)", line)
            if not m or not 0 < int(m[1]) < 32768:
                fail(path, number, "expected NUMBER Name text")
            messages.append((int(m[1]), m[2], m[3]))
    for key in (0, 1):
        values = [x[key] for x in messages]
        for v in values:
            if values.count(v) > 1:
                fail(path, 0, f"{v} is given to two messages")
    return messages


def run(args):
    if len(args) != 3:
        raise SystemExit(__doc__)
    path, message_file, outdir = args
    messages = read(path)
    write_if_changed(message_file, "".join(f"{n}.{t}\n" for n, _, t in messages))
    out = [GENERATED.format(tool=TOOL, source=os.path.basename(path)),
           "// The numbers of the system's messages by name, as error() and warn() take them.",
           "#pragma once", "", "namespace zota::msg {", ""]
    out += [f"constexpr short k{name} = {n};" for n, name, _ in messages]
    out += ["", "}  // namespace zota::msg", ""]
    write_if_changed(os.path.join(outdir, "base", "message_numbers.h"), "\n".join(out))


if __name__ == "__main__":
    main(run)
