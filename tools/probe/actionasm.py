#!/usr/bin/env python3
"""Assembles action records from text, for probes of forms a compiler never writes.

One action a line; '#' starts a comment line, "NAME:" is a label.

    Push "text", 7, 1.5, f:1.5, null, undefined, true, r:1, c:0, C:300
    If LABEL / Jump LABEL
    GotoFrame N / GoToLabel "x" / SetTarget "path" / StoreRegister N / WaitForFrame N SKIP
    WaitForFrame2 SKIP / GetURL "url" "target" / GetURL2 FLAGS / GotoFrame2 FLAGS [BIAS]
    ConstantPool "a" "b" ...
    DefineFunction "name" (p, q) {            ... }
    DefineFunction2 "name" regs=N flags=F (r1:p, 0:q) {   ... }   F: names joined by |
    With {  ... }
    Try catch="e" | catchreg=N | nocatch {  ... } catch {  ... } finally {  ... }
    Show "label"        the value on the stack traced as "label => " + pzShow(value)
    any single-byte action by its name (Add2, Trace, Enumerate2, ...)
"""
import re
import struct

import codetables

FLAGS2 = {"preloadThis": 0x0001, "suppressThis": 0x0002, "preloadArguments": 0x0004,
          "suppressArguments": 0x0008, "preloadSuper": 0x0010, "suppressSuper": 0x0020,
          "preloadRoot": 0x0040, "preloadParent": 0x0080, "preloadGlobal": 0x0100}

TOKEN = re.compile(r'"(?:[^"\\]|\\.)*"|[^\s,()]+')


class AsmError(Exception):
    pass


def text_bytes(token):
    if not (token.startswith('"') and token.endswith('"')):
        raise AsmError(f"expected a quoted text, got {token}")
    text = re.sub(r'\\(.)', lambda m: {"n": "\n", "r": "\r", "t": "\t"}.get(m.group(1), m.group(1)), token[1:-1])
    return text.encode("utf-8") + b"\0"


def push_value(token):
    if token.startswith('"'):
        return b"\x00" + text_bytes(token)
    if token == "null":
        return b"\x02"
    if token == "undefined":
        return b"\x03"
    if token in ("true", "false"):
        return b"\x05" + bytes([token == "true"])
    kind, sep, rest = token.partition(":")
    if sep:
        if kind == "r":
            return b"\x04" + bytes([int(rest)])
        if kind == "c":
            return b"\x08" + bytes([int(rest)])
        if kind == "C":
            return b"\x09" + struct.pack("<H", int(rest))
        if kind == "f":
            return b"\x01" + struct.pack("<f", float(rest))
        raise AsmError(f"unknown push value {token}")
    if re.fullmatch(r"-?\d+", token):
        return b"\x07" + struct.pack("<i", int(token))
    return b"\x06" + double(float(token))


def double(value):
    # Doubles are stored as two little-endian words, high word first.
    raw = struct.pack("<d", value)
    return raw[4:] + raw[:4]


def record(code, payload=b""):
    if code < 0x80:
        return bytes([code])
    return bytes([code]) + struct.pack("<H", len(payload)) + payload


