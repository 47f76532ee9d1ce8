"""Reading the committed table sources and writing what is made from them.

A source is plain text: one row a line, '#' starts a comment outside quotes, blank lines
are passed over. Every problem names the file and line, and stops the build.
"""
import os
import shlex
import sys


class SourceError(Exception):
    pass


def rows(path, quoted=False):
    """Yields (line number, fields) for each row; quoted rows may hold "text with blanks"."""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if quoted:
                try:
                    fields = shlex.split(line, comments=True)
                except ValueError as e:
                    raise SourceError(f"{path}:{number}: {e}")
            else:
                fields = line.split("#", 1)[0].split()
            if fields:
                yield number, fields


def fail(path, number, text):
    raise SourceError(f"{path}:{number}: {text}")


def write_if_changed(path, text):
    """Leaves an unchanged file alone so that what includes it is not rebuilt."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    try:
        with open(path, encoding="utf-8", newline="") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main(run):
    """Runs a generator, turning a source error into a message and a failed build step."""
    try:
        run(sys.argv[1:])
    except SourceError as e:
        print(f"error: {e}", file=sys.stderr)
        sys.exit(1)


GENERATED = "// Made by {tool} from {source} at build time: edit the source, not this file.\n"
