#!/usr/bin/env python3
"""The member family: every member of the built-ins' tables put through the value matrix.

Each method is called without arguments, with every matrix value as its first argument, with the
pair values as its second, and (on a prototype) with every pair value as this; each property is
read, then written with every matrix value and read back. The lists come from the code's tables
(codetables.py), so a member added there is probed the next time the fixtures are recorded.
"""
import os

import codetables

# The probes of the family and the owners each holds.
PROBES = {
    "members_object": ["Object.prototype", "Object", "Function.prototype", "AsBroadcaster", "broadcaster"],
    "members_number": ["Number.prototype", "Boolean.prototype"],
    "members_string": ["String.prototype", "String"],
    "members_array": ["Array.prototype"],
    "members_math": ["Math"],
    "members_date": ["Date.prototype", "Date"],
    "members_global": ["_global", "System.capabilities"],
    "members_player": ["Stage", "Selection", "Mouse", "Key", "Color.prototype", "Sound.prototype", "Button.prototype"],
    "members_clip": ["MovieClip.prototype", "clip property"],
    "members_text": ["TextField.prototype", "TextFormat.prototype"],
}

# How a probe line gets the object it works on (a fresh one each line), and what it shows of the
# object after the call besides the result.
SUBJECTS = {
    "Object.prototype": ("new Object()", 'pzKeys(o)'),
    "Object": ("Object", '""'),
    "Function.prototype": ('function(x, y) { return typeof this + ":" + x + ":" + y + ":" + arguments.length; }', '""'),
    "AsBroadcaster": ("AsBroadcaster", '""'),
    "broadcaster": ("pzCaster()", 'o._listeners.length'),
    "Number.prototype": ("new Number(12.5)", '""'),
    "Boolean.prototype": ("new Boolean(true)", '""'),
    "String.prototype": ('"Hello, World abc"', '""'),
    "String": ("String", '""'),
    "Array.prototype": ('[3, "b", 1, "a", 10, 2]', 'o.length + ":" + o.join(",")'),
    "Math": ("Math", '""'),
    "Date.prototype": ("new Date(2001, 5, 15, 10, 20, 30, 400)", 'o.getTime()'),
    "Date": ("Date", '""'),
    "_global": ("_global", '""'),
    "System.capabilities": ("System.capabilities", '""'),
    "Stage": ("Stage", '""'),
    "Selection": ("Selection", 'Selection.getFocus()'),
    "Mouse": ("Mouse", '""'),
    "Key": ("Key", '""'),
    "Color.prototype": ("new Color(pzMemberClip())", 'o.getRGB()'),
    "Sound.prototype": ("new Sound(pzMemberClip())", 'o.getVolume() + "," + o.getPan()'),
    "Button.prototype": ("Button.prototype", '""'),
    "MovieClip.prototype": ("pzMemberClip()", 'pzClipState(o)'),
    "clip property": ("pzMemberClip()", '""'),
    "TextField.prototype": ("pzMemberField()", 'o.text'),
    "TextFormat.prototype": ("new TextFormat()", '""'),
}

# Members whose calls leave the movie (network, the browser window) are probed by the scenario
# families instead, in forms whose results a run can read.
LEAVES_THE_MOVIE = {("MovieClip.prototype", "getURL"), ("MovieClip.prototype", "loadMovie"),
                    ("MovieClip.prototype", "loadVariables"), ("Sound.prototype", "loadSound"),
                    ("_global", "fscommand")}

# Results that are no rule of the player: a random number, the player's version, sizes taken
# from the fonts of the machine, the capabilities that describe the player and the machine it
# runs on, and the pointer's visibility as the host reports it. Their lines show what kind of
# value came back.
READ_AS_KIND = {("Math", "random"), ("_global", "getVersion"), ("TextFormat.prototype", "getTextExtent"),
                ("TextField.prototype", "textWidth"), ("TextField.prototype", "textHeight"),
                ("TextField.prototype", "maxhscroll")} | \
               {("System.capabilities", name) for name in ("os", "version", "manufacturer", "hasAudio", "hasMP3",
                                                           "screenDPI", "screenColor", "screenResolution")} | \
               {("Mouse", "show"), ("Mouse", "hide")}

