// Arrays: pushes, indexed reads and writes, a sort with a script comparator and a numeric sort.
var a = [];
for (var i = 0; i < 10000; i++) {
    a.push((i * 7919) % 10007);
}
for (var j = 1; j < a.length; j++) {
    a[j] = (a[j] + a[j - 1]) % 10007;
}
a.sort(function (x, y) { return x - y; });
var b = a.slice(0);
b.sort(Array.NUMERIC | Array.DESCENDING);
var result = a[0] + b[0] + a.length;
