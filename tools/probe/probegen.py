#!/usr/bin/env python3
"""Writes the differential probe movies' ActionScript sources.

Each probe applies actions or built-in members to a matrix of values and traces one line per
result, "label => type text", so the engine's lines can be compared with another player's
line by line. The sources are compiled by as2c once per SWF version (5 to 8).

    probegen.py OUT_DIR [GROUP...]
"""
import os
import sys

import coreprobes
import memberprobes
import scenesobjects

# The value matrix: (label, expression). Expressions may use the helpers of PRELUDE.
VALUES = [
    ("undefined", "undefined"), ("null", "null"), ("true", "true"), ("false", "false"),
    ("0", "0"), ("-0", "pzNegZero()"), ("1.5", "1.5"), ("-2.5", "-2.5"), ("7", "7"),
    ("NaN", "pzNaN()"), ("Infinity", "pzInf()"), ("-Infinity", "-pzInf()"),
    ("2^31", "2147483648"), ("2^32+1", "4294967297"), ("-1", "-1"), ("0.1", "0.1"),
    ("''", "\"\""), ("' '", "\" \""), ("'0'", "\"0\""), ("' 12'", "\" 12\""), ("'0x1A'", "\"0x1A\""),
    ("'1e3'", "\"1e3\""), ("'-5.5'", "\"-5.5\""), ("'abc'", "\"abc\""), ("'ABC'", "\"ABC\""),
    ("'Infinity'", "\"Infinity\""), ("'12abc'", "\"12abc\""), ("'\\t3'", "\"\\t3\""),
    ("long", "pzLong()"), ("'h\u00e9llo\u20ac'", "\"h\u00e9llo\u20ac\""),
    ("valueOf7", "pzValued()"), ("plain", "{}"), ("function", "pzFunc()"), ("[1,2]", "[1, 2]"),
    ("[]", "[]"), ("clip", "pzClip()"), ("removedClip", "pzGone()"),
]

# The smaller matrix used for pairs.
PAIR_LABELS = ["undefined", "null", "true", "false", "0", "-0", "1.5", "-2.5", "NaN", "Infinity",
               "-Infinity", "2^32+1", "''", "'0'", "' 12'", "'0x1A'", "'1e3'", "'abc'", "'ABC'",
               "valueOf7", "plain", "function", "[1,2]", "clip"]

PRELUDE = r'''
function pzNegZero() { var z = 0; z = z * -1; return z; }
function pzNaN() { var z = 0; return z / z; }
function pzInf() { var z = 0; return 1 / z; }
function pzLong() { var s = "Lorem ipsum dolor sit amet, "; return s + s + s + s + s + s + s + s; }
function pzValued() {
    var o = new Object();
    o.valueOf = function() { return 7; };
    o.toString = function() { return "seven"; };
    return o;
}
function pzFunc() { return function() { return 1; }; }
function pzClip() {
    if (_root.pzHeld == undefined) _root.pzHeld = _root.createEmptyMovieClip("pzHeld", 4000);
    return _root.pzHeld;
}
function pzGone() {
    var c = _root.createEmptyMovieClip("pzGoneClip", 4001);
    c.removeMovieClip();
    return c;
}
function pzShow(r) {
    var t = typeof r;
    if (t == "number") {
        if (r == 0 && 1 / r < 0) return "number -0";
    }
    if (t == "movieclip" || t == "object" || t == "function") {
        if (r == null) return t + " (null)";
    }
    return t + " " + r;
}
var pzLabels = new Array();
var pzValues = new Array();
function pzAdd(label, value) { pzLabels.push(label); pzValues.push(value); }
function pzEach(label, f) {
    for (var i = 0; i < pzValues.length; i++)
        trace(label + "(" + pzLabels[i] + ") => " + pzShow(f(pzValues[i])));
}
function pzPairs(label, f) {
    for (var i = 0; i < pzPairValues.length; i++)
        for (var j = 0; j < pzPairValues.length; j++)
            trace(pzPairLabels[i] + " " + label + " " + pzPairLabels[j] + " => " +
                  pzShow(f(pzPairValues[i], pzPairValues[j])));
}
function pzLine(label, r) { trace(label + " => " + pzShow(r)); }
'''


def prelude():
    # pzMakeValues makes the matrix afresh, for probes whose calls may change its objects.
    lines = [PRELUDE, "function pzMakeValues() {", "pzLabels = new Array();", "pzValues = new Array();"]
    for label, expr in VALUES:
        lines.append(f'pzAdd("{esc(label)}", {expr});')
    lines.append("pzPairLabels = new Array();\npzPairValues = new Array();")
    index = {label: i for i, (label, _) in enumerate(VALUES)}
    for label in PAIR_LABELS:
        lines.append(f'pzPairLabels.push("{esc(label)}"); pzPairValues.push(pzValues[{index[label]}]);')
    lines.append("}\nvar pzPairLabels;\nvar pzPairValues;\npzMakeValues();")
    return "\n".join(lines) + "\n"