PRELUDE = r'''
function pzDateShow(o) {
    if (typeof o != "object") return typeof o;
    var d = o.getTime() - new Date().getTime();
    return (d > -864e5 && d < 864e5) ? "now" : pzShow(o.getTime());
}
function pzKeys(o) { var s = ""; for (var k in o) s += k + ";"; return s; }
function pzCaster() { var o = new Object(); AsBroadcaster.initialize(o); return o; }
function pzMemberClip() { return _root.createEmptyMovieClip("pzMc", 6500); }
function pzMemberField() {
    _root.createTextField("pzMf", 6501, 0, 0, 100, 20);
    _root.pzMf.text = "hello";
    return _root.pzMf;
}
function pzClipState(c) {
    return typeof c + " " + c._name + " " + c.getDepth() + " " + c._x + "," + c._y + " " + c._width + "x" + c._height + " " + c._currentframe;
}
function pzEachAt(before, after, f) {
    for (var i = 0; i < pzValues.length; i++)
        trace(before + pzLabels[i] + after + " => " + f(pzValues[i]));
}
function pzPairAt(before, after, f) {
    for (var i = 0; i < pzPairValues.length; i++)
        trace(before + pzPairLabels[i] + after + " => " + f(pzPairValues[i]));
}
'''


def esc(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def owners():
    return codetables.member_tables()


def probe_source(probe):
    tables = owners()
    out = [PRELUDE]
    for owner in PROBES[probe]:
        subject, state = SUBJECTS[owner]
        for member, kind in tables.get(owner, []):
            if (owner, member) in LEAVES_THE_MOVIE:
                continue
            out.append(member_lines(owner, member, kind, subject, state))
    if probe == CONSTRUCTOR_PROBE:
        for cls in codetables.constructors():
            out.append(constructor_lines(cls))
    return "".join(out)


def show(call, state, kind=False):
    """A function body: makes o, sets r by the call, answers the shown result and o's state."""
    shown = "typeof r" if kind else "pzShow(r)"
    return f'var r = {call}; var s = {state}; return {shown} + (s === "" ? "" : " | " + s);'


def member_lines(owner, member, kind, subject, state):
    name = f"{owner}.{member}"
    label = esc(name)
    kind_only = (owner, member) in READ_AS_KIND
    view = "typeof" if kind_only else "pzShow"
    access = f'o["{esc(member)}"]'
    out = ["pzMakeValues();\n"]
    if kind == "property":
        out.append(f'trace("{label} => " + {view}((function() {{ var o = {subject}; return {access}; }})()));\n')
        out.append(f'pzEachAt("{label} = ", "", function(a) {{ var o = {subject}; {access} = a; return {view}({access}); }});\n')
        return "".join(out)
    body = show(f"o{('.' + member) if member.isidentifier() else access}()", state, kind_only)
    out.append(f'trace("{label}() => " + (function() {{ var o = {subject}; {body} }})());\n')
    out.append(f'pzEachAt("{label}(", ")", function(a) {{ var o = {subject}; {show(f"o.{member}(a)", state, kind_only)} }});\n')
    out.append(f'pzPairAt("{label}(1, ", ")", function(a) {{ var o = {subject}; {show(f"o.{member}(1, a)", state, kind_only)} }});\n')
    if owner.endswith(".prototype"):
        cls = owner[:-len(".prototype")]
        out.append(f'pzPairAt("{label}.call(", ")", function(a) {{ var o = {subject}; '
                   f'{show(f"{cls}.prototype.{member}.call(a, 1)", state, kind_only)} }});\n')
    return "".join(out)


# The probe that calls each global class as a constructor and as a function.
CONSTRUCTOR_PROBE = "members_object"


def constructor_lines(cls):
    # Dates made from the clock read as "now", so the lines do not change run to run.
    show = "pzDateShow" if cls == "Date" else "pzShow"
    out = ["pzMakeValues();\n"]
    out.append(f'trace("new {cls}() => " + {show}(new {cls}()));\n')
    out.append(f'pzEachAt("new {cls}(", ")", function(a) {{ var o = new {cls}(a); return {show}(o) + " | " + typeof o + " " + (o instanceof {cls}); }});\n')
    out.append(f'pzEachAt("{cls}(", ")", function(a) {{ return {show}({cls}(a)); }});\n')
    out.append(f'pzPairAt("new {cls}(1, ", ")", function(a) {{ return {show}(new {cls}(1, a)); }});\n')
    return "".join(out)


def covers(probe, version, left=None):
    """The map entries a member probe exercises in a version: those with a form whose lines are kept."""
    tables = owners()
    left = {} if left is None else left
    entries = []
    for owner in PROBES.get(probe, []):
        for member, kind in tables.get(owner, []):
            name = f"{owner}.{member}"
            if (owner, member) not in LEAVES_THE_MOVIE and \
                    any(version not in left.get((name, form), ((), ""))[0] for form in member_forms(owner, kind)):
                entries.append(f"{kind} {name}")
    if probe == CONSTRUCTOR_PROBE:
        entries += [f"constructor {cls}" for cls in codetables.constructors()
                    if any(version not in left.get(key, ((), ""))[0]
                           for key in ((f"new {cls}", "new"), (f"new {cls}", "new pair"), (cls, "function")))]
    return entries


# The recordings leave out the member probes listed in members-left-out.txt beside the fixtures
# (name, form, reason): forms where the engine's rule differs from the peer's and no recorded
# real-player output settles which is right. The movies still run them; their lines are not kept.
LEFT_OUT_FILE = "members-left-out.txt"
FORMS = ("arg", "pair", "this", "read", "write", "new", "new pair", "function", "value")


def form_of(label):
    """(name, form) of a member probe's label: "Array.prototype.push(1, 7)" is (Array.prototype.push, pair)."""
    if label.startswith("new "):
        name, _, rest = label[4:].partition("(")
        return "new " + name, "new pair" if rest.startswith("1, ") else "new"
    head, sep, rest = label.partition(" = ")
    if sep:
        return head, "write"
    if "(" not in label:
        return label, "read"
    name, _, rest = label.partition("(")
    if name.endswith(".call"):
        return name[:-len(".call")], "this"
    if "." not in name:
        return name, "function"  # a class called as a function
    return name, "pair" if rest.startswith("1, ") else "arg"


def read_left_out(fixtures):
    """{(name, form): (versions, reason)} of the left-out member probes."""
    left = {}
    path = os.path.join(fixtures, LEFT_OUT_FILE)
    if not os.path.exists(path):
        return left
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                name, form, versions, reason = line.split("\t")
                chosen = set(ALL_VERSIONS) if versions == "all" else {int(v) for v in versions.split(",")}
                left[(name, form)] = (chosen, reason)
    return left


ALL_VERSIONS = (5, 6, 7, 8, 9)


def scenario_form_of(probe, label):
    """(name, form) of a scenario probe's line: clipmethods' "filters(NaN)" is (clipmethods.filters, value)."""
    return f"{probe}.{label.partition('(')[0]}", "value"


def kept(label, version, left, probe=None):
    entry = left.get(form_of(label) if probe is None else scenario_form_of(probe, label))
    return entry is None or version not in entry[0]


def keep_lines(text, version, left, probe=None):
    """A probe's recorded lines without the left-out probes (a line without the arrow belongs to
    the result before it). PROBE names a scenario probe, whose lines are left out by label."""
    out = []
    keep = True
    for line in text.split("\n"):
        label, sep, _ = line.partition(" => ")
        if sep:
            keep = kept(label, version, left, probe)
        if keep:
            out.append(line)
    return "\n".join(out)


def member_forms(owner, kind):
    if kind == "property":
        return ["read", "write"]
    return ["arg", "pair"] + (["this"] if owner.endswith(".prototype") else [])
