// A mix: objects made by a constructor, methods, a closure, text and an array of results.
function Counter(name) {
    this.name = name;
    this.total = 0;
}
Counter.prototype.add = function (n) {
    this.total += n;
    return this;
};
var counters = [];
for (var k = 0; k < 10; k++) {
    counters.push(new Counter("c" + k));
}
var scale = 3;
var weigh = function (v) { return v * scale % 17; };
var result = 0;
for (var i = 0; i < 20000; i++) {
    var c = counters[i % 10];
    c.add(weigh(i));
    if (i % 1000 == 0) {
        result += String(c.total).length;
    }
}
for (var m = 0; m < counters.length; m++) {
    result += counters[m].total;
}
