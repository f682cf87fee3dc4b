#!/usr/bin/env python3
"""Scenario probes of the built-in objects' rules that a single value cannot show (probegen.py
registers them): Array methods run on objects that are not Arrays, getters over array indexes,
the global object, the broadcaster, setInterval's forms, Delete2 of paths and scope entries,
and how two references to clips compare."""


def esc(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def lines(cases):
    return "".join(f'pzLine("{esc(label)}", {body});\n' for label, body in cases)


def group_scenes_arraylike():
    """Every Array method with each matrix value as its this, and on objects that lend a length."""
    out = [r"""
function pzLike() { var o = new Object(); o.length = 3; o[0] = "a"; o[1] = "b"; o[2] = "c"; return o; }
function pzLikeText(o) { var s = ""; for (var i = 0; i < 6; i++) s += (i ? "," : "") + o[i]; return s + " length " + o.length; }
"""]
    for method, args in [("join", '"-"'), ("toString", ""), ("push", '"x", "y"'), ("pop", ""), ("shift", ""),
                         ("unshift", '"z"'), ("reverse", ""), ("slice", "1"), ("splice", '1, 1, "q", "r"'),
                         ("concat", '[9]'), ("sort", ""), ("sortOn", '"n"')]:
        call = f"Array.prototype.{method}.call(a{', ' + args if args else ''})"
        out.append(f'pzEach("Array.prototype.{method} on", function(a) {{ return {call}; }});\n')
        like = f"Array.prototype.{method}.call(o{', ' + args if args else ''})"
        out.append(f'pzLine("{method} on an object", (function() {{ var o = pzLike(); var r = {like}; '
                   f'return (r == o ? "itself" : r) + " | " + pzLikeText(o); }})());\n')
    out.append(lines([
        ("push on an empty object", '(function() { var o = new Object(); var r = Array.prototype.push.call(o, 1, 2); return r + " | " + pzLikeText(o); })()'),
        ("push with a text length", '(function() { var o = new Object(); o.length = "2"; var r = Array.prototype.push.call(o, 1); return r + " | " + pzLikeText(o); })()'),
        ("join with a fractional length", '(function() { var o = pzLike(); o.length = 2.7; return Array.prototype.join.call(o); })()'),
        ("join with holes", '(function() { var o = new Object(); o.length = 3; o[1] = "m"; return Array.prototype.join.call(o); })()'),
        ("join on a function", '(function() { var f = function() {}; f.length = 2; f[0] = "f0"; f[1] = "f1"; return Array.prototype.join.call(f); })()'),
        ("join on a clip", '(function() { var c = _root.createEmptyMovieClip("pzLikeClip", 7601); c.length = 2; c[0] = "c0"; return Array.prototype.join.call(c); })()'),
        ("method copied to an object", '(function() { var o = pzLike(); o.join = Array.prototype.join; return o.join("+"); })()'),
    ]))
    # An Array given a length whose 32-bit wrap is negative: the methods that change the length
    # count from it, and what lands below index 0 is a member of that name.
    out.append(r"""
function pzKeys(o) { var k = []; for (var n in o) k.push(n + "=" + o[n]); k.sort(); return "{" + k + "}"; }
function pzNegative(len) {
  var a = [1, 2, 3]; a.length = len; var r = "push " + a.push(7, 8, 9) + " " + a.length + " " + pzKeys(a);
  r += " pop " + a.pop() + " " + a.pop() + " " + a.length;
  var b = [1, 2]; b.length = len; r += " unshift " + b.unshift(5, 6, 7, 8) + " " + b.length + " " + pzKeys(b);
  r += " shift " + b.shift() + " " + b.length;
  var c = [1]; c.length = len; var s = c.splice(-1, 2, "x", "y", "z");
  r += " splice " + typeof s + " " + s.length + " " + c.length + " " + pzKeys(c);
  var d = [1]; d.length = len; r += " splice from 1 [" + d.splice(1) + "] " + d.length;
  var e = [1]; e.length = len; r += " splice none " + typeof e.splice(0, -1) + " " + e.length;
  var f = [1, 2]; f.length = len; r += " pop alone " + f.pop() + " " + f.length;
  var g = [1, 2]; g.length = len; r += " shift alone " + g.shift() + " " + g.length;
  return r;
}
""")
    for length in ("-1", "-3", "-0.5", "2147483648", "-2147483648", "4294967295", '"-2"'):
        out.append(f'pzLine("negative length {esc(length)}", pzNegative({length}));\n')
    return "".join(out)


def group_scenes_objects():
    """The global object, the broadcaster, setInterval's forms, Delete2 of paths, getters over
    array indexes and clip references that compare by their paths."""
    out = [r"""
function pzDeleteInWith() { var o = new Object(); o.w = 1; var r; with (o) { @PCode {
Push "r", "w"
Delete2
SetVariable
} } return r + " " + typeof o.w; }
function pzDelete(name) { var r; pzDeleteName = name; @PCode {
Push "r", "pzDeleteName"
GetVariable
Delete2
SetVariable
} return r; }
"""]
    out.append(lines([
        ("global object's prototype", 'typeof _global.__proto__ + " " + typeof _global.toString + " " + typeof _global.hasOwnProperty + " " + (_global instanceof Object)'),
        ("global object as text", 'String(_global)'),
        ("global constants", 'typeof _global.NaN + " " + typeof _global.Infinity + " " + typeof _global["-Infinity"]'),
        ("global members deleted", '(function() { var keep = _global.escape; var r = (delete _global.escape) + " " + typeof escape; _global.escape = keep; return r; })()'),
        ("built-in members kept", '(delete Math.PI) + " " + (delete Array.prototype.push) + " " + (delete Object.prototype.toString) + " " + typeof Math.PI'),
        ("global functions", 'typeof trace + " " + typeof getVersion + " " + typeof fscommand + " " + typeof setInterval'),
        ("trace as a function", '(function() { var t = trace; return typeof t("pzTraced") + " " + typeof _global.trace; })()'),
        ("broadcaster kind", 'typeof AsBroadcaster + " " + typeof AsBroadcaster.prototype + " " + typeof AsBroadcaster()'),
        ("broadcaster members", 'typeof AsBroadcaster.initialize + " " + typeof AsBroadcaster.addListener + " " + typeof AsBroadcaster.removeListener + " " + typeof AsBroadcaster.broadcastMessage'),
        ("broadcaster instance", '(function() { var b = new AsBroadcaster(); return typeof b + " " + typeof b._listeners + " " + typeof b.addListener; })()'),
        ("broadcaster methods shared", '(function() { var o = new Object(); AsBroadcaster.initialize(o); var s = ""; for (var k in o) s += k; return (o.addListener == AsBroadcaster.addListener) + " [" + s + "] " + typeof o._listeners; })()'),
        ("fromCharCode reached", 'typeof String.fromCharCode + " " + typeof String.prototype.fromCharCode + " " + typeof "abc".fromCharCode'),
        ("clip toString", '(function() { var c = _root.createEmptyMovieClip("pzTs", 7602); return c.toString() + " " + String(c) + " " + (MovieClip.prototype.toString == Object.prototype.toString); })()'),
        ("setInterval with a missing method", '(function() { var o = new Object(); var id = setInterval(o, "pzMissing", 100000); clearInterval(id); return typeof id; })()'),
        ("setInterval with a method named by a number", '(function() { var o = new Object(); var id = setInterval(o, 5, 100000); clearInterval(id); return typeof id; })()'),
        ("setInterval without a period", 'typeof setInterval(function() {}) + " " + typeof setInterval(new Object(), "m") + " " + typeof setInterval(function() {}, undefined) + " " + typeof setInterval(function() {}, null)'),
        ("setInterval with a text first", 'typeof setInterval("m", 100) + " " + typeof setInterval(5, 100)'),
        ("Delete2 of paths", '(function() { var c = _root.createEmptyMovieClip("pzDel", 7603); c.x = 1; c.y = 2; c.z = 3; return pzDelete("pzDel.x") + " " + pzDelete("/pzDel:y") + " " + pzDelete("_root.pzDel.z") + " " + typeof c.x + typeof c.y + typeof c.z + " " + pzDelete("pzDel.none") + " " + pzDelete("pzNone.x"); })()'),
        ("Delete2 in with", 'pzDeleteInWith()'),
        ("getter over an index", '(function() { var a = [1, 2, 3]; a.addProperty("1", function() { return "g"; }, null); return a[1] + " " + a.length + " " + a.join(); })()'),
        ("getter past the end", '(function() { var a = [1]; a.addProperty("4", function() { return "g4"; }, null); return a[4] + " " + a.length; })()'),
        ("renamed clips compare by path", '(function() { var d = _root.createEmptyMovieClip("pzEqD", 7604); var e = _root.createEmptyMovieClip("pzEqE", 7605); var before = (d == e); e._name = "pzEqD"; return before + " " + (d == e) + " " + (d === e) + " " + (e != d); })()'),
        ("clip references after a rename", '(function() { var f = _root.createEmptyMovieClip("pzEqF", 7606); var kept = f; f._name = "pzEqG"; return (kept == _root.pzEqG) + " " + kept._name; })()'),
        
    ]))
    # A "this" stored inside a with block lasts until the block ends; one stored before it holds
    # inside it too.
    out.append(r"""
function pzThisInWith() { var o = {name: "o"}; var r = ""; with (o) { set("this", o); r += this.name; with ({}) { r += " " + this.name; } } return r + " " + this.name; }
function pzThisBeforeWith() { var o = {name: "o"}; set("this", o); var r = this.name; with ({}) { r += " " + this.name; } return r + " " + this.name; }
var pzThisObj = {name: "frame"}; var pzThisR = "";
with ({name: "w"}) { set("this", pzThisObj); pzThisR += this.name; }
pzLine("frame this set in a with block", pzThisR + " " + this.name + " " + (this == _root));
""")
    out.append(lines([
        ("this set in a with block", 'pzThisInWith.call({name: "c"})'),
        ("this set before a with block", 'pzThisBeforeWith.call({name: "c"})'),
    ]))
    return "".join(out)


GROUPS = {
    "scenes_arraylike": group_scenes_arraylike,
    "scenes_objects": group_scenes_objects,
}
