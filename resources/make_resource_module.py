#!/usr/bin/env python3
"""Writes the C++ table of a resource module: its string table and its data resources."""

import argparse
import os
import re
import sys

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\"}


def fail(message):
    sys.exit("make_resource_module: " + message)


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text) or text[i + 1] not in ESCAPES:
                fail(f"{where}: unknown escape in {text!r}")
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_strings(path):
    strings = {}
    with open(path, encoding="utf-8", newline="") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            if "\t" not in line:
                fail(f"{where}: expected id<TAB>text")
            key, text = line.split("\t", 1)
            if not re.fullmatch(r"[0-9]+", key) or int(key) > 65535:
                fail(f"{where}: string id {key!r} is not a number from 0 to 65535")
            sid = int(key)
            if sid in strings:
                fail(f"{where}: string id {sid} appears twice")
            strings[sid] = unescape(text, where)
    return strings


def cxx_literal(data):
    # Octal escapes for everything outside plain ASCII: they never run into the next character.
    out = []
    for b in data:
        if 0x20 <= b < 0x7F and b not in (0x22, 0x5C, 0x3F):
            out.append(chr(b))
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def parse_data(entry):
    parts = entry.split("|", 2)
    if len(parts) != 3 or not re.fullmatch(r"[A-Za-z0-9_ ]+", parts[0]) or not parts[1].isdigit():
        fail(f"bad data resource {entry!r}: expected TYPE|ID|FILE")
    return parts[0], int(parts[1]), parts[2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--name", required=True)
    parser.add_argument("--accessor", required=True)
    parser.add_argument("--strings", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--data", action="append", default=[])
    args = parser.parse_args()
    if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", args.accessor):
        fail(f"bad accessor name {args.accessor!r}")

    strings = read_strings(args.strings)
    data = [parse_data(d) for d in args.data]
    seen = set()
    for kind, rid, _ in data:
        if (kind.upper(), rid) in seen:
            fail(f"data resource {kind} {rid} appears twice")
        seen.add((kind.upper(), rid))

    lines = [
        f"// Generated from {os.path.basename(args.strings)} by make_resource_module.py: do not edit.",
        '#include "platform/resources/ResourceModule.h"',
        "",
        "namespace {",
        "",
    ]
    if strings:
        lines.append("constexpr kvp::ResourceString kStrings[] = {")
        for sid in sorted(strings):
            encoded = strings[sid].encode("utf-8")
            lines.append(f"    {{{sid}, std::string_view({cxx_literal(encoded)}, {len(encoded)})}},")
        lines.append("};")
    for index, (_, _, path) in enumerate(data):
        with open(path, "rb") as f:
            content = f.read()
        lines.append(f"constexpr unsigned char kBytes{index}[] = {{")
        for start in range(0, max(len(content), 1), 16):
            chunk = content[start:start + 16] or b"\0"
            lines.append("    " + ", ".join("0x%02X" % b for b in chunk) + ",")
        lines.append("};")
        lines.append(f"constexpr size_t kSize{index} = {len(content)};")
    if data:
        lines.append("constexpr kvp::DataResource kData[] = {")
        for index, (kind, rid, _) in enumerate(data):
            lines.append(f'    {{"{kind}", {rid}, std::span<const unsigned char>(kBytes{index}, kSize{index})}},')
        lines.append("};")
    strings_span = "kStrings" if strings else "std::span<const kvp::ResourceString>()"
    data_span = "kData" if data else "std::span<const kvp::DataResource>()"
    lines += [
        f"constexpr kvp::ResourceModule kModule{{{cxx_literal(args.name.encode())}, {strings_span}, {data_span}}};",
        "",
        "} // namespace",
        "",
        f"const kvp::ResourceModule& {args.accessor}();",
        "",
        f"const kvp::ResourceModule& {args.accessor}()",
        "{",
        "    return kModule;",
        "}",
        "",
    ]
    text = "\n".join(lines)
    try:
        with open(args.output, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