class Assembler:
    def __init__(self):
        self.codes = {name: code for code, name in codetables.opcodes()}
        self.labels = {}

    def assemble(self, text):
        self.lines = [line.strip() for line in text.split("\n")]
        self.at = 0
        items, end = self.block()
        if end is not None:
            raise AsmError(f"unexpected {end}")
        position = 0
        for item in items:
            if item[0] == "label":
                self.labels[item[1]] = position
            position += size(item)
        out = b""
        for item in items:
            if item[0] == "bytes":
                out += item[1]
            elif item[0] == "branch":
                if item[2] not in self.labels:
                    raise AsmError(f"no label {item[2]}")
                offset = self.labels[item[2]] - (len(out) + 5)
                out += bytes([item[1]]) + struct.pack("<Hh", 2, offset)
        return out + b"\0"

    def block(self):
        items = []
        while self.at < len(self.lines):
            line = self.lines[self.at]
            self.at += 1
            if not line or line.startswith("#"):
                continue
            if line.startswith("}"):
                return items, line
            items += self.statement(line)
        return items, None

    def body(self):
        items, end = self.block()
        if end is None:
            raise AsmError("a block has no closing brace")
        return items, end

    def statement(self, line):
        if re.fullmatch(r"\w+:", line):
            return [("label", line[:-1])]
        words = TOKEN.findall(line)
        head, args = words[0], words[1:]
        if head == "Push":
            return [("bytes", record(0x96, b"".join(push_value(a) for a in args)))]
        if head in ("If", "Jump"):
            return [("branch", self.codes[head], args[0])]
        if head == "Show":
            return [("bytes", record(0x96, push_value("1") + push_value('"pzShow"')) + record(0x3D) +
                     record(0x96, push_value(args[0][:-1] + ' => "')) + record(0x4D) + record(0x47) + record(0x26))]
        if head == "GotoFrame":
            return [("bytes", record(0x81, struct.pack("<H", int(args[0]))))]
        if head in ("GoToLabel", "SetTarget"):
            return [("bytes", record(self.codes[head], text_bytes(args[0])))]
        if head == "StoreRegister":
            return [("bytes", record(0x87, bytes([int(args[0])])))]
        if head == "WaitForFrame":
            return [("bytes", record(0x8A, struct.pack("<HB", int(args[0]), int(args[1]))))]
        if head == "WaitForFrame2":
            return [("bytes", record(0x8D, bytes([int(args[0])])))]
        if head == "GetURL":
            return [("bytes", record(0x83, text_bytes(args[0]) + text_bytes(args[1])))]
        if head == "GetURL2":
            return [("bytes", record(0x9A, bytes([int(args[0], 0)])))]
        if head == "GotoFrame2":
            payload = bytes([int(args[0], 0)])
            if len(args) > 1:
                payload += struct.pack("<H", int(args[1]))
            return [("bytes", record(0x9F, payload))]
        if head == "ConstantPool":
            return [("bytes", record(0x88, struct.pack("<H", len(args)) + b"".join(text_bytes(a) for a in args)))]
        if head == "DefineFunction":
            params = re.search(r"\(([^)]*)\)", line).group(1)
            names = [p.strip() for p in params.split(",") if p.strip()]
            inner, _ = self.body()
            payload = text_bytes(args[0]) + struct.pack("<H", len(names))
            payload += b"".join(n.encode("utf-8") + b"\0" for n in names)
            return [("bytes", record(0x9B, payload + struct.pack("<H", total(inner))))] + inner
        if head == "DefineFunction2":
            options = dict(a.split("=", 1) for a in args[1:] if "=" in a)
            flags = 0
            for name in filter(None, options.get("flags", "").split("|")):
                flags |= FLAGS2[name]
            params = re.search(r"\(([^)]*)\)", line).group(1)
            pairs = [p.strip().split(":") for p in params.split(",") if p.strip()]
            inner, _ = self.body()
            payload = text_bytes(args[0]) + struct.pack("<HBH", len(pairs), int(options.get("regs", "0")), flags)
            payload += b"".join(bytes([int(r.lstrip("r"))]) + n.encode("utf-8") + b"\0" for r, n in pairs)
            return [("bytes", record(0x8E, payload + struct.pack("<H", total(inner))))] + inner
        if head == "With":
            inner, _ = self.body()
            return [("bytes", record(0x94, struct.pack("<H", total(inner))))] + inner
        if head == "Try":
            tried, end = self.body()
            caught, final = [], []
            has_catch = has_finally = False
            while end != "}":
                if re.fullmatch(r"\}\s*catch\s*\{", end):
                    caught, end = self.body()
                    has_catch = True
                elif re.fullmatch(r"\}\s*finally\s*\{", end):
                    final, end = self.body()
                    has_finally = True
                else:
                    raise AsmError(f"unexpected {end}")
            flags = (1 if has_catch else 0) | (2 if has_finally else 0)
            option = args[0] if args else "nocatch"
            if option.startswith("catchreg="):
                flags |= 4
                target = bytes([int(option.split("=")[1])])
            elif option.startswith("catch="):
                target = text_bytes(option.split("=", 1)[1])
            else:
                target = b"\0"
            payload = bytes([flags]) + struct.pack("<HHH", total(tried), total(caught), total(final)) + target
            return [("bytes", record(0x8F, payload))] + tried + caught + final
        if head in self.codes and not args:
            return [("bytes", record(self.codes[head]))]
        raise AsmError(f"unknown action: {line}")


def size(item):
    return len(item[1]) if item[0] == "bytes" else (5 if item[0] == "branch" else 0)


def total(items):
    return sum(size(i) for i in items)


def assemble(text):
    return Assembler().assemble(text)
