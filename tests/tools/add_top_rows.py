"""Copies the language's tables with one more row on top wherever a row's position is its
number and may move, so that every code after it moves: an option at the head of every
instruction's section (every option slot moves), a built-in before the first (every opcode,
the operators' too), a token before the first (every token code and symbol kind) and a
reserved variable before the first. Parameters keep their places (their order is the
instruction's syntax); instruction codes are the compiled code's cells (program_code.h,
which a generated static_assert ties to the table), so an instruction is added at the end;
the type codes, message numbers and file-type codes are given in their rows.

Usage: add_top_rows.py TABLE_DIR OUT_DIR
"""
import os
import shutil
import sys

source, target = sys.argv[1:]
os.makedirs(target, exist_ok=True)


def lines(name):
    with open(os.path.join(source, name), encoding="utf-8") as f:
        return f.readlines()


def write(name, text):
    with open(os.path.join(target, name), "w", encoding="utf-8") as f:
        f.writelines(text)


def first_row(text):
    return next(k for k, line in enumerate(text) if line.strip() and not line.startswith("#"))


options = []
for line in lines("options.tbl"):
    options.append(line)
    if line.startswith("[") and not line.startswith("[synonyms]"):
        options.append("QZQ AddedOnTop\n")
write("options.tbl", options)

functions = lines("functions.tbl")
functions.insert(next(k for k, line in enumerate(functions) if line.startswith("%")),
                 '%ADDEDONTOP      AddedOnTop         "(REAL) -> REAL"   Utility  "" ""\n')
write("functions.tbl", functions)

tokens = lines("tokens.tbl")
start = next(k for k, line in enumerate(tokens) if line.startswith("first "))
tokens.insert(first_row(tokens[start + 1:]) + start + 1, "AddedOnTop          -      -\n")
write("tokens.tbl", tokens)

idents = lines("idents.tbl")
first_ident = next(k for k, line in enumerate(idents)
                   if line.strip() and not line.startswith(("#", "category ")))
idents.insert(first_ident, '%ADDEDONTOP        INTEGER   Utility "Added on top"\n')
write("idents.tbl", idents)

for name in ("instructions.tbl", "params.tbl", "types.tbl", "operators.tbl"):
    shutil.copy(os.path.join(source, name), os.path.join(target, name))
