#!/usr/bin/env python3
"""Reads the interpreter's opcode table and the built-ins' member tables from the sources.

The probe generator and the coverage map both take their lists from here, so a code added to
the opcode table or a member added to a class's table shows up in both without further edits.
"""
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

OPCODE_TABLE = "script/interpreter/KVActionOpcodeTable.cpp"
OPCODE_ROW = re.compile(r'\{0x([0-9A-Fa-f]{2}), "(\w+)", \w+, \w+\}')

TABLE_START = re.compile(r"constexpr\s+(?:struct\s*\{[^}]*\}|KVActionMethodEntry|KVActionPropertyEntry|const char16_t\*)"
                         r"\s+(\w+)\[\]\s*=\s*\{")
ENTRY_NAME = re.compile(r'(?:\{|Entry(?:<[^>]*>)?\()\s*u"([^"]+)"')
NAME_LIST = re.compile(r'u"([^"]+)"')

# Where each table's members live for a script: (source file, table) -> owner. A table that is
# not listed here is reported under its file and name, so a new table is never missed.
OWNERS = {
    ("script/builtins/ObjectClass.cpp", "kObjectMethods"): "Object.prototype",
    ("script/builtins/ObjectClass.cpp", "kObjectStaticMethods"): "Object",
    ("script/builtins/FunctionClass.cpp", "kFunctionMethods"): "Function.prototype",
    ("script/builtins/ArrayClass.cpp", "kArrayMethods"): "Array.prototype",
    ("script/builtins/ArrayClass.cpp", "kArrayProperties"): "Array.prototype",
    ("script/builtins/NumberClass.cpp", "kNumberMethods"): "Number.prototype",
    ("script/builtins/BooleanClass.cpp", "kMethods"): "Boolean.prototype",
    ("script/builtins/BroadcasterClass.cpp", "kInitializeMethods"): "AsBroadcaster",
    ("script/builtins/BroadcasterClass.cpp", "kBroadcasterMethods"): "broadcaster",
    ("script/library/GlobalFunctions.cpp", "kGlobalMethods"): "_global",
    ("script/library/StringClass.cpp", "kStringMethods"): "String.prototype",
    ("script/library/StringClass.cpp", "kStringStaticMethods"): "String",
    ("script/library/StringClass.cpp", "kStringProperties"): "String.prototype",
    ("script/library/MathClass.cpp", "kMathMethods"): "Math",
    ("script/library/DateClass.cpp", "kDateMethods"): "Date.prototype",
    ("script/library/DateClass.cpp", "kDateStaticMethods"): "Date",
    ("script/library/ColorClass.cpp", "kColorMethods"): "Color.prototype",
    ("script/library/SystemClass.cpp", "kCapabilities"): "System.capabilities",
    ("script/library/StageClass.cpp", "kStageMethods"): "Stage",
    ("script/library/StageClass.cpp", "kStageProperties"): "Stage",
    ("script/library/SelectionClass.cpp", "kSelectionMethods"): "Selection",
    ("script/library/MouseClass.cpp", "kMouseMethods"): "Mouse",
    ("script/library/KeyClass.cpp", "kKeyMethods"): "Key",
    ("script/text/TextFormatClass.cpp", "kTextFormatMethods"): "TextFormat.prototype",
    ("script/text/TextFormatClass.cpp", "kTextFormatProperties"): "TextFormat.prototype",
    ("script/textfield/TextFieldClass.cpp", "kTextFieldMethods"): "TextField.prototype",
    ("script/textfield/TextFieldClass.cpp", "kTextFieldProperties"): "TextField.prototype",
    ("script/sound/SoundClass.cpp", "kSoundMethods"): "Sound.prototype",
    ("script/sound/SoundClass.cpp", "kSoundProperties"): "Sound.prototype",
    ("script/movieclip/MovieClipClass.cpp", "kMovieClipMethods"): "MovieClip.prototype",
    ("script/movieclip/MovieClipDrawingMethods.cpp", "kDrawingMethods"): "MovieClip.prototype",
    ("script/button/ButtonClass.cpp", "kButtonMethods"): "Button.prototype",
    ("script/interpreter/KVRenderActionContextVariables.cpp", "kClipPropertyNames"): "clip property",
}

# Tables of names that are no script members (value lists, not members).
MEMBER_TABLE_TYPES = ("KVActionMethodEntry", "KVActionPropertyEntry")

# Rows of the member tables that are no member a script is given: "allocator" is the hook that
# object creation calls to make an instance of the class (hidden, read-only); scripts construct
# with new, and no other player has such a member, so it is neither probed nor counted.
CONSTRUCTION_HOOKS = {"allocator"}


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def opcodes():
    """[(code, name)] in table order."""
    return [(int(code, 16), name) for code, name in OPCODE_ROW.findall(read(OPCODE_TABLE))]


def table_body(text, start):
    """The text between the table's opening brace and its closing one."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[start + 1:i]
    return text[start + 1:]


def strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def member_tables():
    """{owner: [(member, kind)]}: every member table of the built-ins (kind "method" or
    "property"), and the listed name tables (capabilities, clip properties)."""
    found = {}
    for directory, _, files in sorted(os.walk(os.path.join(ROOT, "script"))):
        for name in sorted(files):
            if not name.endswith(".cpp"):
                continue
            path = os.path.relpath(os.path.join(directory, name), ROOT)
            text = strip_comments(read(path))
            for match in TABLE_START.finditer(text):
                table = match.group(1)
                declared = match.group(0)
                member_table = any(t in declared for t in MEMBER_TABLE_TYPES)
                if not member_table and (path, table) not in OWNERS:
                    continue
                kind = "property" if ("PropertyEntry" in declared or not member_table) else "method"
                if "char16_t" in declared or "struct" in declared:
                    kind = "property"
                owner = OWNERS.get((path, table), f"{path}:{table}")
                body = table_body(text, match.end() - 1)
                rows = found.setdefault(owner, [])
                names = NAME_LIST if declared.split()[1] == "const" else ENTRY_NAME
                for member in names.findall(body):
                    if member in CONSTRUCTION_HOOKS:
                        continue
                    if (member, kind) not in rows:
                        rows.append((member, kind))
    return found


CONSTRUCTOR = re.compile(r'DefineGlobalClass\(\s*runtime,\s*u"(\w+)"')


def constructors():
    """The global classes the built-ins define, in source order."""
    found = []
    for directory, _, files in sorted(os.walk(os.path.join(ROOT, "script"))):
        for name in sorted(files):
            if name.endswith(".cpp"):
                text = read(os.path.relpath(os.path.join(directory, name), ROOT))
                found += [c for c in CONSTRUCTOR.findall(text) if c not in found]
    return found
