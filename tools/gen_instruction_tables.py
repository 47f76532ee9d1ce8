"""Makes the instruction, alias, parameter and option tables and their name constants.

Usage: gen_instruction_tables.py instructions.tbl params.tbl options.tbl types.tbl OUTDIR
Writes under OUTDIR/language/tables: instruction_codes.h (instruction codes, table sizes),
option_slots.h (each instruction's option slots) and instruction_table_data.cpp (instrData,
aliasData, ParamData, OptionAbbrs, OptionData, OptionSubs). Parameter and option types are
named by their rows of types.tbl.
"""
import os
import re

from table_source import GENERATED, c_string, fail, main, rows, write_if_changed
from type_table import TypeTable

TOOL = "tools/gen_instruction_tables.py"
OPTION = re.compile(r"^([A-Z0-9]{1,3})(?:(\+)|=(2)|:([A-Z][A-Za-z0-9]*)(?:=(-?\d+))?|\(([A-Z0-9*|]+)\))?$")


def read_instructions(path):
    instructions, aliases, last_block = [], [], None
    for number, f in rows(path, quoted=True):
        if f[0] == "block" and len(f) == 1:
            if last_block is not None:
                fail(path, number, "a second block line")
            last_block = len(instructions)
        elif f[0] == "alias":
            if len(f) not in (3, 4) or len(f[1]) > 3 or len(f[2]) > 3:
                fail(path, number, "an alias is: alias WORD CODE [\"text\"]")
            aliases.append((f[1], f[2], f[3] if len(f) == 4 else None))
        elif len(f) <= 2 and re.fullmatch(r"[A-Z][A-Z0-9]*", f[0]):
            name = f[1] if len(f) == 2 else f[0][0] + f[0][1:].lower()
            if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name):
                fail(path, number, f"bad name {name}")
            instructions.append({"keyword": f[0], "code": f[0][:3], "name": name,
                                 "params": [], "options": []})
        else:
            fail(path, number, "expected KEYWORD [name], block or alias")
    names = [i["name"] for i in instructions]
    for n in names:
        if names.count(n) > 1:
            fail(path, 0, f"instruction name {n} is used twice")
    if last_block is None:
        fail(path, 0, "the block line is missing")
    return instructions, aliases, last_block


def by_name(instructions):
    return {i["name"]: k for k, i in enumerate(instructions)}


def read_params(path, instructions, types):
    index, previous = by_name(instructions), -1
    for number, f in rows(path):
        if not f[0].endswith(":") or f[0][:-1] not in index:
            fail(path, number, f"expected an instruction name and a colon, found {f[0]}")
        k = index[f[0][:-1]]
        if k <= previous:
            fail(path, number, "rows must follow the instructions' order, each once")
        previous = k
        instructions[k]["params"] = [types.by_name(path, number, t) for t in f[1:]]


