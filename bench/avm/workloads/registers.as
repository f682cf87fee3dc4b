// Arithmetic on a function's local variables (registers in version 7 and later).
function run() {
    var r = 0;
    for (var i = 0; i < 100000; i++) {
        r = (r + i * 3 - (i >> 1) + i / 7) % 1000003;
    }
    return r;
}
var result = run();
