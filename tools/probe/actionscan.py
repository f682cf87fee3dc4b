#!/usr/bin/env python3
"""Lists the action forms a SWF movie holds: every action record of its frame scripts, init
actions and clip events, with the form its payload gives (flags, operand kinds, directions).

Forms that only a run decides (what With or Enumerate is given) are not in the bytes; the probe
families declare those.
"""
import struct
import zlib

# DefineFunction2's flag bits, as the 16-bit word reads.
FUNCTION2_FLAGS = [(0x0001, "preload this"), (0x0002, "suppress this"), (0x0004, "preload arguments"),
                   (0x0008, "suppress arguments"), (0x0010, "preload super"), (0x0020, "suppress super"),
                   (0x0040, "preload _root"), (0x0080, "preload _parent"), (0x0100, "preload _global")]

PUSH_TYPES = {0: "string", 1: "float", 2: "null", 3: "undefined", 4: "register", 5: "boolean", 6: "double",
              7: "integer", 8: "constant8", 9: "constant16"}


def read_tags(data, pos, end):
    while pos + 2 <= end:
        (head,) = struct.unpack_from("<H", data, pos)
        pos += 2
        code, length = head >> 6, head & 63
        if length == 63:
            (length,) = struct.unpack_from("<I", data, pos)
            pos += 4
        yield code, data, pos, pos + length
        pos += length
        if code == 0:
            return


def movie_body(data):
    if data[:3] == b"CWS":
        data = data[:8] + zlib.decompress(data[8:])
    bits = data[8] >> 3
    pos = 8 + (5 + 4 * bits + 7) // 8 + 4
    return data, pos


def action_blocks(data, pos, end, version):
    """Yields the byte ranges that hold actions."""
    for code, buf, start, stop in read_tags(data, pos, end):
        if code == 12:
            yield buf, start, stop
        elif code == 59:
            yield buf, start + 2, stop
        elif code == 39:
            yield from action_blocks(buf, start + 4, stop, version)
        elif code in (26, 70):
            yield from clip_actions(buf, start, stop, code, version)


def clip_actions(buf, start, stop, code, version):
    flags = buf[start]
    if not flags & 0x80:
        return
    # The clip actions close the tag; find them from the end is not possible, so walk the fields.
    pos = start + (2 if code == 70 else 1) + 2
    if code == 70:
        flags3 = buf[start + 1]
        if flags3 & 0x08 or (flags3 & 0x10 and flags & 0x02):
            pos_class = True
        else:
            pos_class = False
        if pos_class:
            while buf[pos]:
                pos += 1
            pos += 1
    if flags & 0x02:
        pos += 2
    if flags & 0x04:
        pos += matrix_size(buf, pos)
    if flags & 0x08:
        pos += cxform_size(buf, pos)
    if flags & 0x10:
        pos += 2
    if flags & 0x20:
        while buf[pos]:
            pos += 1
        pos += 1
    if flags & 0x40:
        pos += 2
    if code == 70:
        return  # filters and blend modes come before the actions; our probes place with tag 26
    wide = version >= 6
    pos += 2 + (4 if wide else 2)
    while pos < stop:
        bits = struct.unpack_from("<I" if wide else "<H", buf, pos)[0]
        pos += 4 if wide else 2
        if not bits:
            return
        (length,) = struct.unpack_from("<I", buf, pos)
        pos += 4
        if wide and bits & 0x20000:
            pos += 1
            length -= 1
        yield buf, pos, pos + length
        pos += length


class Bits:
    def __init__(self, buf, pos):
        self.buf, self.bit = buf, pos * 8

    def read(self, n):
        value = 0
        for _ in range(n):
            value = value << 1 | (self.buf[self.bit >> 3] >> (7 - (self.bit & 7)) & 1)
            self.bit += 1
        return value

    def size_from(self, pos):
        return (self.bit + 7) // 8 - pos