def read_options(path, instructions, types):
    index, previous, current, synonyms = by_name(instructions), -1, None, []
    for number, f in rows(path):
        if f[0].startswith("["):
            section = f[0][1:-1]
            if len(f) != 1 or not f[0].endswith("]"):
                fail(path, number, "a section is [name]")
            if section == "synonyms":
                current = "synonyms"
                continue
            if section not in index or index[section] <= previous or current == "synonyms":
                fail(path, number, f"unknown or out-of-order section {section}")
            previous = current = index[section]
        elif current is None:
            fail(path, number, "an option outside a section")
        elif current == "synonyms":
            if len(f) != 3 or f[0] not in index or len(f[1]) > 3 or len(f[2]) > 3:
                fail(path, number, "a synonym is: instruction old-word new-name")
            synonyms.append((index[f[0]] + 1, f[1], f[2]))
        else:
            m = OPTION.match(f[0])
            if not m or len(f) > 2:
                fail(path, number, f"cannot read option {' '.join(f)}")
            name, on, undecided, kind, default, choices = m.groups()
            option = {"abbr": name, "slot": f[1] if len(f) == 2 else name[0] + name[1:].lower()}
            if choices:
                words = choices.split("|")
                if not all(re.fullmatch(r"[A-Z0-9]{1,3}\*?", w) for w in words):
                    fail(path, number, f"bad choice list {choices}")
                marked = [c for c, w in enumerate(words) if w.endswith("*")]
                if len(marked) > 1:
                    fail(path, number, "more than one default choice")
                option["choices"] = [w.rstrip("*") for w in words]
                option["kind"] = -len(words)
                option["default"] = marked[0] + 1 if marked else 0
            elif kind:
                option["kind"] = types.by_name(path, number, kind)
                option["type"], option["default"] = kind, int(default or 0)
            else:
                option["kind"], option["default"] = 0, 1 if on else 2 if undecided else 0
            slots = [o["slot"] for o in instructions[current]["options"]]
            if option["slot"] in slots:
                fail(path, number, f"slot name {option['slot']} is used twice; give one after it")
            instructions[current]["options"].append(option)
    return synonyms


def build(instructions, last_block):
    """Lays the parameters and option records end to end and numbers the option names."""
    params, words, abbrs = [], [], {}

    def abbr(word):
        return abbrs.setdefault(word, len(abbrs))

    for k, ins in enumerate(instructions):
        if k < last_block and (ins["params"] or ins["options"]):
            raise SystemExit(f"error: block instruction {ins['name']} has parameters or options")
        ins["param_index"], ins["option_index"] = len(params), len(words)
        params += ins["params"]
        for o in ins["options"]:
            o["word"] = len(words)
            words += [abbr(o["abbr"]), o["kind"], o["default"]]
            words += [abbr(c) for c in o.get("choices", [])]
    return params, words, list(abbrs)


def spell(o):
    s = o["abbr"]
    if o["kind"] == 0:
        return s + ("+" if o["default"] == 1 else "=2" if o["default"] == 2 else "")
    if o["kind"] > 0:
        return s + f":{o['type']}" + (f"={o['default']}" if o["default"] else "")
    return s + "(" + "|".join(c + ("*" if i + 1 == o["default"] else "")
                              for i, c in enumerate(o["choices"])) + ")"


def codes_header(instructions, aliases, last_block, params, words, abbrs, synonyms, sources):
    out = [GENERATED.format(tool=TOOL, source=sources),
           "// Instruction codes by name and the sizes of the instruction tables.",
           "#pragma once", "", "#include <cstdint>", "", "namespace zota {", "",
           f"constexpr int16_t numberOfInstructions = {len(instructions)};",
           "// Codes up to this one are compiled by the block compiler and have no parameters or",
           "// options.",
           f"constexpr int16_t kLastBlockInstruction = {last_block};",
           f"constexpr int kAliasCount = {len(aliases)};",
           f"constexpr int kParamDataWords = {len(params)};",
           f"constexpr int kOptionAbbrCount = {len(abbrs)};",
           f"constexpr int kOptionDataWords = {len(words)};",
           f"constexpr int kOptionSubCount = {len(synonyms)};", "",
           "// An instruction's code is its row of instrData + 1.",
           "enum INSTRCODE : int16_t {"]
    out += [f"  kInstr{i['name']} = {k + 1},  // {i['keyword']}" for k, i in enumerate(instructions)]
    out += ["};", "", "}  // namespace zota", ""]
    return "\n".join(out)


def slots_header(instructions, sources):
    out = [GENERATED.format(tool=TOOL, source=sources),
           "// Each instruction's option slots by name: k<instruction>Opt<option> is the option's",
           "// record number in the instruction's option block.",
           "#pragma once", "", "namespace zota {", ""]
    for i in instructions:
        if not i["options"]:
            continue
        out.append(f"// {i['keyword']}")
        out += [f"constexpr int k{i['name']}Opt{o['slot']} = {s};  // {spell(o)}"
                for s, o in enumerate(i["options"])]
    out += ["", "}  // namespace zota", ""]
    return "\n".join(out)


