#!/usr/bin/env python3
"""Lists the functions of the production tree longer than a limit (default 100 lines),
longest first: python3 tools/long_functions.py [LIMIT] [ROOT]. Functions are found by a
definition line ending in "{" and counted to the matching brace; tests/, bench/ and build
folders are left out."""
import os, re, sys
LIMIT = int(sys.argv[1]) if len(sys.argv) > 1 else 100
root = sys.argv[2] if len(sys.argv) > 2 else "."
SKIP = {"build", "build-test", "tests", "bench", ".git", "Testing"}
# Braces inside character and string literals and comments are not counted.
literal = re.compile(r"'(?:\\.|[^'\\])'|\"(?:\\.|[^\"\\])*\"|//.*$")
start = re.compile(r'^[A-Za-z_][\w:<>,\*&\s~]*?\b[A-Za-z_][\w:~]*\s*\([^;{}]*,\s*$')
sig = re.compile(r'^[A-Za-z_][\w:<>,\*&\s~]*?\b([A-Za-z_][\w:~]*)\s*\([^;]*\)\s*(const)?\s*(override)?\s*(noexcept)?\s*\{\s*$')
out = []
for d, dirs, files in os.walk(root):
    dirs[:] = [x for x in dirs if x not in SKIP and not x.startswith("build")]
    for f in files:
        if not f.endswith((".cpp", ".h", ".cc")): continue
        p = os.path.join(d, f)
        lines = open(p, errors="replace").read().split("\n")
        i = 0
        while i < len(lines):
            line = lines[i]
            # A signature over several lines is joined up to its opening brace.
            if start.match(line) and not line.rstrip().endswith(("{", ";")):
                k = i
                while k + 1 < len(lines) and k - i < 6 and not lines[k].rstrip().endswith(("{", ";")):
                    k += 1
                    line += " " + lines[k].strip()
            m = sig.match(line)
            if m and not line.startswith(("namespace", "struct", "class", "enum", "union", "extern")) and m.group(1) not in ("if", "for", "while", "switch"):
                depth = 0; j = i
                while j < len(lines):
                    code = literal.sub("", lines[j])
                    depth += code.count("{") - code.count("}")
                    if depth <= 0 and j > i: break
                    if depth <= 0 and "}" in code: break
                    j += 1
                n = j - i + 1
                if n > LIMIT:
                    out.append((n, os.path.relpath(p, root), i + 1, m.group(1)))
                i = j + 1
                continue
            i += 1
for n, p, ln, name in sorted(out, reverse=True):
    print(f"{n:5d} {name} {p}:{ln}")
print(f"{len(out)} functions over {LIMIT} lines", file=sys.stderr)
