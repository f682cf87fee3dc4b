"""Probe families of the interpreter core's rules that the value matrix reaches only at a few
points: integer conversion over the whole number line (shifts, int, chr, string positions), number
texts with leading zeros, signs and blanks, the truth of texts, names that differ only in the
case of letters beyond A-Z, split without a separator, and the digits of numbers both ways.

Each family is a function giving ActionScript that uses probegen's prelude (pzLine, pzShow).
"""

import random
import struct

# Numbers around the 32-bit edges and beyond, fractions of both signs.
EDGE_NUMBERS = ["0", "1", "-1", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295",
                "4294967296", "4294967297", "-4294967297", "1e10", "-1e10", "1e20", "3.7", "-3.7",
                "0.5", "-0.5", "65535", "65536", "65601", "-65535"]

# Texts read as numbers, integers and truth values.
NUMBER_TEXTS = ["", " ", "0", "1", "-0", "+0", "-00", "00", "08", "-08", "010", "-010", "+010", " 010",
                "\\t010", "017a", "018a", "09x", "010e1", "07.5", "0.0", "-0.0", "0777777777777",
                "0800000000000", "0x10", "-0x10", "+0x10", " 0x10", "0X1f", "0x", "0x1g", "0xFFFFFFFF",
                "0x100000000", "1e3", ".5", "-", "+1", "1 ", "\\r1", "\\n1", " 1", "abc", "NaN",
                "Infinity", "-Infinity", "true", "12abc"]


def label_of(text):
    """A label that shows a text's escapes as written, so that every result stays on one line."""
    return text.replace("\\", "\\\\").replace('"', '\\"')


def group_integers():
    out = []
    for n in EDGE_NUMBERS:
        for label, body in [
            (">>> 0", f"({n}) >>> 0"), (">>> 1", f"({n}) >>> 1"), ("-1 >>>", f"-1 >>> ({n})"),
            ("1 <<", f"1 << ({n})"), (">> 1", f"({n}) >> 1"), ("| 0", f"({n}) | 0"), ("~", f"~({n})"),
            ("int", f"int({n})"), ("ord(chr)", f"ord(chr({n}))"), ("mbord(mbchr)", f"mbord(mbchr({n}))"),
            ("fromCharCode", f"String.fromCharCode({n}).charCodeAt(0)"), ("charAt", f'"abcdef".charAt({n})'),
            ("substr", f'"abcdef".substr({n}, 2)'), ("substrCount", f'"abcdef".substr(1, {n})'),
            ("substring", f'substring("abcdef", {n}, 2)'), ("slice", f'"abcdef".slice({n})'),
            ("sliceEnd", f'"abcdef".slice(1, {n})'), ("toString radix", f"(255).toString({n})"),
        ]:
            out.append(f'pzLine("{label} {n}", {body});\n')
    return "".join(out)


def group_numbertexts():
    out = []
    for text in NUMBER_TEXTS:
        quoted = f'"{text}"'
        label = label_of(text)
        for fn, body in [
            ("Number", f"Number({quoted})"), ("minus 0", f"{quoted} - 0"), ("parseInt", f"parseInt({quoted})"),
            ("parseInt8", f"parseInt({quoted}, 8)"), ("parseInt10", f"parseInt({quoted}, 10)"),
            ("parseInt16", f"parseInt({quoted}, 16)"), ("parseFloat", f"parseFloat({quoted})"),
            ("Boolean", f"Boolean({quoted})"), ("not", f"!{quoted}"), ("if", f"{quoted} ? 1 : 0"),
            ("int", f"int({quoted})"), (">>> 0", f"{quoted} >>> 0"), ("inverse", f"1 / Number({quoted})"),
        ]:
            out.append(f'pzLine("{fn}(\\"{label}\\")", {body});\n')
    return "".join(out)


