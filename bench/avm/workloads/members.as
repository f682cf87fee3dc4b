// Reads and writes of an object's members, and a method found on its prototype.
function Point(x, y) {
    this.x = x;
    this.y = y;
}
Point.prototype.norm1 = function () {
    return Math.abs(this.x) + Math.abs(this.y);
};
var o = {a: 1, b: 2, c: 3, d: 4, e: 5};
var p = new Point(3, -4);
var result = 0;
for (var i = 0; i < 30000; i++) {
    o.a = o.b + o.c;
    o.e = o.d - o.a;
    p.x = i;
    result += o.e + p.norm1();
}