def esc(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def each(label, body):
    """One line per matrix value; body is an expression of the value `a`."""
    return f'pzEach("{esc(label)}", function(a) {{ return {body}; }});\n'


def each_stmt(label, body):
    """One line per matrix value; body is statements of `a` that set `r`."""
    return f'pzEach("{esc(label)}", function(a) {{ var r; {body} return r; }});\n'


def pairs(label, body):
    return f'pzPairs("{esc(label)}", function(a, b) {{ return {body}; }});\n'


def pcode_unary(action):
    """r = ACTION(a) through the single-byte action itself."""
    return f'@PCode {{\nPush "r", "a"\nGetVariable\n{action}\nSetVariable\n}}'


def pcode_binary(action):
    """r = b ACTION a as the action pops it (a is the left operand here)."""
    return f'@PCode {{\nPush "r", "a"\nGetVariable\nPush "b"\nGetVariable\n{action}\nSetVariable\n}}'


def pairs_pcode(label, action):
    return (f'pzPairs("{esc(label)}", function(a, b) {{ var r; {pcode_binary(action)}\n return r; }});\n')


def group_conversions():
    out = []
    for label, body in [
        ("typeof", "typeof a"), ("String", "String(a)"), ("concat", "a + \"\""), ("Number", "Number(a)"),
        ("Boolean", "Boolean(a)"), ("int", "int(a)"), ("parseInt", "parseInt(a)"),
        ("parseInt16", "parseInt(a, 16)"), ("parseIntRadix", "parseInt(\"11\", a)"),
        ("parseFloat", "parseFloat(a)"), ("isNaN", "isNaN(a)"), ("isFinite", "isFinite(a)"),
        ("not", "!a"), ("negate", "-a"), ("bitNot", "~a"), ("cond", "a ? \"yes\" : \"no\""),
        ("escape", "escape(a)"), ("unescape", "unescape(a)"), ("chr", "chr(a)"), ("ord", "ord(a)"),
        ("length", "length(a)"), ("substring", "substring(\"abcdef\", a, 2)"),
        ("substringCount", "substring(\"abcdef\", 2, a)"), ("mbsubstring", "mbsubstring(\"abcdef\", a, 2)"),
        ("toStringCall", "a.toString()"), ("valueOfCall", "a.valueOf()"),
        ("NumberToString2", "Number(a).toString(2)"), ("StringLength", "String(a).length"),
        ("newNumber", "new Number(a)"), ("newString", "new String(a)"), ("newBoolean", "new Boolean(a)"),
        ("Object", "Object(a)"), ("newObject", "typeof new Object(a)"), ("Array", "Array(a).length"),
        ("newArrayLength", "new Array(a).length"), ("instanceofObject", "a instanceof Object"),
        ("protoIsObject", "a.__proto__ == Object.prototype"), ("eval", "eval(a)"),
    ]:
        out.append(each(label, body))
    for label, action in [("ToNumber", "ToNumber"), ("ToString", "ToString"), ("ToInteger", "ToInteger"),
                          ("Not", "Not"), ("StringLength", "StringLength"), ("CharToAscii", "CharToAscii"),
                          ("AsciiToChar", "AsciiToChar"), ("Increment", "Increment"),
                          ("Decrement", "Decrement"), ("TypeOf", "TypeOf"), ("TargetPath", "TargetPath")]:
        out.append(each_stmt("action " + label, pcode_unary(action)))
    out.append(each_stmt("increment", "r = a; r++;"))
    out.append(each_stmt("decrement", "r = a; r--;"))
    out.append(each_stmt("ifTrue", "r = 0; if (a) r = 1;"))
    out.append(each_stmt("while", "r = 0; while (a && r < 1) r++;"))
    out.append(each_stmt("switch", 'r = "none"; switch (a) { case 0: r = "zero"; break; case "abc": r = "abc"; break; case undefined: r = "undef"; break; case null: r = "null"; break; }'))
    out.append(each_stmt("forIn", 'r = ""; var n = 0; for (var k in a) { n++; } r = n;'))
    out.append(each_stmt("member", 'r = a.length;'))
    out.append(each_stmt("index", 'var o = ["x", "y", "z"]; r = o[a];'))
    out.append(each_stmt("key", 'var o = new Object(); o[a] = 5; var s = ""; for (var k in o) s += k; r = s;'))
    return "".join(out)


BINARY = [
    ("+", "a + b"), ("-", "a - b"), ("*", "a * b"), ("/", "a / b"), ("%", "a % b"),
    ("==", "a == b"), ("===", "a === b"), ("!=", "a != b"), ("!==", "a !== b"),
    ("<", "a < b"), (">", "a > b"), ("<=", "a <= b"), (">=", "a >= b"),
    ("&", "a & b"), ("|", "a | b"), ("^", "a ^ b"), ("<<", "a << b"), (">>", "a >> b"),
    (">>>", "a >>> b"), ("&&", "a && b"), ("||", "a || b"),
]

BINARY_ACTIONS = ["Add", "Subtract", "Equals", "Less", "And", "Or", "StringEquals", "StringAdd",
                  "StringLess", "StringGreater", "Greater", "Modulo", "Less2", "Equals2", "StrictEquals"]


def group_operators():
    return "".join(pairs(label, body) for label, body in BINARY)


def group_actions():
    return "".join(pairs_pcode(action, action) for action in BINARY_ACTIONS)


def group_numbers():
    nums = ["0", "1", "-1", "0.5", "0.1", "0.2 + 0.1", "1 / 3", "2 / 3", "100", "1e15", "1e16", "1e17",
            "123456789012345680000", "1e20", "1e21", "1e22", "1e100", "1.7976931348623157e308",
            "0.01", "0.001", "0.0001", "0.000001", "1e-7", "1.5e-10", "5e-324", "-0.0078125",
            "4294967296", "-2147483648", "3.14159", "255", "-255", "1.005", "123.456", "99.99999999999999",
            "Math.PI", "Math.E", "Number.MAX_VALUE", "Number.MIN_VALUE", "Math.pow(2, 53)",
            "Math.pow(2, 53) + 2", "0.3 - 0.1", "1e-5", "12345678.9", "-1e-7"]
    out = []
    for n in nums:
        out.append(f'pzLine("{esc(n)}", {n});\n')
        for radix in ["2", "8", "16", "36", "10", "1", "37", "undefined"]:
            out.append(f'pzLine("({esc(n)}).toString({radix})", ({n}).toString({radix}));\n')
    for text in ["1", "1.", ".5", "-.5", "+3", "1e", "1e+", "1e400", "-1e400", "0x10", "-0x10", "010",
                 "1,5", "  7", "7  ", "\\n7", "\\r7", "1_000", "0.0000001", "Infinity", "-Infinity",
                 "infinity", "NaN", "0b11", "1e-400", "12e-1x", "e5", "-", "+", ".", "", "\\u00a07"]:
        for fn in ["Number", "parseFloat", "parseInt", "isNaN"]:
            out.append(f'pzLine("{fn}(\\"{esc(text)}\\")", {fn}("{text}"));\n')
    for label in ["MAX_VALUE", "MIN_VALUE", "NaN", "POSITIVE_INFINITY", "NEGATIVE_INFINITY"]:
        out.append(f'pzLine("Number.{label}", Number.{label});\n')
    out.append(each("Number.prototype.toString.call", "Number.prototype.toString.call(a)"))
    out.append(each("Number.prototype.valueOf.call", "Number.prototype.valueOf.call(a)"))
    out.append(each("(255).toString", "(255).toString(a)"))
    out.append(each("(-255).toString", "(-255).toString(a)"))
    out.append(each("(0.5).toString", "(0.5).toString(a)"))
    out.append(each("Boolean.prototype.toString.call", "Boolean.prototype.toString.call(a)"))
    out.append(each("Boolean.prototype.valueOf.call", "Boolean.prototype.valueOf.call(a)"))
    out.append(each("new Boolean.toString", "new Boolean(a).toString()"))
    return "".join(out)


def group_strings():
    s = '"Hello, World abc"'
    out = []
    for label, body in [
        ("charAt", f"{s}.charAt(a)"), ("charCodeAt", f"{s}.charCodeAt(a)"), ("indexOf", f"{s}.indexOf(a)"),
        ("indexOfFrom", f'{s}.indexOf("o", a)'), ("lastIndexOf", f"{s}.lastIndexOf(a)"),
        ("lastIndexOfFrom", f'{s}.lastIndexOf("o", a)'), ("substr", f"{s}.substr(a)"),
        ("substrLen", f"{s}.substr(2, a)"), ("substrFromTwo", f"{s}.substr(a, 2)"),
        ("substring", f"{s}.substring(a)"), ("substringEnd", f"{s}.substring(3, a)"),
        ("slice", f"{s}.slice(a)"), ("sliceEnd", f"{s}.slice(2, a)"), ("split", f"{s}.split(a).join(\"|\")"),
        ("splitLimit", f'{s}.split(" ", a).join("|")'), ("splitLength", f"{s}.split(a).length"),
        ("concat", f"{s}.concat(a)"), ("concatTwo", f'"x".concat(a, a)'),
        ("fromCharCode", "String.fromCharCode(a)"), ("fromCharCodeTwo", "String.fromCharCode(65, a)"),
        ("toUpperCase", "String(a).toUpperCase()"), ("toLowerCase", "String(a).toLowerCase()"),
        ("upperCall", "String.prototype.toUpperCase.call(a)"), ("charAtCall", "String.prototype.charAt.call(a, 0)"),
        ("indexOfCall", 'String.prototype.indexOf.call(a, "b")'), ("lengthOfNew", "new String(a).length"),
        ("valueOfNew", "new String(a).valueOf()"), ("toStringCall", "String.prototype.toString.call(a)"),
        ("selfSplit", 'String(a).split("").join(",")'), ("selfSplitEmptyLimit", 'String(a).split("", 2).join(",")'),
        ("reverseIndex", 'String(a).lastIndexOf("")'), ("nonAscii", '"h\u00e9llo\u20ac".charCodeAt(a)'),
        ("nonAsciiUpper", '"\u00e9t\u00e9 \u00df \u0131 \u00ff".toUpperCase()'),
        ("nonAsciiLower", '"\u00c9T\u00c9 \u0130 \u0178".toLowerCase()'),
    ]:
        out.append(each(label, body))
    out.append(each_stmt("lengthSet", 'var t = new String("abc"); t.length = a; r = t.length;'))
    out.append(each_stmt("memberOfPrimitive", 'var t = "abc"; t.foo = a; r = t.foo;'))
    return "".join(out)


def group_math():
    out = []
    for fn in ["abs", "acos", "asin", "atan", "ceil", "cos", "exp", "floor", "log", "round", "sin", "sqrt", "tan"]:
        out.append(each(f"Math.{fn}", f"Math.{fn}(a)"))
    for fn in ["atan2", "max", "min", "pow"]:
        out.append(pairs(f"Math.{fn}", f"Math.{fn}(a, b)"))
    out.append('pzLine("Math.max()", Math.max());\npzLine("Math.min()", Math.min());\n')
    out.append('pzLine("Math.max(1,2,3)", Math.max(1, 2, 3));\npzLine("Math.abs()", Math.abs());\n')
    for c in ["E", "LN10", "LN2", "LOG10E", "LOG2E", "PI", "SQRT1_2", "SQRT2"]:
        out.append(f'pzLine("Math.{c}", Math.{c});\n')
    out.append('var rnd = Math.random(); pzLine("random in range", rnd >= 0 && rnd < 1);\n')
    out.append('pzLine("random(0)", random(0));\npzLine("random(1)", random(1));\n')
    for n in ["0.5", "-0.5", "1.5", "-1.5", "2.5", "-2.5", "0.49999999999999994", "1e20", "-0.2"]:
        out.append(f'pzLine("Math.round({n})", Math.round({n}));\n')
    return "".join(out)


def group_arrays():
    out = []
    mk = 'var x = [3, "b", 1, "a", 10, 2];'
    for label, body in [
        ("join", "x.join(a)"), ("slice", 'x.slice(a).join(",")'), ("sliceEnd", 'x.slice(1, a).join(",")'),
        ("spliceRemove", 'var s = x.splice(a); r = s.join(",") + "/" + x.join(",")'),
        ("spliceCount", 'var s = x.splice(1, a); r = s.join(",") + "/" + x.join(",")'),
        ("spliceInsert", 'var s = x.splice(2, 0, a); r = s.join(",") + "/" + x.join(",")'),
        ("push", 'var n = x.push(a); r = n + "/" + x.join(",")'),
        ("unshift", 'var n = x.unshift(a); r = n + "/" + x.join(",")'),
        ("concat", 'var c = x.concat(a); r = c.length + "/" + c.join(",")'),
        ("sortOption", 'x.sort(a); r = x.join(",")'),
        ("lengthSet", 'x.length = a; r = x.length + "/" + x[0] + "/" + x[5]'),
        ("indexSet", 'x[a] = "Q"; r = x.length + "/" + x.join(",")'),
        ("newArray", 'var y = new Array(a); r = y.length + "/" + (y.length < 50 ? y.join(",") : "long")'),
        ("arrayCall", 'var y = Array(a, 2); r = y.length + "/" + (y.length < 50 ? y.join(",") : "long")'),
        ("toStringOfArrayHolding", '[a, a].toString()'),
    ]:
        if "r =" in body:
            out.append(each_stmt(label, f"{mk} {body};"))
        else:
            out.append(each(label, f"(function() {{ {mk} return {body}; }})()"))
    for label, body in [
        ("sort", ""), ("sort NUMERIC", "Array.NUMERIC"), ("sort CASEINSENSITIVE", "Array.CASEINSENSITIVE"),
        ("sort DESCENDING", "Array.DESCENDING"), ("sort NUMERIC|DESCENDING", "Array.NUMERIC | Array.DESCENDING"),
        ("sort RETURNINDEXEDARRAY", "Array.RETURNINDEXEDARRAY"), ("sort UNIQUESORT", "Array.UNIQUESORT"),
        ("sort UNIQUESORT dup", "Array.UNIQUESORT"),
    ]:
        values = '[3, "b", 1, "a", 10, 2, "B", undefined, null, "10", 2.5]'
        if label.endswith("dup"):
            values = '[3, 1, 3]'
        out.append(f'var x = {values}; var res = x.sort({body}); '
                   f'pzLine("{esc(label)}", x.join(",") + " / " + res);\n')
    out.append('var x = [3, 1, 2]; x.sort(function(p, q) { return p - q; }); pzLine("sort fn", x.join(","));\n')
    out.append('var x = [3, 1, 2]; x.sort(function(p, q) { return q > p; }); pzLine("sort bool fn", x.join(","));\n')
    out.append('var x = [3, 1, 2]; x.sort(function(p, q) { return 0.5; }); pzLine("sort half fn", x.join(","));\n')
    out.append('var x = [3, 1, 2]; x.sort(Math.max); pzLine("sort native fn", x.join(","));\n')
    out.append('var x = [{n: 3, s: "b"}, {n: 1, s: "B"}, {n: 2, s: "a"}, {s: "c"}];\n'
               'x.sortOn("n"); pzLine("sortOn n", x[0].n + "," + x[1].n + "," + x[2].n + "," + x[3].n);\n'
               'x.sortOn("s"); pzLine("sortOn s", x[0].s + "," + x[1].s + "," + x[2].s + "," + x[3].s);\n'
               'x.sortOn("s", Array.CASEINSENSITIVE); pzLine("sortOn s ci", x[0].s + "," + x[1].s + "," + x[2].s + "," + x[3].s);\n'
               'x.sortOn("n", Array.NUMERIC | Array.DESCENDING); pzLine("sortOn n num desc", x[0].n + "," + x[1].n + "," + x[2].n + "," + x[3].n);\n'
               'x.sortOn(["s", "n"]); pzLine("sortOn fields", x[0].s + "," + x[1].s + "," + x[2].s + "," + x[3].s);\n'
               'var r = x.sortOn(undefined); pzLine("sortOn undefined", r);\n')
    for label, body in [
        ("pop empty", "[].pop()"), ("shift empty", "[].shift()"), ("pop", "[1, 2].pop()"),
        ("shift", "[1, 2].shift()"), ("reverse", '[1, 2, 3].reverse().join(",")'),
        ("holes", "(function() { var y = new Array(); y[3] = 1; return y.join(\",\") + \"|\" + y.length; })()"),
        ("nested toString", "[[1, [2, 3]], 4].toString()"), ("join default", "[1, 2].join()"),
        ("join undefined", "[1, 2].join(undefined)"), ("join null", "[1, 2].join(null)"),
        ("concat nested", '[1].concat([2, [3]], 4).length'), ("Array.prototype.join.call", 'Array.prototype.join.call("abc")'),
        ("negative index", "(function() { var y = [1]; y[-1] = 2; return y.length + \"|\" + y[-1]; })()"),
        ("string index", "(function() { var y = [1]; y[\"2\"] = 2; return y.length; })()"),
        ("float index", "(function() { var y = [1]; y[1.5] = 2; return y.length; })()"),
        ("constants", 'Array.CASEINSENSITIVE + "," + Array.DESCENDING + "," + Array.UNIQUESORT + "," + Array.RETURNINDEXEDARRAY + "," + Array.NUMERIC'),
    ]:
        out.append(f'pzLine("{esc(label)}", {body});\n')
    return "".join(out)


def group_objects():
    out = []
    out.append(each("hasOwnProperty", 'new Object().hasOwnProperty(a)'))
    out.append(each_stmt("hasOwnPropertyOwn", 'var o = new Object(); o[a] = 1; r = o.hasOwnProperty(a);'))
    out.append(each_stmt("isPropertyEnumerable", 'var o = new Object(); o[a] = 1; r = o.isPropertyEnumerable(a);'))
    out.append(each_stmt("deleteMember", 'var o = new Object(); o[a] = 1; r = (delete o[a]) + " " + o[a];'))
    out.append(each("isPrototypeOf", 'Object.prototype.isPrototypeOf(a)'))
    out.append(each("toStringCall", 'Object.prototype.toString.call(a)'))
    out.append(each("valueOfCall", 'typeof Object.prototype.valueOf.call(a)'))
    out.append(each_stmt("addPropertyGetter", 'var o = new Object(); r = o.addProperty("p", a, null) + " " + o.p;'))
    out.append(each_stmt("addPropertyName", 'var o = new Object(); r = o.addProperty(a, function() { return 5; }, null) + " " + o[a];'))
    out.append(each_stmt("watch", 'var o = new Object(); o.p = 1; r = o.watch("p", a); o.p = 2; r = r + " " + o.p;'))
    out.append(each_stmt("watchName", 'var o = new Object(); r = o.watch(a, function(n, oldv, newv) { return newv + 1; }); o[a] = 2; r = r + " " + o[a];'))
    out.append(each_stmt("protoAssign", 'var o = new Object(); o.__proto__ = a; r = o.toString;'))
    out.append(each_stmt("instanceofCtor", 'r = new Object() instanceof a;'))
    out.append(each_stmt("newOf", 'r = typeof new a();'))
    out.append(each_stmt("registerClass", 'r = Object.registerClass("pzSym", a);'))
    out.append(each_stmt("ASSetPropFlags", 'var o = {p: 1, q: 2}; ASSetPropFlags(o, a, 1); var s = ""; for (var k in o) s += k; r = s;'))
    out.append(each_stmt("applyThis", 'var f = function() { return this; }; r = f.apply(a);'))
    out.append(each_stmt("callThis", 'var f = function() { return typeof this; }; r = f.call(a);'))
    out.append(each_stmt("applyArgs", 'var f = function() { return arguments.length + ":" + arguments.join(","); }; r = f.apply(null, a);'))
    for label, body in [
        ("for-in order", '(function() { var o = new Object(); o.b = 1; o.a = 2; o.c = 3; o[1] = 4; var s = ""; for (var k in o) s += k; return s; })()'),
        ("for-in array", '(function() { var o = [5, 6]; o.x = 1; var s = ""; for (var k in o) s += k; return s; })()'),
        ("for-in proto", '(function() { var P = function() {}; P.prototype.z = 1; var o = new P(); o.y = 2; var s = ""; for (var k in o) s += k; return s; })()'),
        ("Object.prototype members", '(function() { var s = ""; for (var k in Object.prototype) s += k; return s; })()'),
        ("toString plain", 'new Object().toString()'), ("toString fn", '(function() {}).toString()'),
        ("Function prototype", 'typeof Function.prototype'), ("Function proto call", 'typeof Function.prototype.call'),
        ("constructor", 'new Object().constructor == Object'), ("array constructor", '[].constructor == Array'),
        ("__proto__ of fn", 'pzFunc().__proto__ == Function.prototype'),
        ("prototype.constructor", '(function() { var F = function() {}; return F.prototype.constructor == F; })()'),
        ("__constructor__", '(function() { var F = function() {}; var o = new F(); return o.__constructor__ == F; })()'),
        ("arguments.callee", '(function() { return typeof arguments.callee; })()'),
        ("arguments.caller", '(function() { return typeof arguments.caller; })()'),
        ("case lookup", '(function() { var Abc = 1; return typeof abc; })()'),
        ("case member", '(function() { var o = new Object(); o.Abc = 1; return o.abc; })()'),
        ("case proto", '(function() { var o = new Object(); return typeof o.TOSTRING; })()'),
        ("undeclared", '(function() { return typeof pzNeverDefined; })()'),
        ("this top", 'typeof this'), ("this in fn", '(function() { return this; })()'),
        ("_global this", '(function() { return this == _global; })()'),
        ("new String identity", '(function() { var s = new String("a"); return s == "a"; })()'),
        ("object eq", '(function() { var o = new Object(); var p = o; return o == p; })()'),
        ("delete var", '(function() { var q = 1; return delete q; })()'),
        ("delete global", '(function() { _global.pzGlob = 1; return (delete pzGlob) + " " + typeof pzGlob; })()'),
        ("delete builtin", '(function() { return delete Object.prototype.toString; })()'),
        ("with scope", '(function() { var o = {p: 5}; var r; with (o) { r = p; } return r; })()'),
        ("with set", '(function() { var o = {p: 5}; var q = 1; with (o) { p = 6; q = 2; } return o.p + "," + q; })()'),
        ("with new var", '(function() { var o = {p: 5}; with (o) { pzWithNew = 3; } return o.pzWithNew + "," + pzWithNew; })()'),
        ("with null", '(function() { var r = 1; with (null) { r = 2; } return r; })()'),
        ("with number", '(function() { var r = 1; with (5) { r = toString(); } return r; })()'),
        ("eval path", 'eval("_root.pzHeld") == pzClip()'),
        ("eval slash", 'typeof eval("/pzHeld")'), ("eval colon", '(function() { _root.pzCv = 4; return eval("/:pzCv"); })()'),
        ("eval dots", '(function() { _root.pzOb = {q: {r: 3}}; return eval("pzOb.q.r"); })()'),
        ("set name", '(function() { set("pzSetVar", 9); return _root.pzSetVar; })()'),
        ("closure", '(function() { var n = 1; var f = function() { return n; }; n = 2; return f(); })()'),
        ("closure loop", '(function() { var fs = []; for (var i = 0; i < 3; i++) fs.push(function() { return i; }); return fs[0](); })()'),
        ("recursion", '(function() { var f = function(n) { return n <= 1 ? 1 : n * f(n - 1); }; return f(10); })()'),
        ("args missing", '(function(p, q) { return typeof q; })(1)'),
        ("args extra", '(function(p) { return arguments.length; })(1, 2, 3)'),
        ("prototype chain", '(function() { var A = function() {}; A.prototype.m = function() { return "A"; }; var B = function() {}; B.prototype = new A(); var b = new B(); return b.m() + (b instanceof A); })()'),
        ("__resolve", '(function() { var o = new Object(); o.__resolve = function(n) { return "r:" + n; }; return o.missing; })()'),
        ("getter setter", '(function() { var o = new Object(); var v = 1; o.addProperty("p", function() { return v; }, function(x) { v = x * 2; }); o.p = 5; return o.p; })()'),
        ("getter on proto", '(function() { var P = function() {}; P.prototype.addProperty("p", function() { return 7; }, null); return new P().p; })()'),
        ("setter readonly", '(function() { var o = new Object(); o.addProperty("p", function() { return 1; }, null); o.p = 5; return o.p; })()'),
        ("unwatch", '(function() { var o = new Object(); o.watch("p", function(n, a, b) { return 9; }); o.unwatch("p"); o.p = 1; return o.p; })()'),
        ("watch args", '(function() { var o = new Object(); var s = ""; o.watch("p", function(n, a, b, d) { s = n + "," + a + "," + b + "," + d; return b; }, "D"); o.p = 1; return s; })()'),
        ("instanceof chain", '(function() { var o = []; return (o instanceof Array) + "," + (o instanceof Object) + "," + (o instanceof Function); })()'),
        ("typeof builtins", 'typeof Math + typeof Object + typeof Array + typeof MovieClip + typeof _global + typeof _root'),
    ]:
        out.append(f'pzLine("{esc(label)}", {body});\n')
    return "".join(out)


def group_dates():
    # Times near the clock's reading print as "now", so the lines do not change run to run.
    out = ['function pzNow(t) { var d = t - new Date().getTime(); return (d > -864e5 && d < 864e5) ? "now" : t; }\n'
           'function pzNowText(s) { var n = new Date().toString(); return s.substr(-4) == n.substr(-4) && s.substr(0, 10) == n.substr(0, 10) ? "now" : s; }\n']
    out.append(each("newDate", "pzNow(new Date(a).getTime())"))
    out.append(each("newDateYear", "pzNow(new Date(a, 0).getTime())"))
    out.append(each("newDateMonth", "pzNow(new Date(2001, a).getTime())"))
    out.append(each("newDateDay", "pzNow(new Date(2001, 1, a).getTime())"))
    out.append(each("Date.UTC", "pzNow(Date.UTC(a, 1))"))
    out.append(each("DateString", "pzNowText(new Date(a).toString())"))
    for setter in ["setFullYear", "setMonth", "setDate", "setHours", "setMinutes", "setSeconds", "setMilliseconds",
                   "setTime", "setYear", "setUTCFullYear", "setUTCMonth", "setUTCDate", "setUTCHours",
                   "setUTCMinutes", "setUTCSeconds", "setUTCMilliseconds"]:
        out.append(each_stmt(setter, f'var d = new Date(2001, 5, 15, 10, 20, 30, 400); var n = d.{setter}(a); r = n + " " + d.getTime();'))
    base = "new Date(2001, 5, 15, 10, 20, 30, 400)"
    for getter in ["getFullYear", "getYear", "getMonth", "getDate", "getDay", "getHours", "getMinutes",
                   "getSeconds", "getMilliseconds", "getTime", "getTimezoneOffset", "getUTCFullYear",
                   "getUTCYear", "getUTCMonth", "getUTCDate", "getUTCDay", "getUTCHours", "getUTCMinutes",
                   "getUTCSeconds", "getUTCMilliseconds", "toString", "valueOf"]:
        out.append(f'pzLine("{getter}", {base}.{getter}());\n')
    for args in ["0", "-1", "1e15", "8.64e15", "8.64e15 + 1", "-8.64e15", "951782400000", "2001, 0, 31",
                 "2001, 1, 31", "99, 0", "100, 0", "-1, 0", "2001, 12", "2001, -1", "2001, 0, 0", "1970, 0, 1, 0, 0, 0, 0.9"]:
        out.append(f'pzLine("new Date({args})", new Date({args}).getTime());\n')
        out.append(f'pzLine("new Date({args}) text", new Date({args}).toString());\n')
    out.append('pzLine("Date() type", typeof Date());\npzLine("new Date eq", new Date(5) == 5);\n')
    out.append('pzLine("date plus", new Date(5) + 1);\npzLine("date minus", new Date(5) - 1);\n')
    out.append('pzLine("date invalid", new Date(0 / 0).getFullYear());\npzLine("invalid text", new Date(0 / 0).toString());\n')
    return "".join(out)


def group_globals():
    out = []
    for text in ["abc", "a b+c", "\u00e9\u20ac", "@*-_.+/", "%41%zz%4", "%u0041", "~!#$&'()=:;,?[]{}|^`\\\"<>"]:
        out.append(f'pzLine("escape {esc(text)}", escape("{esc(text)}"));\n')
        out.append(f'pzLine("unescape {esc(text)}", unescape("{esc(text)}"));\n')
    out.append(pairs("parseInt", "parseInt(a, b)"))
    for label, body in [
        ("isNaN()", "isNaN()"), ("isFinite()", "isFinite()"), ("parseInt()", "parseInt()"),
        ("parseFloat()", "parseFloat()"), ("Number()", "Number()"), ("String()", "String()"),
        ("Boolean()", "Boolean()"), ("typeof NaN", "typeof NaN"), ("Infinity", "Infinity"),
        ("-Infinity", "-Infinity"), ("NaN", "NaN"), ("typeof getVersion", "typeof getVersion"),
        ("getVersion() type", "typeof getVersion()"), ("_global.toString()", "_global.toString()"),
        ("System.capabilities.screenColor", "typeof System.capabilities.screenColor"),
        ("getTimer type", "typeof getTimer()"), ("typeof setInterval", "typeof setInterval"),
        ("typeof clearInterval", "typeof clearInterval"), ("typeof ASnative", "typeof ASnative"),
        ("typeof updateAfterEvent", "typeof updateAfterEvent"), ("typeof trace", "typeof trace"),
        ("typeof escape", "typeof escape"), ("typeof Object.registerClass", "typeof Object.registerClass"),
        ("typeof ASSetPropFlags", "typeof ASSetPropFlags"), ("typeof AsBroadcaster", "typeof AsBroadcaster"),
        ("typeof System", "typeof System"), ("typeof System.capabilities", "typeof System.capabilities"),
        ("typeof Stage", "typeof Stage"), ("typeof Key", "typeof Key"), ("typeof Mouse", "typeof Mouse"),
        ("typeof Selection", "typeof Selection"), ("typeof Sound", "typeof Sound"), ("typeof Color", "typeof Color"),
        ("typeof TextFormat", "typeof TextFormat"), ("typeof TextField", "typeof TextField"),
        ("typeof Button", "typeof Button"), ("typeof Video", "typeof Video"), ("typeof Date", "typeof Date"),
        ("typeof LoadVars", "typeof LoadVars"), ("typeof XML", "typeof XML"),
        ("Key.SPACE", "Key.SPACE"), ("Key.ENTER", "Key.ENTER"), ("Key.LEFT", "Key.LEFT"),
        ("Key.isDown", "Key.isDown(32)"), ("Key.getCode", "Key.getCode()"), ("Key.getAscii", "Key.getAscii()"),
        ("Key.isToggled", "Key.isToggled(20)"), ("Key constants", 'Key.BACKSPACE + "," + Key.CAPSLOCK + "," + Key.CONTROL + "," + Key.DELETEKEY + "," + Key.DOWN + "," + Key.END + "," + Key.ESCAPE + "," + Key.HOME + "," + Key.INSERT + "," + Key.PGDN + "," + Key.PGUP + "," + Key.RIGHT + "," + Key.SHIFT + "," + Key.TAB + "," + Key.UP'),
        ("Mouse.hide", "typeof Mouse.hide()"), ("Mouse.show", "typeof Mouse.show()"),
        ("Stage.width", "Stage.width"), ("Stage.height", "Stage.height"), ("Stage.scaleMode", "Stage.scaleMode"),
        ("Stage.align", "Stage.align"), ("Stage.showMenu", "Stage.showMenu"),
        ("Selection.getFocus", "Selection.getFocus()"), ("Selection.getBeginIndex", "Selection.getBeginIndex()"),
        ("Selection.getEndIndex", "Selection.getEndIndex()"), ("Selection.getCaretIndex", "Selection.getCaretIndex()"),
        ("Selection.setFocus null", "Selection.setFocus(null)"),
        ("System.useCodepage", "System.useCodepage"), ("System.capabilities.language", "typeof System.capabilities.language"),
        ("System.capabilities.hasAudio", "typeof System.capabilities.hasAudio"),
        ("System.capabilities.screenResolutionX", "typeof System.capabilities.screenResolutionX"),
        ("ASnative 200 0", "typeof ASnative(200, 0)"),
    ]:
        out.append(f'pzLine("{esc(label)}", {body});\n')
    out.append(each_stmt("Stage.scaleMode set", 'Stage.scaleMode = a; r = Stage.scaleMode;'))
    out.append(each_stmt("Selection.setFocus", 'r = Selection.setFocus(a) + " " + Selection.getFocus();'))
    out.append(each_stmt("setInterval", 'var id = setInterval(a, 1000); r = typeof id; clearInterval(id);'))
    out.append(each_stmt("Key.isDown", 'r = Key.isDown(a);'))
    out.append(each_stmt("AsBroadcaster", 'var o = new Object(); AsBroadcaster.initialize(o); var hit = 0; var l = new Object(); l.onPing = function(x) { hit = x; }; o.addListener(l); var sent = o.broadcastMessage("onPing", a); r = sent + " " + hit + " " + o._listeners.length;'))
    out.append(each_stmt("addListener", 'var o = new Object(); AsBroadcaster.initialize(o); r = o.addListener(a) + " " + o.addListener(a) + " " + o._listeners.length + " " + o.removeListener(a);'))
    return "".join(out)


def group_clips():
    out = []
    mk = 'var c = _root.createEmptyMovieClip("pzProp", 5000);'
    for prop in ["_x", "_y", "_xscale", "_yscale", "_alpha", "_visible", "_rotation", "_width", "_height",
                 "_name", "_focusrect", "_quality", "_highquality", "_soundbuftime", "_currentframe",
                 "_lockroot", "enabled", "useHandCursor", "tabIndex", "tabEnabled", "focusEnabled",
                 "tabChildren", "_target", "_url"]:
        out.append(each_stmt(f"set {prop}", f'{mk} c.{prop} = a; r = c.{prop};'))
    out.append(each_stmt("setProperty _x", f'{mk} setProperty(c, _x, a); r = getProperty(c, _x);'))
    out.append(each_stmt("getProperty", 'r = getProperty(a, _name);'))
    out.append(each_stmt("rotation twice", f'{mk} c._rotation = a; c._rotation = c._rotation + 200; r = c._rotation;'))
    out.append(each_stmt("scale then width", f'{mk} c._xscale = a; r = c._xscale + " " + c._width;'))
    out.append(each_stmt("swapDepths", f'{mk} c.swapDepths(a); r = c.getDepth();'))
    out.append(each_stmt("createEmpty name", 'var c = _root.createEmptyMovieClip(a, 5001); r = typeof c + " " + c._name + " " + c.getDepth();'))
    out.append(each_stmt("createEmpty depth", 'var c = _root.createEmptyMovieClip("pzDepth", a); r = typeof c + " " + c.getDepth(); c.removeMovieClip();'))
    out.append(each_stmt("duplicate depth", f'{mk} var d = c.duplicateMovieClip("pzDup", a); r = typeof d + " " + d.getDepth(); d.removeMovieClip();'))
    out.append(each_stmt("gotoAndStop", f'{mk} c.gotoAndStop(a); r = c._currentframe;'))
    out.append(each_stmt("hitTest", f'{mk} r = c.hitTest(a, 0, false);'))
    out.append(each_stmt("getBounds", f'{mk} var b = c.getBounds(a); r = b.xMin + "," + b.yMin + "," + b.xMax + "," + b.yMax;'))
    out.append(each_stmt("localToGlobal", f'{mk} c._x = 10; var p = {{x: a, y: 1}}; c.localToGlobal(p); r = p.x + "," + p.y;'))
    out.append(each_stmt("createTextField", f'{mk} var t = c.createTextField("pzTf", a, 0, 0, 10, 10); r = typeof t + " " + typeof c.pzTf;'))
    out.append(each_stmt("attachMovie missing", f'{mk} r = typeof c.attachMovie(a, "pzAtt", 3);'))
    out.append(each_stmt("targetPath", 'r = targetPath(a);'))
    out.append(each_stmt("removedClip member", 'var g = pzGone(); r = g._name + " " + g._x + " " + typeof g.getDepth;'))
    out.append(each_stmt("clip path resolution", f'{mk} c.inner = a; r = eval("_root.pzProp.inner");'))
    out.append(each_stmt("tellTarget", f'{mk} c.tv = a; tellTarget ("/pzProp") {{ r = tv; }}'))
    out.append(each_stmt("removeMovieClip", 'var c = _root.createEmptyMovieClip("pzRm", 5002); c.swapDepths(a); c.removeMovieClip(); r = typeof _root.pzRm;'))
    out.append(each_stmt("clip == value", f'{mk} r = (c == a) + " " + (c === a);'))
    out.append(each_stmt("lineStyle", f'{mk} c.lineStyle(a, 0, 100); c.moveTo(0, 0); c.lineTo(10, 0); r = c._width + " " + c._height;'))
    for label, body in [
        ("root name", "_root._name"), ("root target", "_root._target"), ("root depth", "_root.getDepth()"),
        ("next depth", "_root.getNextHighestDepth()"), ("root totalframes", "_root._totalframes"),
        ("root framesloaded", "_root._framesloaded"), ("root parent", "typeof _root._parent"),
        ("level0", "_level0 == _root"), ("this is root", "this == _root"), ("global typeof", "typeof _global"),
        ("root xmouse", "typeof _root._xmouse"), ("root getBytesTotal", "typeof _root.getBytesTotal()"),
        ("root swf version", "_root.getSWFVersion()"), ("clip toString", "String(pzClip())"),
        ("clip typeof", "typeof pzClip()"), ("clip parent", "pzClip()._parent == _root"),
        ("clip target", "pzClip()._target"), ("clip targetPath", "targetPath(pzClip())"),
        ("slash path", 'typeof eval("/pzHeld")'), ("instance compare", "pzClip() == _root.pzHeld"),
        ("for-in root order", '(function() { var c = _root.createEmptyMovieClip("pzOrd", 5003); c.b = 1; c.a = 2; var s = ""; for (var k in c) s += k; return s; })()'),
        ("clip for-in children", '(function() { var c = _root.createEmptyMovieClip("pzKids", 5004); c.createEmptyMovieClip("k1", 1); c.createEmptyMovieClip("k2", 2); var s = ""; for (var k in c) s += k + ";"; return s; })()'),
        ("depth after swap", '(function() { var c1 = _root.createEmptyMovieClip("pzS1", 5005); var c2 = _root.createEmptyMovieClip("pzS2", 5006); c1.swapDepths(c2); return c1.getDepth() + "," + c2.getDepth(); })()'),
        ("case of clip names", '(function() { _root.createEmptyMovieClip("pzCase", 5007); return typeof _root.PZCASE; })()'),
        ("getInstanceAtDepth", '(function() { _root.createEmptyMovieClip("pzAt", 5008); return _root.getInstanceAtDepth(5008)._name; })()'),
        ("removed typeof", 'typeof pzGone()'), ("removed String", 'String(pzGone())'),
        ("removed eq", 'pzGone() == undefined'), ("removed target", 'pzGone()._target'),
    ]:
        out.append(f'pzLine("{esc(label)}", {body});\n')
    return "".join(out)


def group_classes():
    out = []
    mk = 'var c = _root.createEmptyMovieClip("pzCol", 5100); var col = new Color(c);'
    out.append(each_stmt("Color.setRGB", f'{mk} col.setRGB(a); r = col.getRGB() + " " + c._alpha;'))
    out.append(each_stmt("Color.setTransform", f'{mk} col.setTransform({{ra: a, ab: a, rb: 10}}); var t = col.getTransform(); r = t.ra + "," + t.rb + "," + t.aa + "," + t.ab;'))
    out.append(each_stmt("Color target", 'var col = new Color(a); r = col.getRGB() + " " + typeof col.getTransform().ra;'))
    out.append(each_stmt("TextFormat", 'var f = new TextFormat(a, a, a, a, a, a); r = f.font + "," + f.size + "," + f.color + "," + f.bold + "," + f.italic + "," + f.underline;'))
    out.append(each_stmt("TextFormat set", 'var f = new TextFormat(); f.size = a; f.align = a; f.leading = a; f.url = a; r = f.size + "," + f.align + "," + f.leading + "," + f.url;'))
    tf = 'var c = _root.createEmptyMovieClip("pzTextHost", 5101); c.createTextField("t", 1, 0, 0, 100, 20); var t = c.t;'
    for prop in ["text", "htmlText", "maxChars", "html", "multiline", "wordWrap", "selectable", "border",
                 "background", "textColor", "borderColor", "backgroundColor", "type", "variable", "restrict",
                 "password", "autoSize", "scroll", "hscroll", "condenseWhite", "embedFonts", "_alpha", "tabIndex"]:
        out.append(each_stmt(f"TextField.{prop}", f'{tf} t.{prop} = a; r = t.{prop};'))
    out.append(each_stmt("TextField.text length", f'{tf} t.text = a; r = t.length + " " + t.text;'))
    out.append(each_stmt("TextField.replaceSel", f'{tf} t.text = "hello"; Selection.setFocus(t); Selection.setSelection(1, 3); t.replaceSel(a); r = t.text;'))
    out.append(each_stmt("TextField.html text", f'{tf} t.html = true; t.htmlText = "<b>x</b>" + a; r = t.text;'))
    out.append(each_stmt("TextField.setTextFormat", f'{tf} t.text = "abcdef"; var f = new TextFormat(); f.size = 20; t.setTextFormat(a, f); r = t.getTextFormat(0).size + "," + t.getTextFormat(5).size;'))
    out.append(each_stmt("TextField.replaceText", f'{tf} t.text = "abcdef"; t.replaceText(1, 3, a); r = t.text;'))
    out.append(each_stmt("TextField variable", f'{tf} c.pzVar = a; t.variable = "pzVar"; r = t.text;'))
    out.append(each_stmt("Sound.setVolume", 'var s = new Sound(); s.setVolume(a); r = s.getVolume();'))
    out.append(each_stmt("Sound.setPan", 'var s = new Sound(); s.setPan(a); r = s.getPan();'))
    out.append(each_stmt("Sound.setTransform", 'var s = new Sound(); s.setTransform({ll: a, lr: 5}); var t = s.getTransform(); r = t.ll + "," + t.lr + "," + t.rr + "," + t.rl;'))
    out.append(each_stmt("Sound target", 'var s = new Sound(a); r = s.getVolume() + " " + s.duration + " " + s.position;'))
    out.append(each_stmt("Sound.attachSound", 'var s = new Sound(); r = s.attachSound(a) + " " + s.duration;'))
    for label, body in [
        ("Sound members", '(function() { var s = new Sound(); return typeof s.start + typeof s.stop + typeof s.loadSound + typeof s.getBytesTotal + typeof s.onSoundComplete; })()'),
        ("Color proto", '(function() { var s = ""; for (var k in Color.prototype) s += k + ";"; return s; })()'),
        ("TextFormat default", '(function() { var f = new TextFormat(); return f.font + "," + f.size + "," + f.color + "," + f.align + "," + f.tabStops; })()'),
        ("TextField default format", '(function() { var c = _root.createEmptyMovieClip("pzTfd", 5102); c.createTextField("t", 1, 0, 0, 100, 20); var f = c.t.getTextFormat(); return f.font + "," + f.size + "," + f.color + "," + f.align + "," + f.bold; })()'),
        ("TextField defaults", '(function() { var c = _root.createEmptyMovieClip("pzTfe", 5103); c.createTextField("t", 1, 0, 0, 100, 20); var t = c.t; return t.type + "," + t.selectable + "," + t.maxChars + "," + t.html + "," + t.multiline + "," + t.textWidth + "," + t._name + "," + t.getDepth() + "," + typeof t; })()'),
        ("TextField remove", '(function() { var c = _root.createEmptyMovieClip("pzTff", 5104); c.createTextField("t", 1, 0, 0, 100, 20); c.t.removeTextField(); return typeof c.t; })()'),
        ("TextField html entities", '(function() { var c = _root.createEmptyMovieClip("pzTfg", 5105); c.createTextField("t", 1, 0, 0, 100, 20); c.t.html = true; c.t.htmlText = "a&amp;b&lt;c&gt;&quot;&apos;&#65;&nbsp;<br>x<p>y</p>"; return escape(c.t.text); })()'),
        ("TextField getNewTextFormat", '(function() { var c = _root.createEmptyMovieClip("pzTfh", 5106); c.createTextField("t", 1, 0, 0, 100, 20); return typeof c.t.getNewTextFormat(); })()'),
        ("Button proto", 'typeof Button.prototype.getDepth'),
        ("MovieClip proto", '(function() { var n = 0; for (var k in MovieClip.prototype) n++; return n; })()'),
        ("Selection members", 'typeof Selection.setSelection + typeof Selection.addListener'),
        ("Stage listeners", 'typeof Stage.addListener'),
    ]:
        out.append(f'pzLine("{esc(label)}", {body});\n')
    return "".join(out)


def group_flow():
    out = []
    out.append(each_stmt("forInValue", 'r = ""; for (var k in a) r += "k";'))
    out.append(each_stmt("deleteVar", 'pzDeleted = a; r = (delete pzDeleted) + " " + typeof pzDeleted;'))
    out.append(each_stmt("Delete2", 'pzDelete2 = a; @PCode {\nPush "r", "pzDelete2"\nDelete2\nSetVariable\n}'))
    out.append(each_stmt("CastOp", 'var o = a; @PCode {\nPush "r", "Object"\nGetVariable\nPush "o"\nGetVariable\nCastOp\nSetVariable\n}'))
    out.append(each_stmt("CastOpArray", 'var o = a; @PCode {\nPush "r", "Array"\nGetVariable\nPush "o"\nGetVariable\nCastOp\nSetVariable\n}'))
    out.append(each_stmt("InstanceOf", 'var o = a; @PCode {\nPush "r", "o"\nGetVariable\nPush "Object"\nGetVariable\nInstanceOf\nSetVariable\n}'))
    out.append(each_stmt("Extends", 'var C = function() {}; var p = a; @PCode {\nPush "C"\nGetVariable\nPush "p"\nGetVariable\nExtends\n}\n r = typeof C.prototype + " " + (C.prototype.__proto__ == a.prototype) + " " + typeof C.prototype.__constructor__;'))
    out.append(each_stmt("ImplementsOp", 'var C = function() {}; @PCode {\nPush "a"\nGetVariable\nPush 1\nPush "C"\nGetVariable\nImplementsOp\n}\n r = new C() instanceof C;'))
    out.append(each_stmt("ImplementsOpInstance", 'var C = function() {}; var I = a; @PCode {\nPush "I"\nGetVariable\nPush 1\nPush "C"\nGetVariable\nImplementsOp\n}\n var o = new C(); var n; @PCode {\nPush "n", "I"\nGetVariable\nPush "o"\nGetVariable\nCastOp\nSetVariable\n}\n r = (o instanceof I) + " " + (n == o);'))
    # Enumerate leaves a null marker and the names on the stack: each is taken off in turn, up to
    # and with the marker, so nothing is left for the lines that follow.
    out.append(each_stmt("Enumerate", 'pzEnumTarget = a; r = ""; @PCode {\nPush "pzEnumTarget"\nEnumerate\n}\n'
                         ' do { @PCode {\nPush "pzEnumName"\nStackSwap\nSetVariable\n}\n'
                         ' if (pzEnumName != null) r += pzEnumName + ";"; } while (pzEnumName != null);'))
    out.append(each_stmt("RandomNumber", 'r = random(a); r = r >= 0;'))
    out.append(each_stmt("GetTime", '@PCode {\nPush "r"\nGetTime\nSetVariable\n}\n r = typeof r;'))
    out.append(each_stmt("with", 'r = "none"; with (a) { r = typeof toString; }'))
    out.append(each_stmt("tellTargetValue", 'r = "none"; tellTarget (a) { r = typeof _x; }'))
    out.append(each_stmt("startDrag", 'var c = pzClip(); startDrag(c, a, 0, 0, 10, 10); stopDrag(); r = c._x + "," + c._y + " " + c._droptarget;'))
    out.append(each_stmt("gotoAndStopRoot", '_root.gotoAndStop(a); r = _root._currentframe;'))
    out.append(each_stmt("nextFrame", 'var c = pzClip(); c.nextFrame(); c.prevFrame(); c.play(); c.stop(); r = c._currentframe;'))
    out.append(each_stmt("toggleQuality", 'toggleHighQuality(); stopAllSounds(); r = _quality;'))
    out.append(each_stmt("setVariablePath", 'set("_root.pzSetPath", a); r = _root.pzSetPath;'))
    out.append(each_stmt("evalPath", '_root.pzEvalHeld = a; r = eval("_root.pzEvalHeld");'))
    out.append(each_stmt("StoreRegister", 'var q = a; var w = q; r = w;'))
    out.append(each_stmt("PushDuplicate", 'var o = {v: a}; o.v += 1; r = o.v;'))
    out.append(each_stmt("StackSwap", 'var o = new Object(); o[a] = 1; r = o[a];'))
    out.append(each_stmt("NewMethod", 'var o = {C: function(x) { this.x = x; }}; r = new o.C(a).x;'))
    out.append(each_stmt("InitObjectKey", 'var o = {k: a}; r = o.k;'))
    out.append(each_stmt("functionLength", 'r = arguments.length;'))
    return "".join(out)


def group_trycatch():
    out = []
    out.append(each_stmt("throw", 'try { throw a; } catch (e) { r = e; }'))
    out.append(each_stmt("throwFinally", 'r = ""; try { try { throw a; } finally { r += "f"; } } catch (e) { r += typeof e; }'))
    out.append(each_stmt("catchReturn", 'var f = function() { try { return a; } finally { r = "finally"; } }; r = f() + " " + r;'))
    out.append(each_stmt("throwInCall", 'var f = function(x) { throw x; }; try { f(a); r = "none"; } catch (e) { r = e; }'))
    out.append(each_stmt("catchScope", 'var e = "outer"; try { throw a; } catch (e) { } r = e;'))
    return "".join(out)


def group_clipmethods():
    out = []
    mk = 'var c = _root.createEmptyMovieClip("pzM", 6000);'
    for label, body in [
        ("beginFill", 'c.beginFill(a, 50); c.moveTo(0, 0); c.lineTo(10, 0); c.lineTo(10, 10); c.endFill(); r = c._width + "," + c._height;'),
        ("beginFillAlpha", 'c.beginFill(0xFF0000, a); c.moveTo(0, 0); c.lineTo(10, 10); c.lineTo(0, 10); c.endFill(); r = c._width;'),
        ("curveTo", 'c.lineStyle(1, 0, 100); c.moveTo(0, 0); c.curveTo(a, 20, 30, 0); r = c._width + "," + c._height;'),
        ("moveTo", 'c.lineStyle(1, 0, 100); c.moveTo(a, 5); c.lineTo(20, 5); r = c._width;'),
        ("clear", 'c.lineStyle(1, 0, 100); c.lineTo(10, 10); c.clear(); r = c._width;'),
        ("beginGradientFill", 'c.beginGradientFill(a, [0, 0xFF], [100, 100], [0, 255], {matrixType: "box", x: 0, y: 0, w: 10, h: 10, r: 0}); c.lineTo(10, 0); c.lineTo(10, 10); c.endFill(); r = c._width;'),
        ("attachMovie", 'r = typeof c.attachMovie("pzNone", "m", a);'),
        ("getInstanceAtDepth", 'c.createEmptyMovieClip("k", 3); r = typeof c.getInstanceAtDepth(a);'),
        ("getNextHighestDepth", 'c.createEmptyMovieClip("k", a); r = c.getNextHighestDepth();'),
        ("setMask", 'var m = _root.createEmptyMovieClip("pzMask", 6001); r = c.setMask(a) + " " + typeof c.setMask;'),
        ("getBytesLoaded", 'r = c.getBytesLoaded() + "," + c.getBytesTotal() + "," + typeof a;'),
        ("loadMovie", 'c.loadMovie(a); r = typeof c;'),
        ("unloadMovie", 'c.unloadMovie(a); r = typeof c + " " + c._name;'),
        ("getURL", 'r = typeof c.getURL;'),
        ("globalToLocal", 'c._x = 10; c._y = 20; var p = {x: a, y: 5}; c.globalToLocal(p); r = p.x + "," + p.y;'),
        ("getRect", 'c.lineStyle(4, 0, 100); c.lineTo(10, 10); var b = c.getRect(a); r = typeof b + " " + b.xMax;'),
        ("hitTestPoint", 'c.beginFill(0); c.lineTo(10, 0); c.lineTo(10, 10); c.endFill(); r = c.hitTest(a, 5, true);'),
        ("play state", 'c.gotoAndPlay(a); r = c._currentframe;'),
        ("_droptarget", 'c._droptarget = a; r = c._droptarget;'),
        ("_parent set", 'c._parent = a; r = typeof c._parent;'),
        ("_xmouse", 'c._xmouse = a; r = typeof c._xmouse;'),
        ("_totalframes", 'c._totalframes = a; r = c._totalframes;'),
        ("hitArea", 'c.hitArea = a; r = typeof c.hitArea;'),
        ("menu", 'c.menu = a; r = typeof c.menu;'),
        ("trackAsMenu", 'c.trackAsMenu = a; r = c.trackAsMenu;'),
        ("filters", 'c.filters = a; r = typeof c.filters;'),
        ("blendMode", 'c.blendMode = a; r = c.blendMode;'),
        ("cacheAsBitmap", 'c.cacheAsBitmap = a; r = c.cacheAsBitmap;'),
        ("opaqueBackground", 'c.opaqueBackground = a; r = c.opaqueBackground;'),
        ("scrollRect", 'c.scrollRect = a; r = typeof c.scrollRect;'),
        ("transform", 'r = typeof c.transform + " " + typeof a;'),
        ("onEnterFrame", 'c.onEnterFrame = a; r = typeof c.onEnterFrame;'),
        ("createTextField name", 'var t = c.createTextField(a, 1, 0, 0, 10, 10); r = typeof t + " " + t._name;'),
        ("Button", 'r = typeof Button.prototype.useHandCursor + " " + typeof a;'),
    ]:
        out.append(each_stmt(label, f'{mk} {body}'))
    for label, body in [
        ("Sound members all", '(function() { var s = ""; var o = new Sound(); var names = ["attachSound", "getBytesLoaded", "getBytesTotal", "getPan", "getTransform", "getVolume", "loadSound", "setPan", "setTransform", "setVolume", "start", "stop", "duration", "position", "id3", "checkPolicyFile"]; for (var i = 0; i < names.length; i++) s += names[i] + ":" + typeof o[names[i]] + " "; return s; })()'),
        ("Sound start stop", '(function() { var o = new Sound(); o.start(); o.start(1, 2); o.stop(); o.stop("x"); return o.position + "," + o.duration; })()'),
        ("Date members", '(function() { var s = ""; var d = new Date(0); for (var k in Date.prototype) s += k + ";"; return s.length + " " + typeof d.getUTCYear + typeof d.getLocaleShortDate; })()'),
        ("Key members", '(function() { var s = ""; for (var k in Key) s += k + ";"; return s.length + " " + typeof Key.addListener + typeof Key.removeListener + typeof Key.getAscii; })()'),
        ("Mouse members", 'typeof Mouse.addListener + typeof Mouse.removeListener + typeof Mouse.show + typeof Mouse.hide'),
        ("Stage members", 'typeof Stage.addListener + typeof Stage.removeListener + typeof Stage.width + typeof Stage.height + typeof Stage.showMenu + typeof Stage.align + typeof Stage.scaleMode'),
        ("Color members", '(function() { var c = new Color(_root); return typeof c.setRGB + typeof c.getRGB + typeof c.setTransform + typeof c.getTransform; })()'),
        ("TextFormat members", '(function() { var f = new TextFormat(); var s = ""; var names = ["align", "blockIndent", "bold", "bullet", "color", "font", "indent", "italic", "kerning", "leading", "leftMargin", "letterSpacing", "rightMargin", "size", "tabStops", "target", "underline", "url", "getTextExtent"]; for (var i = 0; i < names.length; i++) s += names[i] + ":" + typeof f[names[i]] + " "; return s; })()'),
        ("Function members", 'typeof Function.prototype.call + typeof Function.prototype.apply + typeof (function() {}).prototype'),
        ("Boolean members", 'typeof Boolean.prototype.toString + typeof Boolean.prototype.valueOf'),
        ("Number members", 'typeof Number.prototype.toString + typeof Number.prototype.valueOf'),
        ("String members", '(function() { var s = ""; var names = ["charAt", "charCodeAt", "concat", "indexOf", "lastIndexOf", "slice", "split", "substr", "substring", "toLowerCase", "toUpperCase", "toString", "valueOf"]; for (var i = 0; i < names.length; i++) s += names[i] + ":" + typeof String.prototype[names[i]] + " "; return s + typeof String.fromCharCode; })()'),
        ("Array members", '(function() { var s = ""; var names = ["concat", "join", "pop", "push", "reverse", "shift", "slice", "sort", "sortOn", "splice", "toString", "unshift"]; for (var i = 0; i < names.length; i++) s += names[i] + ":" + typeof Array.prototype[names[i]] + " "; return s; })()'),
        ("Object members", '(function() { var s = ""; var names = ["addProperty", "hasOwnProperty", "isPropertyEnumerable", "isPrototypeOf", "registerClass", "toString", "unwatch", "valueOf", "watch"]; for (var i = 0; i < names.length; i++) s += names[i] + ":" + typeof Object.prototype[names[i]] + " "; return s + typeof Object.registerClass; })()'),
        ("Math members", '(function() { var n = 0; for (var k in Math) n++; return n + " " + typeof Math.random; })()'),
        ("AsBroadcaster members", 'typeof AsBroadcaster.initialize + typeof AsBroadcaster.prototype'),
    ]:
        out.append(f'pzLine("{esc(label)}", {body});\n')
    # Which members each kind of object has: one line for each, so that a single member's line
    # can be left out of the recordings.
    for owner, subject, names in [
        ("clip", 'var o = _root.createEmptyMovieClip("pzAll", 6002);', [
            "attachMovie", "createEmptyMovieClip", "createTextField", "duplicateMovieClip", "getBounds",
            "getBytesLoaded", "getBytesTotal", "getDepth", "getInstanceAtDepth", "getNextHighestDepth",
            "getSWFVersion", "getTextSnapshot", "getURL", "globalToLocal", "gotoAndPlay", "gotoAndStop",
            "hitTest", "loadMovie", "loadVariables", "localToGlobal", "nextFrame", "play", "prevFrame",
            "removeMovieClip", "setMask", "startDrag", "stop", "stopDrag", "swapDepths", "unloadMovie",
            "beginFill", "beginGradientFill", "clear", "curveTo", "endFill", "lineStyle", "lineTo", "moveTo",
            "attachAudio", "attachBitmap", "getRect", "lineGradientStyle", "beginBitmapFill",
        ]),
        ("field", '_root.createTextField("pzTfAll", 6003, 0, 0, 10, 10); var o = _root.pzTfAll;', [
            "getTextFormat", "setTextFormat", "getNewTextFormat", "setNewTextFormat", "replaceSel",
            "replaceText", "removeTextField", "getDepth", "addListener", "removeListener", "getFontList",
            "bottomScroll", "maxscroll", "maxhscroll", "textWidth", "textHeight", "length", "styleSheet",
            "mouseWheelEnabled", "antiAliasType", "gridFitType", "sharpness", "thickness", "filters",
        ]),
        ("System", 'var o = System;', [
            "setClipboard", "showSettings", "security", "exactSettings", "useCodepage", "onStatus",
            "capabilities", "IME",
        ]),
        ("System.capabilities", 'var o = System.capabilities;', [
            "avHardwareDisable", "hasAccessibility", "hasAudio", "hasAudioEncoder", "hasEmbeddedVideo", "hasMP3",
            "hasPrinting", "hasScreenBroadcast", "hasScreenPlayback", "hasStreamingAudio", "hasStreamingVideo",
            "hasVideoEncoder", "isDebugger", "language", "localFileReadDisable", "manufacturer", "os",
            "pixelAspectRatio", "playerType", "screenColor", "screenDPI", "screenResolutionX",
            "screenResolutionY", "serverString", "version",
        ]),
    ]:
        for name in names:
            out.append(f'pzLine("typeof {owner}.{name}", (function() {{ {subject} return typeof o["{name}"]; }})());\n')
    return "".join(out)


def group_textfields():
    out = []
    tf = 'var c = _root.createEmptyMovieClip("pzTfHost", 6100); c.createTextField("t", 1, 0, 0, 200, 100); var t = c.t; t.html = true;'
    # HTML written with a value in each place a tag reads one, read back as players write it.
    for label, markup in [
        ("font size", '"<font size=\'" + a + "\'>x</font>y"'),
        ("font color", '"<font color=\'" + a + "\'>x</font>y"'),
        ("font face", '"<font face=\'" + a + "\'>x</font>"'),
        ("font letterSpacing", '"<font letterSpacing=\'" + a + "\'>x</font>"'),
        ("font kerning", '"<font kerning=\'" + a + "\'>x</font>"'),
        ("p align", '"<p align=\'" + a + "\'>x</p>"'),
        ("textformat", '"<textformat leftmargin=\'" + a + "\' indent=\'" + a + "\' leading=\'" + a + "\' tabstops=\'" + a + "\'>x</textformat>"'),
        ("a href", '"<a href=\'" + a + "\' target=\'" + a + "\'>x</a>"'),
        ("text", 'a'),
        ("text in tags", '"<b>" + a + "</b> <i>" + a + "</i>"'),
    ]:
        out.append(each_stmt(f"html {label}", f'{tf} t.htmlText = {markup}; r = t.htmlText;'))
    out.append(each_stmt("html multiline", f'{tf} t.multiline = true; t.htmlText = "<p>" + a + "</p><li>" + a + "</li>" + a; r = escape(t.text) + " " + t.htmlText;'))
    out.append(each_stmt("html condenseWhite", f'{tf} t.condenseWhite = true; t.htmlText = " x  " + a + " \\n y "; r = escape(t.text);'))
    out.append(each_stmt("html off", f'{tf} t.html = a; t.htmlText = "<b>x</b>"; r = t.html + " " + t.text + " " + t.htmlText;'))
    # Formats given by script, written back as HTML.
    for prop in ["size", "color", "bold", "italic", "underline", "url", "align", "leading", "leftMargin",
                 "indent", "blockIndent", "letterSpacing", "kerning", "bullet", "font", "tabStops"]:
        out.append(each_stmt(f"setTextFormat {prop}", f'{tf} t.text = "abc"; var f = new TextFormat(); f.{prop} = a; t.setTextFormat(1, 2, f); r = t.htmlText;'))
    out.append(each_stmt("text line ends", f'{tf} t.text = "a" + a + "\\nb\\rc"; r = escape(t.text) + " " + t.length;'))
    for label, body in [
        ("new TextField", '(function() { var o = new TextField(); return typeof o + " " + (o instanceof TextField) + " " + o.text + " " + typeof o.getDepth + " " + o._listeners; })()'),
        ("new TextField set", '(function() { var o = new TextField(); o.text = "x"; o.multiline = true; return o.text + " " + o.multiline + " " + o.hasOwnProperty("text"); })()'),
        ("TextField proto", '(function() { var s = ""; for (var k in TextField.prototype) s += k + ";"; return s; })()'),
        ("TextField listeners", '(function() { _root.createTextField("pzTfL", 6101, 0, 0, 10, 10); var t = _root.pzTfL; return t._listeners.length + " " + (t._listeners[0] == t) + " " + t.hasOwnProperty("addListener") + " " + typeof t.broadcastMessage + " " + TextField.prototype.hasOwnProperty("addListener"); })()'),
        ("TextField broadcast", '(function() { _root.createTextField("pzTfB", 6102, 0, 0, 10, 10); var t = _root.pzTfB; var s = ""; t.onChanged = function(x) { s += "self:" + x + ";"; }; var l = {onChanged: function(x) { s += "l:" + x + ";"; }}; t.addListener(l); t.broadcastMessage("onChanged", 1); t.removeListener(t); t.broadcastMessage("onChanged", 2); return s + t._listeners.length; })()'),
        ("createTextField defaults", '(function() { _root.createTextField("pzTfD", 6103, 0, 0, 10, 10); var t = _root.pzTfD; return t.selectable + " " + t.multiline + " " + t.html + " " + t.embedFonts + " " + t.mouseWheelEnabled + " " + t.tabIndex + " " + t.styleSheet + " " + t.wordWrap + " " + t.condenseWhite; })()'),
        ("html nesting", '(function() { _root.createTextField("pzTfN", 6104, 0, 0, 10, 10); var t = _root.pzTfN; t.html = true; t.htmlText = "a<font color=\'#FF0000\'>b<font size=\'20\'>c</font>d</font>e<font color=\'#00FF00\'>f</font>"; return t.htmlText; })()'),
        ("html styles", '(function() { _root.createTextField("pzTfS", 6105, 0, 0, 10, 10); var t = _root.pzTfS; t.html = true; t.htmlText = "<u><i><b>a</b>b</i></u><a href=\'x\'><b>c</b></a>&lt;&amp;&gt;&quot;&apos;"; return t.htmlText; })()'),
        ("html paragraphs", '(function() { _root.createTextField("pzTfP", 6106, 0, 0, 10, 10); var t = _root.pzTfP; t.html = true; t.multiline = true; t.htmlText = "<p align=\'center\'>a</p><li>b</li><textformat leading=\'2\' tabstops=\'5,6\'><p>c</p></textformat>d<br>e"; return t.htmlText; })()'),
        ("html single-line", '(function() { _root.createTextField("pzTfQ", 6107, 0, 0, 10, 10); var t = _root.pzTfQ; t.html = true; t.htmlText = "<p>a</p><li>b</li>c<br>d\\ne"; return escape(t.text); })()'),
        ("html white space", '(function() { _root.createTextField("pzTfW", 6108, 0, 0, 10, 10); var t = _root.pzTfW; t.html = true; var s = ""; var h = [" a ", "  ", "\\n", " <b> </b> ", "<p> </p>"]; for (var i = 0; i < h.length; i++) { t.htmlText = h[i]; s += escape(t.text) + ";"; } return s; })()'),
        ("html add", '(function() { _root.createTextField("pzTfA", 6109, 0, 0, 10, 10); var t = _root.pzTfA; t.html = true; t.htmlText = "one"; t.htmlText += "two"; return t.text; })()'),
    ]:
        out.append(f'pzLine("{esc(label)}", {body});\n')
    return "".join(out)


FORMAT_PROPERTIES = ["align", "blockIndent", "bold", "bullet", "color", "font", "indent", "italic", "kerning",
                     "leading", "leftMargin", "letterSpacing", "rightMargin", "size", "tabStops", "target",
                     "underline", "url"]

# Helpers of the text-format probe: fresh fields, whole formats as one line, range pictures.
TEXTFORMAT_PRELUDE = r"""
var pzTfDepth = 7000;
function pzField(text) {
    pzTfDepth++;
    var t = _root.createTextField("pzTf" + pzTfDepth, pzTfDepth, 10, 20, 100, 30);
    t = _root["pzTf" + pzTfDepth];
    if (text != undefined) t.text = text;
    return t;
}
function pzFormat(f) {
    if (f == undefined) return "none";
    var names = ["align", "blockIndent", "bold", "bullet", "color", "font", "indent", "italic", "kerning",
                 "leading", "leftMargin", "letterSpacing", "rightMargin", "size", "tabStops", "target",
                 "underline", "url"];
    var s = "";
    for (var i = 0; i < names.length; i++) s += names[i] + "=" + f[names[i]] + ";";
    return s;
}
function pzSized(t) {
    var s = "";
    for (var i = 0; i < t.length; i++) s += (t.getTextFormat(i).size == 20 ? "X" : ".");
    return s;
}
function pzRound(n) { return Math.round(n * 10) / 10; }
"""

# Range arguments of getTextFormat and setTextFormat.
RANGE_VALUES = ["-2", "-1", "0", "1", "2.7", "5", "6", "7", "100", '"3"', "null", "undefined", "pzNaN()"]


def group_textformats():
    out = [TEXTFORMAT_PRELUDE]
    for prop in FORMAT_PROPERTIES:
        out.append(each_stmt(f"TextFormat.{prop}", f'var f = new TextFormat(); f.{prop} = a; r = f.{prop};'))
    out.append(each_stmt("TextFormat constructor",
                         'var f = new TextFormat(a, a, a, a, a, a, a, a, a, a, a, a, a); r = pzFormat(f);'))
    for label, body in [
        ("new TextFormat()", 'pzFormat(new TextFormat())'),
        ("TextFormat arguments", 'pzFormat(new TextFormat("_sans", 14, 0xFF0000, true, false, true, "http://a/", "_self", "center", 1, 2, 3, 4))'),
        ("getNewTextFormat of a new field", 'pzFormat(pzField().getNewTextFormat())'),
        ("getTextFormat of an empty field", 'pzFormat(pzField().getTextFormat())'),
        ("getTextFormat(0, 0) of an empty field", 'pzFormat(pzField().getTextFormat(0, 0))'),
        ("getTextFormat of a text", 'pzFormat(pzField("xy").getTextFormat())'),
        ("getTextFormat(0) of a text", 'pzFormat(pzField("xy").getTextFormat(0))'),
        ("getTextFormat of mixed sizes", '(function() { var t = pzField("abcd"); var f = new TextFormat(); f.size = 20; f.bold = true; t.setTextFormat(1, 3, f); return pzFormat(t.getTextFormat()) + " | " + pzFormat(t.getTextFormat(1, 3)); })()'),
        ("setTextFormat keeps undefined values", '(function() { var t = pzField("abcd"); var f = new TextFormat(); f.italic = true; t.setTextFormat(f); return pzFormat(t.getTextFormat(2)); })()'),
        ("setTextFormat leaves new text", '(function() { var t = pzField("ab"); var f = new TextFormat(); f.size = 20; t.setTextFormat(f); t.replaceText(2, 2, "cd"); return pzSized(t) + " " + t.getNewTextFormat().size; })()'),
        ("text keeps the first format", '(function() { var t = pzField("ab"); var f = new TextFormat(); f.size = 20; t.setTextFormat(f); t.text = "xyz"; return pzSized(t); })()'),
        ("setNewTextFormat then text", '(function() { var t = pzField("ab"); var f = new TextFormat(); f.size = 20; t.setNewTextFormat(f); var before = pzSized(t); t.text = "xyz"; return before + " " + pzSized(t) + " " + t.getNewTextFormat().size; })()'),
        ("setNewTextFormat merges", '(function() { var t = pzField(); var f = new TextFormat(); f.color = 0x222222; t.setNewTextFormat(f); f = new TextFormat(); f.size = 30; t.setNewTextFormat(f); var n = t.getNewTextFormat(); return n.color + " " + n.size; })()'),
        ("textColor follows new text", '(function() { var t = pzField("ab"); var s = t.textColor; t.textColor = 0x404040; s += " " + t.textColor + " " + t.getTextFormat().color; var f = new TextFormat(); f.color = 0x808080; t.setTextFormat(f); s += " " + t.textColor; f = new TextFormat(); f.color = 0x111111; t.setNewTextFormat(f); return s + " " + t.textColor + " " + t.getTextFormat().color; })()'),
        ("leading keeps its pixels", '(function() { var t = pzField("ab"); var f = new TextFormat(); f.leading = 4; t.setTextFormat(f); f = new TextFormat(); f.size = 40; t.setTextFormat(f); return t.getTextFormat().leading + " " + t.getTextFormat().size; })()'),
        ("font name kept", '(function() { var t = pzField("ab"); var f = new TextFormat(); f.font = "No Such Font"; t.setTextFormat(f); t.setNewTextFormat(f); return t.getTextFormat().font + "/" + t.getNewTextFormat().font; })()'),
    ]:
        out.append(f'pzLine("{esc(label)}", {body});\n')
    # Which characters setTextFormat reaches, by index or range.
    out.append('function pzSetRange(args) { var t = pzField("abcdef"); var f = new TextFormat(); f.size = 20;'
               ' if (args.length == 1) t.setTextFormat(args[0], f); else t.setTextFormat(args[0], args[1], f);'
               ' return pzSized(t); }\n')
    out.append('function pzGetRange(args) { var t = pzField("abcdef"); var f = new TextFormat(); f.size = 20;'
               ' f.bold = true; t.setTextFormat(2, 4, f); var g = args.length == 1 ? t.getTextFormat(args[0])'
               ' : t.getTextFormat(args[0], args[1]); return g.size + "," + g.bold + "," + g.font; }\n')
    for a in RANGE_VALUES:
        out.append(f'pzLine("setTextFormat({esc(a)})", pzSetRange([{a}]));\n')
        out.append(f'pzLine("getTextFormat({esc(a)})", pzGetRange([{a}]));\n')
        for b in RANGE_VALUES:
            out.append(f'pzLine("setTextFormat({esc(a)}, {esc(b)})", pzSetRange([{a}, {b}]));\n')
            out.append(f'pzLine("getTextFormat({esc(a)}, {esc(b)})", pzGetRange([{a}, {b}]));\n')
    # Sizes that follow from the rules, not from a font's shapes.
    # Auto size keeps the left edge, the right edge or the middle where it was; an empty field
    # keeps only its gutters.
    kept = {"none": "t._x + \",\" + pzRound(t._x + t._width)", "left": "t._x", "right": "pzRound(t._x + t._width)",
            "center": "pzRound(t._x + t._width / 2)"}
    for mode, expr in kept.items():
        out.append(f'pzLine("autoSize {mode} keeps", (function() {{ var t = pzField("abc"); t.autoSize = "{mode}";'
                   f' return {expr} + " " + t._y + " " + (t._height > t.textHeight); }})());\n')
        out.append(f'pzLine("autoSize {mode} empty", (function() {{ var t = pzField(); t.autoSize = "{mode}";'
                   f' return t._x + "," + t._y + " " + t._width + "x" + t._height + " " + t.textWidth + ","'
                   f' + t.textHeight; }})());\n')
    out.append('pzLine("autoSize scaled right", (function() { var t = pzField("abc"); t._xscale = 200;'
               ' var right = t._x + t._width; t.autoSize = "right"; return pzRound(t._x + t._width - right); })());\n')
    out.append('function pzLeadingGap(text, leading) { var t = pzField(); t.multiline = true; var f = new TextFormat();'
               ' f.leading = leading; t.setNewTextFormat(f); t.text = text; var h = t.textHeight;'
               ' var u = pzField(); u.multiline = true; u.text = text; return h - u.textHeight; }\n')
    for text in ["a", "a\\nb", "a\\nb\\nc", "a\\n", "\\n", "\\n\\n"]:
        for leading in [5, -3, 0]:
            out.append(f'pzLine("leading {leading} \'{esc(text)}\'", pzLeadingGap("{text}", {leading}));\n')
    out.append('function pzSpacingGap(spacing) { var t = pzField(); var f = new TextFormat(); f.letterSpacing = spacing;'
               ' t.setNewTextFormat(f); t.text = "abcd"; var u = pzField("abcd"); return t.textWidth - u.textWidth; }\n')
    for spacing in ["3", "-2"]:
        out.append(f'pzLine("letterSpacing {spacing} widens", pzSpacingGap({spacing}));\n')
    for height, text, scroll in [(400, "a\\n\\n\\n", 1), (10, "a\\nb\\nc\\n", 3), (10, "a", 1)]:
        out.append(f'pzLine("scroll limits {height} \'{esc(text)}\'", (function() {{ var t = pzField(); t._height = {height};'
                   f' t.multiline = true; t.text = "{text}"; var s = t.maxscroll + " " + t.bottomScroll; t.scroll = {scroll};'
                   f' return s + " " + t.scroll + " " + t.bottomScroll; }})());\n')
    out.append('pzLine("trailing line feed", (function() { var t = pzField("a"); t._height = 200; t.multiline = true; var h = t.textHeight;'
               ' t.text = "a\\n"; return (t.textHeight == h) + " " + t.maxscroll + " " + t.bottomScroll; })());\n')
    return "".join(out)


# Scenario probes left out until a rule or a recorded real-player output settles them (their
# labels; none at present).
SCENES_LEFT_OUT = set()


def group_scenes_proto():
    """Prototype chains with delete, hasOwnProperty, ASSetPropFlags and addProperty on the
    built-in prototypes; AsBroadcaster.initialize on any object."""
    out = [r"""
function pzOwn(o, n) { return o.hasOwnProperty(n) + "," + (o[n] !== undefined) + "," + typeof o[n]; }
"""]
    protos = ["Object", "Array", "String", "Number", "Boolean", "Function", "Date", "MovieClip", "TextField",
              "Sound", "Color", "TextFormat"]
    makers = {"Object": "new Object()", "Array": "[1, 2]", "String": '"str"', "Number": "5", "Boolean": "true",
              "Function": "function() {}", "Date": "new Date(0)", "MovieClip": "pzClip()",
              "TextField": '_root.createTextField("pzProtoTf", 7900, 0, 0, 10, 10)',
              "Sound": "new Sound()", "Color": "new Color(pzClip())", "TextFormat": "new TextFormat()"}
    for cls in protos:
        make = makers[cls]
        if cls == "TextField":
            make = '(function() { _root.createTextField("pzProtoTf", 7900, 0, 0, 10, 10); return _root.pzProtoTf; })()'
        out.append(f'(function() {{ var P = {cls}.prototype; var x = {make};\n'
                   f'  P.pzAdded = "added"; pzLine("{cls} proto added", x.pzAdded + " " + pzOwn(x, "pzAdded") + " " + pzOwn(P, "pzAdded"));\n'
                   f'  pzLine("{cls} proto delete added", (delete P.pzAdded) + " " + x.pzAdded);\n'
                   + ('' if f"{cls} proto own toString" in SCENES_LEFT_OUT else
                      f'  pzLine("{cls} proto own toString", pzOwn(P, "toString") + " " + pzOwn(x, "toString"));\n') +
                   f'  var saved = P.toString; pzLine("{cls} proto delete toString", (delete P.toString) + " " + typeof x.toString + " " + String(x).substr(0, 20));\n'
                   f'  P.toString = saved; ASSetPropFlags(P, "toString", 1, 0);\n'
                   f'  pzLine("{cls} proto flags hide", (function() {{ var s = 0; for (var k in P) s++; ASSetPropFlags(P, null, 0, 1); var t = 0; for (var k in P) t++; ASSetPropFlags(P, null, 1, 0); return (t >= s); }})());\n'
                   f'  ASSetPropFlags(P, "toString", 4, 0); P.toString = function() {{ return "replaced"; }};\n'
                   f'  pzLine("{cls} proto read-only toString", String(x).substr(0, 20) + " " + (P.toString == saved));\n'
                   f'  ASSetPropFlags(P, "toString", 0, 4); P.toString = saved;\n'
                   f'  pzLine("{cls} proto restored toString", String(x).substr(0, 20));\n'
                   f'  var got = 0; P.addProperty("pzProp", function() {{ got++; return "got" + got; }}, function(v) {{ this.pzSetTo = v; }});\n'
                   f'  pzLine("{cls} proto addProperty get", x.pzProp + " " + pzOwn(x, "pzProp"));\n'
                   f'  x.pzProp = 9; pzLine("{cls} proto addProperty set", x.pzSetTo + " " + P.pzSetTo + " " + x.pzProp);\n'
                   f'  pzLine("{cls} proto delete property", (delete P.pzProp) + " " + x.pzProp);\n'
                   f'  var caster = AsBroadcaster.initialize(x); var heard = ""; var l = {{pzEv: function(a) {{ heard += "l" + a; }}}};\n'
                   f'  var added = x.addListener(l); var sent = x.broadcastMessage("pzEv", 1);\n'
                   f'  pzLine("{cls} AsBroadcaster.initialize", typeof caster + " " + typeof x.addListener + " " + added + " " + sent + " " + heard + " " + typeof x._listeners + " " + x._listeners.length + " " + pzOwn(x, "_listeners"));\n'
                   f'}})();\n')
    for label, body in [
        ("initialize returns", 'typeof AsBroadcaster.initialize({})'),
        ("initialize twice keeps listeners", '(function() { var o = {}; AsBroadcaster.initialize(o); o.addListener({}); AsBroadcaster.initialize(o); return o._listeners.length; })()'),
        ("initialize null", 'AsBroadcaster.initialize(null)'),
        ("initialize nothing", 'AsBroadcaster.initialize()'),
        ("listeners hidden", '(function() { var o = {}; AsBroadcaster.initialize(o); var s = ""; for (var k in o) s += k + ";"; return s; })()'),
        ("broadcast removes during", '(function() { var o = {}; AsBroadcaster.initialize(o); var s = ""; var a = {e: function() { s += "a"; o.removeListener(a); }}; var b = {e: function() { s += "b"; }}; o.addListener(a); o.addListener(b); o.broadcastMessage("e"); o.broadcastMessage("e"); return s; })()'),
        ("broadcast this and args", '(function() { var o = {}; AsBroadcaster.initialize(o); var s = ""; var a = {n: "A", e: function() { s += this.n + arguments.length + arguments[1]; }}; o.addListener(a); o.broadcastMessage("e", 1, 2); return s; })()'),
        ("broadcast no listener method", '(function() { var o = {}; AsBroadcaster.initialize(o); o.addListener({}); return o.broadcastMessage("none"); })()'),
        ("broadcast empty", '(function() { var o = {}; AsBroadcaster.initialize(o); return o.broadcastMessage("none"); })()'),
        ("listeners replaced", '(function() { var o = {}; AsBroadcaster.initialize(o); o._listeners = "x"; return o.addListener({}) + " " + o.broadcastMessage("e"); })()'),
        ("chain delete own", '(function() { var A = function() {}; A.prototype.v = "proto"; var a = new A(); a.v = "own"; var s = a.v; delete a.v; s += " " + a.v; delete a.v; return s + " " + a.v + " " + a.hasOwnProperty("v"); })()'),
        ("chain __proto__ change", '(function() { var a = {}; var p = {v: 1}; a.__proto__ = p; var s = a.v; a.__proto__ = null; return s + " " + a.v + " " + typeof a.toString; })()'),
        ("chain deep", '(function() { var o = {d: 0}; for (var i = 1; i < 300; i++) { var n = {}; n.__proto__ = o; o = n; } return o.d + " " + o.hasOwnProperty("d"); })()'),
        ("hasOwnProperty builtins", 'Object.prototype.hasOwnProperty("toString") + " " + Array.prototype.hasOwnProperty("length") + " " + _global.hasOwnProperty("Math") + " " + Math.hasOwnProperty("PI")'),
        ("ASSetPropFlags list text", '(function() { var o = {a: 1, b: 2, c: 3}; ASSetPropFlags(o, "a,c", 1); var s = ""; for (var k in o) s += k; return s; })()'),
        ("ASSetPropFlags array", '(function() { var o = {a: 1, b: 2, c: 3}; ASSetPropFlags(o, ["b"], 1); var s = ""; for (var k in o) s += k; return s; })()'),
        ("ASSetPropFlags delete guard", '(function() { var o = {a: 1}; ASSetPropFlags(o, "a", 2); return (delete o.a) + " " + o.a; })()'),
        ("ASSetPropFlags write guard", '(function() { var o = {a: 1}; ASSetPropFlags(o, "a", 4); o.a = 2; return o.a; })()'),
        ("ASSetPropFlags version bits", '(function() { var o = {a: 1, b: 2}; ASSetPropFlags(o, "a", 128); ASSetPropFlags(o, "b", 1280); return typeof o.a + " " + typeof o.b; })()'),
        ("ASSetPropFlags clear", '(function() { var o = {a: 1}; ASSetPropFlags(o, "a", 7); ASSetPropFlags(o, "a", 0, 7); o.a = 3; var s = ""; for (var k in o) s += k; return s + o.a + (delete o.a); })()'),
        ("addProperty on Object.prototype", '(function() { Object.prototype.addProperty("pzEvery", function() { return typeof this; }, null); var s = ({}).pzEvery + " " + [].pzEvery + " " + "s".pzEvery + " " + (5).pzEvery; delete Object.prototype.pzEvery; return s + " " + ({}).pzEvery; })()'),
        ("addProperty bad arguments", '(function() { var o = {}; return o.addProperty("p") + " " + o.addProperty("", function() {}, null) + " " + o.addProperty("q", null, null) + " " + o.addProperty("r", function() { return 1; }, 5) + " " + o.r; })()'),
    ]:
        if label not in SCENES_LEFT_OUT:
            out.append(f'pzLine("{esc(label)}", {body});\n')
    return "".join(out)


def group_scenes_members():
    """The main paths of members the value matrix cannot reach: sortOn with field names and its
    option flags, Object.registerClass with its argument forms, and fromCharCode reached through a
    text."""
    out = [r"""
function pzPeople() {
    return [{n: "bob", a: 30, s: "B"}, {n: "Al", a: 4, s: "a"}, {n: "cy", a: 100, s: "b"}, {n: "al", a: 31, s: "A"},
            {n: "Dee", a: -2, s: "c"}];
}
function pzNames(r) {
    if (typeof r != "object") return typeof r;
    var s = "";
    for (var i = 0; i < r.length; i++) s += (i ? "," : "") + (typeof r[i] == "object" ? r[i].n + "/" + r[i].a : r[i]);
    return s;
}
function pzSortOn(fields, options) {
    var p = pzPeople();
    var r = arguments.length > 1 ? p.sortOn(fields, options) : p.sortOn(fields);
    return pzNames(r) + " | " + pzNames(p) + " | " + (r == p);
}
"""]
    for label, call in [
        ("sortOn name", 'pzSortOn("n")'), ("sortOn age", 'pzSortOn("a")'), ("sortOn age numeric", 'pzSortOn("a", 16)'),
        ("sortOn name case-insensitive", 'pzSortOn("n", 1)'), ("sortOn name descending", 'pzSortOn("n", 2)'),
        ("sortOn age numeric descending", 'pzSortOn("a", 18)'), ("sortOn indexes", 'pzSortOn("n", 8)'),
        ("sortOn indexes numeric", 'pzSortOn("a", 24)'), ("sortOn unique", 'pzSortOn("a", 4)'),
        ("sortOn unique numeric", 'pzSortOn("a", 20)'), ("sortOn unique names", 'pzSortOn("n", 5)'),
        ("sortOn unique with ties", '(function() { var p = [{n: "x", a: 2}, {n: "y", a: 1}, {n: "z", a: 2}]; var r = p.sortOn("a", 4); return r + " " + pzNames(p) + " " + pzNames(p.sortOn("a", 20)); })()'),
        ("sortOn ties in order", '(function() { var p = [{n: "x", a: 2}, {n: "y", a: 1}, {n: "z", a: 2}]; return pzNames(p.sortOn("a")); })()'),
        ("sortOn two fields", 'pzSortOn(["a", "n"])'), ("sortOn two fields numeric", 'pzSortOn(["a", "s"], 16)'),
        ("sortOn field missing in some", '(function() { var p = pzPeople(); p[2].z = 5; p[0].z = 1; p.sortOn("z", 16); return pzNames(p); })()'),
        ("sortOn numbers in texts", '(function() { var p = [{n: "10"}, {n: "9"}, {n: "100"}]; p.sortOn("n"); var s = pzNames(p); p.sortOn("n", 16); return s + " " + pzNames(p); })()'),
        ("sortOn empty array", '(function() { var p = []; return pzNames(p.sortOn("n")); })()'),
        ("Object.registerClass", 'Object.registerClass("pzSymbol", function() {})'),
        ("Object.registerClass again", 'Object.registerClass("pzSymbol", function() {})'),
        ("Object.registerClass unregister", 'Object.registerClass("pzSymbol", null)'),
        ("Object.registerClass one argument", 'Object.registerClass("pzSymbol")'),
        ("Object.registerClass none", 'Object.registerClass()'),
        ("Object.registerClass three", 'Object.registerClass("pzSymbol", function() {}, 3)'),
        ("Object.registerClass number name", 'Object.registerClass(5, function() {})'),
        ("Object.registerClass object class", 'Object.registerClass("pzSymbol", {})'),
        ("fromCharCode on a text", 'typeof "abc".fromCharCode + " " + "abc".fromCharCode(72, 105)'),
    ]:
        out.append(f'pzLine("{esc(label)}", {call});\n')
    return "".join(out)


def group_scenes_fields():
    """createTextField with a name, a depth and a size: what it answers and the field it makes,
    from version 6, where movie clips have the method."""
    out = [r"""
function pzField(name, depth) {
    var r = _root.createTextField(name, depth, 5, 6, 70, 20);
    var f = _root[name];
    return typeof r + " " + typeof f + " " + f._name + " " + f.getDepth() + " " + f._x + "," + f._y + " " + f._width + "x" + f._height + " " + (r == f);
}
"""]
    for label, call in [
        ("createTextField", 'pzField("pzTf1", 7001)'),
        ("createTextField same depth", 'pzField("pzTf2", 7001) + " " + typeof _root.pzTf1'),
        ("createTextField same name", 'pzField("pzTf2", 7002)'),
        ("createTextField negative size", '(function() { var r = _root.createTextField("pzTf3", 7003, 1, 2, -5, -6); var f = _root.pzTf3; return typeof r + " " + f._width + "x" + f._height; })()'),
        ("createTextField text", '(function() { _root.createTextField("pzTf5", 7005, 0, 0, 50, 20); var f = _root.pzTf5; f.text = "hi"; return f.text + " " + f.type + " " + f.html + " " + f.border + " " + f.multiline; })()'),
    ]:
        out.append(f'pzLine("{esc(label)}", {call});\n')
    # Left out until a recording settles it: createTextField at fractional coordinates and sizes
    # keeps the fractions here (the field is placed in twips, x * 20); the peer rounds each to a
    # whole pixel.
    return "".join(out)


def group_scenes_sound():
    """Sound objects of fresh clips: each method's answer and what the object reads back after it,
    one object a line, so no line depends on another's settings."""
    out = [r"""
var pzSoundClips = 0;
function pzSound() {
    pzSoundClips++;
    return new Sound(_root.createEmptyMovieClip("pzSoundClip" + pzSoundClips, 7400 + pzSoundClips));
}
function pzTransform(t) { return typeof t == "object" ? t.ll + "," + t.lr + "," + t.rr + "," + t.rl : typeof t; }
"""]
    for label, call in [
        ("setVolume", '(function() { var s = pzSound(); return s.setVolume(50) + " " + s.getVolume(); })()'),
        ("setVolume fraction", '(function() { var s = pzSound(); return s.setVolume(33.7) + " " + s.getVolume(); })()'),
        ("setVolume above 100", '(function() { var s = pzSound(); return s.setVolume(250) + " " + s.getVolume(); })()'),
        ("setPan", '(function() { var s = pzSound(); return s.setPan(-30) + " " + s.getPan(); })()'),
        ("setTransform", '(function() { var s = pzSound(); return s.setTransform({ll: 80, lr: 10, rr: 70, rl: 20}) + " " + pzTransform(s.getTransform()); })()'),
        ("setVolume then transform", '(function() { var s = pzSound(); s.setVolume(40); s.setPan(0); return pzTransform(s.getTransform()); })()'),
        ("start without a sound", '(function() { var s = pzSound(); return s.start() + " " + s.start(1, 2); })()'),
        ("stop without a sound", '(function() { var s = pzSound(); return s.stop() + " " + s.stop("pzNoSuchSound"); })()'),
        ("attachSound missing", '(function() { var s = pzSound(); return s.attachSound("pzNoSuchSound") + " " + typeof s.duration + " " + typeof s.position; })()'),
        ("duration and position methods", '(function() { var s = pzSound(); return typeof s.getDuration + " " + typeof s.setDuration + " " + typeof s.getPosition + " " + typeof s.setPosition; })()'),
        ("getDuration", '(function() { var s = pzSound(); return typeof s.getDuration() + " " + typeof s.getPosition(); })()'),
        ("setDuration", '(function() { var s = pzSound(); return typeof s.setDuration(5) + " " + typeof s.setPosition(5); })()'),
        ("getBytesLoaded and getBytesTotal", '(function() { var s = pzSound(); var g = new Sound(); return s.getBytesLoaded() + " " + s.getBytesTotal() + " " + g.getBytesLoaded(1) + " " + g.getBytesTotal(1); })()'),
    ]:
        out.append(f'pzLine("{esc(label)}", {call});\n')
    # Left out: getVolume after setTransform. A version-5 movie's Sound objects share one volume in
    # the peer, so there it reads what another line's object was given.
    return "".join(out)


GROUPS = {
    "conversions": group_conversions,
    "operators": group_operators,
    "actions": group_actions,
    "numbers": group_numbers,
    "strings": group_strings,
    "math": group_math,
    "arrays": group_arrays,
    "objects": group_objects,
    "dates": group_dates,
    "globals": group_globals,
    "clips": group_clips,
    "classes": group_classes,
    "flow": group_flow,
    "clipmethods": group_clipmethods,
    "trycatch": group_trycatch,
    "textfields": group_textfields,
    "textformats": group_textformats,
    "scenes_proto": group_scenes_proto,
    "scenes_members": group_scenes_members,
    "scenes_fields": group_scenes_fields,
    "scenes_sound": group_scenes_sound,
}

GROUPS.update(scenesobjects.GROUPS)

for _probe in memberprobes.PROBES:
    GROUPS[_probe] = (lambda probe: lambda: memberprobes.probe_source(probe))(_probe)
GROUPS.update(coreprobes.GROUPS)

# SWF versions each probe is recorded for (9 stands for every later header of a script movie):
# try and throw need version 7, createTextField version 6.
ALL_VERSIONS = (5, 6, 7, 8, 9)
VERSIONS = {name: ALL_VERSIONS for name in GROUPS}
VERSIONS["trycatch"] = (7, 8, 9)
VERSIONS["scenes_fields"] = (6, 7, 8, 9)
VERSIONS["integers"] = ALL_VERSIONS + (10,)  # the unsigned shift differs from version 10 on
VERSIONS.update({name: (6, 7, 8, 9) for name in scenesobjects.GROUPS})

# What a family exercises that the bytes of its movies do not show: the values its actions are
# given when they run, and the built-in members it puts through the value matrix.
DECLARED = {
    "scenes_members": ["method Array.prototype.sortOn", "method Object.registerClass",
                       "method String.fromCharCode"],
    "scenes_fields": ["method MovieClip.prototype.createTextField"],
    "scenes_sound": ["method Sound.prototype." + m for m in ("setVolume", "getVolume", "setPan", "getPan", "setTransform",
                                                              "getTransform", "start", "stop", "attachSound", "getDuration",
                                                              "setDuration", "getPosition", "setPosition", "getBytesLoaded",
                                                              "getBytesTotal")],
    "globals": ["method _global.trace", "property System.capabilities.screenColor"],
    "scenes_proto": ["method broadcaster.broadcastMessage"],
    "flow": ["action With/object", "action With/primitive", "action With/null", "action With/clip",
             "action Enumerate/object", "action Enumerate/primitive", "action Enumerate/clip"],
    "conversions": ["action Enumerate2/object", "action Enumerate2/primitive", "action Enumerate2/clip"],
}


def declared(probe, version, fixtures=None):
    """The coverage-map entries a probe declares for a version (a member whose probes the
    recordings in FIXTURES all leave out there is not among them)."""
    left = memberprobes.read_left_out(fixtures) if fixtures else {}
    return DECLARED.get(probe, []) + memberprobes.covers(probe, version, left)


def write_sources(out_dir, names):
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        body = prelude() + GROUPS[name]() + 'trace("end of probe");\n'
        with open(os.path.join(out_dir, name + ".as"), "w", encoding="utf-8", newline="\n") as f:
            f.write(f"// Differential probe: {name}. Written by tools/probe/probegen.py; do not edit.\n")
            f.write(body)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    write_sources(sys.argv[1], sys.argv[2:] or list(GROUPS))


if __name__ == "__main__":
    main()
