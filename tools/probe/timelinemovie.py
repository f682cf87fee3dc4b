#!/usr/bin/env python3
"""Assembles a multi-frame probe movie from a timeline description (NAME.tl).

as2c writes one frame script; the timeline probes need frames that place, move and remove
sprites, frame labels, clip events and init actions. Every script in the description is
compiled by as2c for the movie's version and its action bytes are copied into the tags here.

The description, one statement a line ('#' starts a comment line):

    movie frames=N play=M          root frames, and how many frames a run plays
    sprite NAME frames=N           a sprite definition (exported as NAME) until "endsprite"
    edittext NAME [width=W] [height=H] [left=X] [top=Y] [var=V] [font=F size=S] [color=RRGGBB]
             [max=N] [align=A] [flags=F1,F2...] [text=TEXT]   a text field (DefineEditText) to
                                   place by NAME, its rectangle's corner at (X, Y) (0, 0 unless
                                   given); TEXT runs to the end of the line; F names a
                                   device font (a font without outlines); the flags are
                                   EDIT_FLAGS' names
    font NAME [ascent=A] [descent=D] [leading=L]   an embedded font (DefineFont2) for the
                                   printable ASCII characters: box glyphs of varied advances
                                   (the space blank), metrics in units of a 1024 em; an
                                   edittext or a TextFormat naming it draws with its glyphs
    button NAME [size=S] [menu]    a button (DefineButton2) to place by NAME: a square of S pixels
                                   (40 unless given) at its origin in every state, hit area
                                   included; menu sets its track-as-menu flag
    frame N                        the frame (from 1) the following tags go to
    label TEXT                     a frame label
    place DEPTH SPRITE [name=N] [x=X]   a new sprite at a depth (1 and up)
    move DEPTH x=X                 moves what is at the depth
    replace DEPTH SPRITE           changes the character at the depth
    remove DEPTH                   removes what is at the depth
    file NAME TEXT                 a file beside the movie (\\n in TEXT ends a line)
    copy NAME SOURCE               a file beside the movie with the bytes of SOURCE (a path from
                                   the description's folder), for files no text can hold
    companion NAME.swf OTHER.tl version=N   a movie beside this one, built from OTHER.tl
    pointer F move X Y / pointer F down / pointer F up   a pointer action the run does just
                                   before frame F (from 1) plays, X and Y in stage pixels (the
                                   players' --pointer schedule; see pointer_schedule)
    script / init SPRITE / on EVENT...   a frame script, a sprite's init actions, or a clip
                                   event handler of the last place; the lines up to "end"
                                   are ActionScript, or action records (actionasm.py) when
                                   the first of them is "@asm"

    timelinemovie.py --as2c AS2C --version N DESCRIPTION.tl -o OUT.swf   (prints the play count)
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile

import actionasm

EVENT_BITS = {"load": 0x1, "enterFrame": 0x2, "unload": 0x4, "mouseMove": 0x8, "mouseDown": 0x10,
              "mouseUp": 0x20, "keyDown": 0x40, "keyUp": 0x80, "data": 0x100, "initialize": 0x200,
              "press": 0x400, "release": 0x800, "releaseOutside": 0x1000, "rollOver": 0x2000,
              "rollOut": 0x4000, "dragOver": 0x8000, "dragOut": 0x10000, "construct": 0x40000}


EDIT_FLAGS = {"readonly": 0x0008, "password": 0x0010, "multiline": 0x0020, "wordwrap": 0x0040,
              "outlines": 0x0100, "html": 0x0200, "border": 0x0800, "noselect": 0x1000, "autosize": 0x4000}
ALIGNS = {"left": 0, "right": 1, "center": 2, "justify": 3}


class DescriptionError(Exception):
    pass


class CopiedFile:
    """A side file whose bytes come from another file (a path from the description's folder)."""

    def __init__(self, source):
        self.source = source


def tag(code, body):
    if len(body) < 63:
        return struct.pack("<H", code << 6 | len(body)) + body
    return struct.pack("<HI", code << 6 | 63, len(body)) + body


def read_tags(data, pos, end):
    while pos < end:
        (head,) = struct.unpack_from("<H", data, pos)
        pos += 2
        code, length = head >> 6, head & 63
        if length == 63:
            (length,) = struct.unpack_from("<I", data, pos)
            pos += 4
        yield code, data[pos:pos + length]
        pos += length
        if code == 0:
            return


class ScriptCompiler:
    """Compiles snippets with as2c and keeps the frame script's action bytes.

    Starting as2c costs far more than compiling a snippet, so a movie is assembled twice: the
    first pass only collects the snippets (each answered with an empty action list), one as2c
    run compiles them all, and the second pass finds every snippet compiled."""

    def __init__(self, as2c, work):
        self.as2c, self.work = as2c, work
        self.compiled = {}  # (version, text) -> action bytes
        self.pending = []  # (version, text) not compiled yet

    def actions(self, text, version):
        if text.lstrip().startswith("@asm"):
            # Action records written out by hand, for forms the compiler never writes.
            try:
                return actionasm.assemble(text.lstrip()[len("@asm"):])
            except (actionasm.AsmError, ValueError, KeyError, IndexError) as e:
                raise DescriptionError(f"asm: {e}\n{text}")
        key = (version, text)
        if key in self.compiled:
            return self.compiled[key]
        if key not in self.pending:
            self.pending.append(key)
        return b"\0"

    def compile_pending(self):
        if not self.pending:
            return
        lines = []
        jobs = []
        for number, (version, text) in enumerate(self.pending, len(self.compiled) + 1):
            source = os.path.join(self.work, f"s{number}.as")
            movie = os.path.join(self.work, f"s{number}.swf")
            with open(source, "w", encoding="utf-8") as f:
                f.write(text)
            lines.append("\t".join([source, "-o", movie, "--swf-version", str(version)]))
            jobs.append(((version, text), source, movie))
        errors = compile_batch(self.as2c, lines, self.work)
        for key, source, movie in jobs:
            if source in errors:
                raise DescriptionError("as2c: " + errors[source] + "\n" + key[1])
            self.compiled[key] = frame_actions(movie)
        self.pending = []


def compile_batch(as2c, lines, work):
    """Runs one as2c over the compile lines; returns {source: error} of those that failed."""
    listing = os.path.join(work, f"batch{len(os.listdir(work))}.txt")
    with open(listing, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    done = subprocess.run([as2c, "--batch", listing], capture_output=True)
    errors = {}
    if done.returncode != 0:
        message = done.stderr.decode("utf-8", "replace").strip()
        for line in lines:
            source = line.split("\t")[0]
            movie = line.split("\t")[2]
            if not os.path.exists(movie):
                errors[source] = "\n".join(m for m in message.split("\n") if source in m) or message
    return errors


def frame_actions(movie):
    """The DoAction bytes of a movie as2c wrote."""
    with open(movie, "rb") as f:
        data = f.read()
    bits = data[8] >> 3
    pos = 8 + (5 + 4 * bits + 7) // 8 + 4
    for code, body in read_tags(data, pos, len(data)):
        if code == 12:
            return body
    return b"\0"


class Timeline:
    def __init__(self, frames):
        self.frames = [[] for _ in range(frames)]

    def add(self, frame, data):
        if not 1 <= frame <= len(self.frames):
            raise DescriptionError(f"no frame {frame}")
        self.frames[frame - 1].append(data)

    def tags(self):
        out = b""
        for frame in self.frames:
            out += b"".join(frame) + tag(1, b"")
        return out + tag(0, b"")


def options(words):
    found = {}
    for word in words:
        key, sep, value = word.partition("=")
        if not sep:
            raise DescriptionError(f"expected key=value, got {word}")
        found[key] = value
    return found


def place_tag(depth, character, name, x, events, version):
    flags = 0x04
    body = b""
    if character is not None:
        flags |= 0x02
    else:
        flags |= 0x01
    if name:
        flags |= 0x20
    if events:
        flags |= 0x80
    body += struct.pack("<BH", flags, depth)
    if character is not None:
        body += struct.pack("<H", character)
    body += matrix(x)
    if name:
        body += name.encode("utf-8") + b"\0"
    if events:
        wide = version >= 6
        every = 0
        records = b""
        for bits, actions in events:
            if not wide:
                bits &= 0xFFFF  # version 5 has no construct event
            if not bits:
                continue
            every |= bits
            records += (struct.pack("<I", bits) if wide else struct.pack("<H", bits))
            records += struct.pack("<I", len(actions)) + actions
        records += b"\0\0\0\0" if wide else b"\0\0"
        body += b"\0\0" + (struct.pack("<I", every) if wide else struct.pack("<H", every)) + records
    return tag(26, body)


def edit_text_tag(ident, found, text, font_id):
    """A DefineEditText of the settings in found (the edittext statement's options)."""
    width, height = int(float(found.get("width", "100")) * 20), int(float(found.get("height", "20")) * 20)
    left, top = int(float(found.get("left", "0")) * 20), int(float(found.get("top", "0")) * 20)
    flags = 0
    for name in filter(None, found.get("flags", "").split(",")):
        if name not in EDIT_FLAGS:
            raise DescriptionError(f"unknown edittext flag {name}")
        flags |= EDIT_FLAGS[name]
    body = b""
    if font_id is not None:
        flags |= 0x0001
        body += struct.pack("<HH", font_id, int(float(found.get("size", "12")) * 20))
    if "color" in found:
        flags |= 0x0004
        body += bytes.fromhex(found["color"]) + b"\xff"
    if "max" in found:
        flags |= 0x0002
        body += struct.pack("<H", int(found["max"]))
    if "align" in found:
        flags |= 0x2000
        body += struct.pack("<BHHHh", ALIGNS[found["align"]], 0, 0, 0, 0)
    body += found.get("var", "").encode("utf-8") + b"\0"
    if text is not None:
        flags |= 0x0080
        body += text.encode("utf-8") + b"\0"
    return tag(37, struct.pack("<H", ident) + rect(left, left + width, top, top + height) + struct.pack("<H", flags) + body)


def device_font_tag(ident, name):
    """A DefineFont2 without glyphs: text in it is drawn with the player's font of that name."""
    encoded = name.encode("utf-8")
    # Wide codes (as from version 6 on), no glyphs, the code table right after its own offset.
    return tag(48, struct.pack("<HBBB", ident, 0x04, 1, len(encoded)) + encoded + struct.pack("<HH", 0, 2))


class BitWriter:
    def __init__(self):
        self.bits = []

    def unsigned(self, value, count):
        self.bits += [(value >> (count - 1 - i)) & 1 for i in range(count)]

    def signed(self, value, count):
        self.unsigned(value & ((1 << count) - 1), count)

    def data(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def signed_bits(*values):
    return max(max(abs(v) for v in values).bit_length() + 1, 2)


def straight_edges(out, edges):
    """Straight edge records, each (vertical, delta): horizontal or vertical lines of a shape."""
    for vertical, delta in edges:
        bits = signed_bits(delta)
        out.unsigned(0b11, 2)
        out.unsigned(bits - 2, 4)
        out.unsigned(0, 1)  # not a general line
        out.unsigned(vertical, 1)
        out.signed(delta, bits)


def glyph_advance(code):
    """Advances vary by character so that metrics depend on the text, not only its length."""
    return 256 if code == 32 else 320 + (code * 7 % 8) * 64


def glyph_shape(code):
    """A glyph's SHAPE: a box over the baseline, drawn clockwise; the space has no outline."""
    out = BitWriter()
    out.unsigned(1, 4)  # fill bits
    out.unsigned(0, 4)  # line bits
    if code != 32:
        left, right, top = 32, glyph_advance(code) - 32, -640
        out.unsigned(0b000101, 6)  # style change: fill style 1, move to
        bits = signed_bits(left, top)
        out.unsigned(bits, 5)
        out.signed(left, bits)
        out.signed(top, bits)
        out.unsigned(1, 1)
        straight_edges(out, ((0, right - left), (1, -top), (0, left - right), (1, top)))
    out.unsigned(0, 6)  # end of shape
    return out.data()


def embedded_font_tag(ident, name, found):
    """A DefineFont2 with glyphs for the printable ASCII characters and its layout table."""
    codes = list(range(32, 127))
    shapes = [glyph_shape(code) for code in codes]
    offsets = []
    at = 2 * len(codes) + 2
    for shape in shapes:
        offsets.append(at)
        at += len(shape)
    encoded = name.encode("utf-8")
    body = struct.pack("<HBBB", ident, 0x80 | 0x04, 1, len(encoded)) + encoded + struct.pack("<H", len(codes))
    body += b"".join(struct.pack("<H", o) for o in offsets) + struct.pack("<H", at) + b"".join(shapes)
    body += b"".join(struct.pack("<H", code) for code in codes)
    body += struct.pack("<HHh", int(found.get("ascent", 800)), int(found.get("descent", 224)),
                        int(found.get("leading", 0)))
    body += b"".join(struct.pack("<h", glyph_advance(code)) for code in codes)
    body += b"".join(rect(32, max(glyph_advance(code) - 32, 32), -640, 0) if code != 32 else rect(0, 0, 0, 0)
                     for code in codes)
    return tag(48, body + struct.pack("<H", 0))


def square_shape_tag(ident, size):
    """DefineShape: a solid red square from (0, 0) to (size, size) pixels."""
    twips = size * 20
    out = BitWriter()
    out.unsigned(0b000101, 6)  # style change: fill style 1, move to (0, 0)
    out.unsigned(1, 5)
    out.signed(0, 1)
    out.signed(0, 1)
    out.unsigned(1, 1)
    straight_edges(out, ((0, twips), (1, twips), (0, -twips), (1, -twips)))
    out.unsigned(0, 6)  # end of shape
    styles = b"\x01\x00\xff\x00\x00" + b"\x00" + b"\x10"  # one red fill, no lines, 1 fill bit
    return tag(2, struct.pack("<H", ident) + rect(0, twips, 0, twips) + styles + out.data())


def button_tag(ident, shape, menu):
    """DefineButton2 showing the shape in every state and as its hit area, without actions."""
    record = b"\x0f" + struct.pack("<HH", shape, 1) + matrix(0) + b"\x00"
    return tag(34, struct.pack("<HBH", ident, 1 if menu else 0, 0) + record + b"\x00")


def matrix(x):
    """A matrix that only translates, by x pixels."""
    twips = int(x) * 20
    if twips == 0:
        return b"\0"  # no scale, no rotate, 0 translate bits
    bits = max(twips.bit_length() + 1, 2)
    value = twips & ((1 << bits) - 1)
    stream = "0" + "0" + format(bits, "05b") + format(value, f"0{bits}b") + format(0, f"0{bits}b")
    stream += "0" * (-len(stream) % 8)
    return bytes(int(stream[i:i + 8], 2) for i in range(0, len(stream), 8))


def assemble(text, compiler, version, files=None):
    """The movie's bytes and play count; files gets the side files the movie loads, as
    (name, bytes), (name, (description, version)) or (name, CopiedFile)."""
    files = [] if files is None else files
    lines = text.split("\n")
    ids = {}
    sprites = []  # (id, name, Timeline)
    fields = []  # DefineEditText and the fonts they name, before the sprites that place them
    fonts = {}  # font name -> id
    root = None
    play = 1
    current = None
    frame = 1
    pending = None  # the last place: [depth, character, name, x, events, timeline, frame]
    init_blocks = []

    def flush():
        nonlocal pending
        if pending:
            depth, character, name, x, events, timeline, at = pending
            timeline.add(at, place_tag(depth, character, name, x, events, version))
            pending = None

    i = 0
    while i < len(lines):
        raw = lines[i].strip()
        i += 1
        if not raw or raw.startswith("#"):
            continue
        words = raw.split()
        head = words[0]
        if head in ("script", "init", "on"):
            body = []
            while i < len(lines) and lines[i].strip() != "end":
                body.append(lines[i])
                i += 1
            i += 1
            actions = compiler.actions("\n".join(body) + "\n", version)
            if head == "script":
                flush()
                current.add(frame, tag(12, actions))
            elif head == "init":
                if words[1] not in ids:
                    raise DescriptionError(f"init of an unknown sprite {words[1]}")
                init_blocks.append((frame, current, tag(59, struct.pack("<H", ids[words[1]]) + actions)))
            else:
                if not pending:
                    raise DescriptionError("an event handler needs a place before it")
                bits = 0
                for event in words[1:]:
                    bits |= EVENT_BITS[event]
                pending[4].append((bits, actions))
            continue
        flush()
        if head == "movie":
            found = options(words[1:])
            root = Timeline(int(found["frames"]))
            play = int(found.get("play", found["frames"]))
            current, frame = root, 1
        elif head == "sprite":
            found = options(words[2:])
            ids[words[1]] = len(ids) + 1
            sprite = Timeline(int(found.get("frames", "1")))
            sprites.append((ids[words[1]], words[1], sprite))
            current, frame = sprite, 1
        elif head == "edittext":
            settings, _, text = raw.partition(" text=")
            found = options(settings.split()[2:])
            font_id = None
            if "font" in found:
                if found["font"] not in fonts:  # a font no font statement embedded: a device font
                    fonts[found["font"]] = len(ids) + 1
                    ids["font " + found["font"]] = fonts[found["font"]]
                    fields.append(device_font_tag(fonts[found["font"]], found["font"]))
                font_id = fonts[found["font"]]
            ids[words[1]] = len(ids) + 1
            fields.append(edit_text_tag(ids[words[1]], found, text if _ else None, font_id))
        elif head == "button":
            found = options([w for w in words[2:] if w != "menu"])
            ids["shape " + words[1]] = len(ids) + 1
            fields.append(square_shape_tag(ids["shape " + words[1]], int(found.get("size", "40"))))
            ids[words[1]] = len(ids) + 1
            fields.append(button_tag(ids[words[1]], ids["shape " + words[1]], "menu" in words[2:]))
        elif head == "font":
            found = options(words[2:])
            if words[1] in fonts:
                raise DescriptionError(f"font {words[1]} given twice")
            fonts[words[1]] = len(ids) + 1
            ids["font " + words[1]] = fonts[words[1]]
            fields.append(embedded_font_tag(fonts[words[1]], words[1], found))
        elif head == "endsprite":
            current, frame = root, 1
        elif head == "frame":
            frame = int(words[1])
        elif head == "label":
            current.add(frame, tag(43, " ".join(words[1:]).encode("utf-8") + b"\0"))
        elif head == "place":
            found = options(words[3:])
            if words[2] not in ids:
                raise DescriptionError(f"unknown sprite {words[2]}")
            pending = [int(words[1]), ids[words[2]], found.get("name"), found.get("x", 0), [], current, frame]
        elif head == "move":
            found = options(words[2:])
            current.add(frame, place_tag(int(words[1]), None, None, found.get("x", 0), [], version))
        elif head == "replace":
            body = struct.pack("<BHH", 0x01 | 0x02, int(words[1]), ids[words[2]])
            current.add(frame, tag(26, body))
        elif head == "remove":
            current.add(frame, tag(28, struct.pack("<H", int(words[1]))))
        elif head == "file":
            body = raw.split(None, 2)[2] if len(words) > 2 else ""
            files.append((words[1], body.replace("\\n", "\n").encode("utf-8")))
        elif head == "copy" and len(words) == 3:
            files.append((words[1], CopiedFile(words[2])))
        elif head == "pointer":
            pointer_action(words)
        elif head == "companion":
            found = options(words[3:])
            files.append((words[1], (words[2], int(found.get("version", version)))))
        else:
            raise DescriptionError(f"unknown statement: {raw}")
    flush()
    if root is None:
        raise DescriptionError("no movie statement")
    for at, timeline, data in init_blocks:
        timeline.frames[at - 1].insert(0, data)  # init actions come before the frame's other tags

    definitions = b""
    exports = b""
    for ident, name, sprite in sprites:
        definitions += tag(39, struct.pack("<HH", ident, len(sprite.frames)) + sprite.tags())
        exports += struct.pack("<H", ident) + name.encode("utf-8") + b"\0"
    head_tags = tag(9, b"\xff\xff\xff") + b"".join(fields) + definitions
    if sprites:
        head_tags += tag(56, struct.pack("<H", len(sprites)) + exports)
    body = head_tags + root.tags()
    stage = rect(0, 6400, 0, 4800)
    header = stage + struct.pack("<HH", 20 << 8, len(root.frames))
    data = header + body
    return b"FWS" + bytes([version]) + struct.pack("<I", len(data) + 8) + data, play


def rect(xmin, xmax, ymin, ymax):
    bits = max(v.bit_length() for v in (xmin, xmax, ymin, ymax)) + 1
    stream = format(bits, "05b") + "".join(format(v & ((1 << bits) - 1), f"0{bits}b")
                                           for v in (xmin, xmax, ymin, ymax))
    stream += "0" * (-len(stream) % 8)
    return bytes(int(stream[i:i + 8], 2) for i in range(0, len(stream), 8))


def build(as2c, version, description, out):
    """Writes the movie; returns how many frames a run plays."""
    return build_many(as2c, [(version, description, out)])[0]


def build_many(as2c, jobs):
    """Writes the movie of each (version, description, out), with the files each loads, compiling
    every script of them in one as2c run; returns the play count of each."""
    with tempfile.TemporaryDirectory(prefix="timeline-") as work:
        compiler = ScriptCompiler(as2c, work)
        for collecting in (True, False):
            plays = []
            queue = list(jobs)
            while queue:
                version, description, out = queue.pop(0)
                with open(description, encoding="utf-8") as f:
                    text = f.read()
                files = []
                data, play = assemble(text, compiler, version, files)
                if len(plays) < len(jobs):
                    plays.append(play)
                folder = os.path.dirname(os.path.abspath(out))
                for name, content in files:
                    if isinstance(content, CopiedFile):
                        if not collecting:
                            source = os.path.join(os.path.dirname(os.path.abspath(description)), content.source)
                            with open(source, "rb") as f:
                                content = f.read()
                            with open(os.path.join(folder, name), "wb") as f:
                                f.write(content)
                    elif isinstance(content, tuple):
                        # A movie beside this one, built from its own description.
                        source, other = content
                        queue.append((other, os.path.join(os.path.dirname(os.path.abspath(description)), source),
                                      os.path.join(folder, name)))
                    elif not collecting:
                        with open(os.path.join(folder, name), "wb") as f:
                            f.write(content)
                if not collecting:
                    with open(out, "wb") as f:
                        f.write(data)
            if collecting:
                compiler.compile_pending()
    return plays


def pointer_action(words):
    """'pointer F move X Y' etc. as a schedule step 'F:move:X:Y'."""
    if len(words) == 5 and words[2] == "move" and all(w.lstrip("-").isdigit() for w in words[3:]) \
            or len(words) == 3 and words[2] in ("down", "up"):
        if words[1].isdigit() and int(words[1]) >= 1:
            return ":".join(words[1:])
    raise DescriptionError("expected pointer F move X Y, pointer F down or pointer F up: " + " ".join(words))


def pointer_schedule(description):
    """The description's pointer actions as the players' --pointer schedule ("" when none)."""
    with open(description, encoding="utf-8") as f:
        steps = [pointer_action(line.split()) for line in f if line.split()[:1] == ["pointer"]]
    return ";".join(steps)


def play_count(description):
    with open(description, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if words and words[0] == "movie":
                found = options(words[1:])
                return int(found.get("play", found["frames"]))
    raise DescriptionError("no movie statement")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--as2c", required=True)
    parser.add_argument("--version", type=int, default=8)
    parser.add_argument("description")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()
    try:
        print(build(args.as2c, args.version, args.description, args.output))
    except DescriptionError as e:
        sys.exit(f"timelinemovie: {e}")


if __name__ == "__main__":
    main()
