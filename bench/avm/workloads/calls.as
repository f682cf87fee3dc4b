// Calls of a two-argument script function.
function add(a, b) {
    return a + b;
}
var result = 0;
for (var i = 0; i < 30000; i++) {
    result = add(result, i);
}