def _digit_values():
    # Random doubles of every exponent and decimal texts, fixed by the seed so the recording holds.
    rng = random.Random(1066)
    values = [-9999999999999998.0, 9999999999999998.0, 999999999999999.9, 1e14 + 0.5, 1e15, 1e-5,
              9.999999999999999e-6, -9.999999999999999e-7, 9.99999999999999e-5, 1e308, 5e-324, 1e-320,
              2.2250738585072014e-308, 2147483647.5, 2147483648.0, -2147483649.0, 9.999999999999999e22]
    while len(values) < 400:
        bits = rng.getrandbits(64)
        value = struct.unpack("<d", struct.pack("<Q", bits))[0]
        if value == value and abs(value) != float("inf"):
            values.append(value)
    for _ in range(200):
        values.append(rng.uniform(-1000, 1000) * 10.0 ** rng.randint(-8, 18))
    texts = ["0.1", "0.15", "2.675", "1.005", "123456789012345678901234", "1e308", "1.5e300", "123.456e-2",
             "2.2250738585072014e-308", "0.1234567890123456789", "1e+2147483649"]
    for _ in range(150):
        count = rng.randint(1, 22)
        digits = "".join(rng.choice("0123456789") for _ in range(count))
        at = rng.randint(0, count)
        text = digits[:at] + "." + digits[at:]
        if rng.random() < 0.3:
            text += "e" + str(rng.randint(-40, 40))
        texts.append(text)
    return values, texts


def group_numberdigits():
    values, texts = _digit_values()
    out = []
    for i, value in enumerate(values):
        out.append(f'pzLine("value {i}", {value!r});\n')
    # The parsed value against the compiler's nearest double, and its own text.
    for i, text in enumerate(texts):
        out.append(f'pzLine("text {i} {text}", Number("{text}") == {text});\n')
        out.append(f'pzLine("parseFloat {i}", parseFloat("{text}") == {text});\n')
        out.append(f'pzLine("times one {i}", "{text}" * 1);\n')
    return "".join(out)


# Letters beyond A-Z with their other case (and the Kelvin sign, whose lower case is k).
FOLD_PAIRS = [("\\u00c9t\\u00e9", "\\u00e9T\\u00c9"), ("\\u0416", "\\u0436"), ("\\u00ff", "\\u0178"),
              ("\\u0130", "i"), ("K", "\\u212a"), ("\\u03a3", "\\u03c3"), ("\\u00df", "SS"),
              ("\\u01c5", "\\u01c6"), ("\\uff21", "\\uff41"), ("\\u0531", "\\u0561")]


def group_namecase():
    out = ['var pzCase = new Object();\n']
    for i, (stored, asked) in enumerate(FOLD_PAIRS):
        out.append(f'pzCase["{stored}"] = {i + 1};\n')
        a, b = label_of(stored), label_of(asked)
        out.append(f'pzLine("member {a} read as {b}", pzCase["{asked}"]);\n')
        out.append(f'set("pzVar{stored}", {i + 1});\n')
        out.append(f'pzLine("variable {a} read as {b}", eval("pzVar{asked}"));\n')
        out.append(f'pzLine("equals {a} {b}", "{stored}" == "{asked}");\n')
    out.append('var pzKeys = ""; for (var k in pzCase) pzKeys += k.length; pzLine("member count", pzKeys.length);\n')
    for sep in ["undefined", "null", '","', '""', '"b"']:
        for limit in ["", ", 0", ", 1", ", -1", ", undefined", ", 2"]:
            label = label_of(sep + limit)
            out.append(f'pzLine("split({label})", "a,b,c".split({sep}{limit}).join("|"));\n')
            out.append(f'pzLine("split length({label})", "a,b,c".split({sep}{limit}).length);\n')
    return "".join(out)


GROUPS = {
    "integers": group_integers,
    "numbertexts": group_numbertexts,
    "numberdigits": group_numberdigits,
    "namecase": group_namecase,
}