def matrix_size(buf, pos):
    b = Bits(buf, pos)
    if b.read(1):
        n = b.read(5)
        b.read(2 * n)
    if b.read(1):
        n = b.read(5)
        b.read(2 * n)
    n = b.read(5)
    b.read(2 * n)
    return b.size_from(pos)


def cxform_size(buf, pos):
    b = Bits(buf, pos)
    add, mult = b.read(1), b.read(1)
    n = b.read(4)
    b.read(n * 4 * (add + mult))
    return b.size_from(pos)


def scan_actions(buf, start, stop, names, found):
    pos = start
    while pos < stop:
        code = buf[pos]
        pos += 1
        if code == 0:
            continue
        length = 0
        if code >= 0x80:
            if pos + 2 > stop:
                return
            (length,) = struct.unpack_from("<H", buf, pos)
            pos += 2
        payload = buf[pos:pos + length]
        name = names.get(code)
        if name is None:
            found.add(f"unknown 0x{code:02X}")
        else:
            found.add(name)
            for form in forms_of(name, payload):
                found.add(f"{name}/{form}")
        pos += length


def forms_of(name, p):
    if name == "Push":
        i = 0
        while i < len(p):
            kind = p[i]
            i += 1
            yield PUSH_TYPES.get(kind, f"type {kind}")
            if kind == 0:
                i = p.index(b"\0", i) + 1
            elif kind in (1, 7):
                i += 4
            elif kind in (4, 5, 8):
                i += 1
            elif kind == 6:
                i += 8
            elif kind == 9:
                i += 2
            elif kind not in (2, 3):
                return
    elif name == "DefineFunction2":
        i = p.index(b"\0") + 1
        count, _registers, flags = struct.unpack_from("<HBH", p, i)
        i += 5
        for bit, text in FUNCTION2_FLAGS:
            if flags & bit:
                yield text
        for _ in range(count):
            register = p[i]
            i = p.index(b"\0", i + 1) + 1
            yield "parameter in register" if register else "parameter by name"
        if not flags & 0x3F:
            yield "no this, arguments or super flags"
    elif name == "DefineFunction":
        (count,) = struct.unpack_from("<H", p, p.index(b"\0") + 1)
        yield "with parameters" if count else "without parameters"
    elif name == "Try":
        flags = p[0]
        _try, catch, final = struct.unpack_from("<HHH", p, 1)
        if flags & 0x04:
            yield "catch into register"
        elif catch or flags & 0x01:
            yield "catch into variable"
        yield "with finally" if flags & 0x02 else "without finally"
        if not flags & 0x01 and flags & 0x02:
            yield "finally without catch"
    elif name == "GetURL2":
        flags = p[0]
        yield {0x00: "url to window", 0x40: "load into target", 0x80: "variables into level",
               0xC0: "variables into target"}[flags & 0xC0]
        yield {0: "no variables sent", 1: "method GET", 2: "method POST", 3: "method 3"}[flags & 3]
    elif name == "GetURL":
        url, _, rest = p.partition(b"\0")
        target = rest.partition(b"\0")[0]
        if url.lower().startswith(b"fscommand:"):
            yield "fscommand"
        elif not url:
            yield "empty url"
        elif target.startswith(b"_level"):
            yield "into a level"
        elif target and not target.startswith(b"_"):
            yield "into a target clip"
        else:
            yield "to a window"
    elif name == "GotoFrame2":
        flags = p[0]
        yield "and play" if flags & 1 else "and stop"
        if flags & 2:
            yield "scene bias"
    elif name in ("If", "Jump"):
        (offset,) = struct.unpack_from("<h", p, 0)
        yield "backward" if offset < 0 else "forward"
    elif name == "StoreRegister":
        yield "register 0-3" if p[0] < 4 else "register 4 and up"
    elif name == "With":
        yield "plain"


def scan_movie(path, names):
    """The set of action names and NAME/form entries the movie holds."""
    with open(path, "rb") as f:
        data = f.read()
    data, pos = movie_body(data)
    version = data[3]
    found = set()
    for buf, start, stop in action_blocks(data, pos, len(data), version):
        scan_actions(buf, start, stop, names, found)
    return found