def data_source(instructions, aliases, params, words, abbrs, synonyms, sources):
    out = [GENERATED.format(tool=TOOL, source=sources),
           '#include "language/tables/instruction_table.h"',
           '#include "language/tables/option_table.h"',
           '#include "language/tables/param_table.h"',
           '#include "language/code/program_code.h"', "", "namespace zota {", "",
           "// Compiled code sits below the tables and keeps its own copy of the range of",
           "// instruction cells; the table is the source, and the build fails if the two part.",
           "static_assert(kFirstInstructionCell == kLastBlockInstruction + 1 &&",
           "              kLastInstructionCell == numberOfInstructions);", "",
           "const INSTRDATA instrData[numberOfInstructions] = {"]
    for k, i in enumerate(instructions):
        row = (f"{c_string(i['code'])}, {len(i['params'])}, {i['param_index']}, "
               f"{len(i['options'])}, {i['option_index']}")
        out.append(f"    {{{row}}},  // {k + 1} {i['keyword']}")
    out += ["};", "", "const ALIASDATA aliasData[kAliasCount] = {"]
    for word, code, text in aliases:
        out.append(f"    {{{c_string(word)}, {c_string(code)}, "
                   f"{'nullptr' if text is None else c_string(text)}}},")
    out += ["};", "", "const ETYPECODE ParamData[kParamDataWords] = {"]
    for k, i in enumerate(instructions):
        if i["params"]:
            out.append("    " + ", ".join(map(str, i["params"])) + f",  // {k + 1} {i['keyword']}")
    out += ["};", "", "const char OptionAbbrs[kOptionAbbrCount][8] = {"]
    out += [f"    {c_string(a)},  // {n}" for n, a in enumerate(abbrs)]
    out += ["};", "", "int64_t OptionData[kOptionDataWords] = {"]
    for k, i in enumerate(instructions):
        if i["options"]:
            out.append(f"    // {k + 1} {i['keyword']}")
        for s, o in enumerate(i["options"]):
            record = words[o["word"]:o["word"] + 3 + max(0, -o["kind"])]
            out.append("    " + ", ".join(map(str, record)) + f",  // {s} {spell(o)}")
    out += ["};", "", "const OPTIONSUB OptionSubs[kOptionSubCount] = {"]
    for code, old, new in synonyms:
        out.append(f"    {{{code}, {c_string(old)}, {c_string(new)}}},")
    out += ["};", "", "}  // namespace zota", ""]
    return "\n".join(out)


def run(args):
    if len(args) != 5:
        raise SystemExit(__doc__)
    inst_path, param_path, option_path, type_path, outdir = args
    types = TypeTable(type_path)
    instructions, aliases, last_block = read_instructions(inst_path)
    codes = {i["code"] for i in instructions}
    for word, code, _ in aliases:
        if code not in codes:
            fail(inst_path, 0, f"alias {word} stands for unknown code {code}")
    read_params(param_path, instructions, types)
    synonyms = read_options(option_path, instructions, types)
    params, words, abbrs = build(instructions, last_block)
    sources = ", ".join(os.path.basename(p) for p in (inst_path, param_path, option_path))
    folder = os.path.join(outdir, "language", "tables")
    write_if_changed(os.path.join(folder, "instruction_codes.h"),
                     codes_header(instructions, aliases, last_block, params, words, abbrs,
                                  synonyms, sources))
    write_if_changed(os.path.join(folder, "option_slots.h"), slots_header(instructions, sources))
    write_if_changed(os.path.join(folder, "instruction_table_data.cpp"),
                     data_source(instructions, aliases, params, words, abbrs, synonyms, sources))


if __name__ == "__main__":
    main(run)
