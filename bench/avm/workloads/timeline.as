// The same arithmetic on the timeline's own variables.
var result = 0;
for (var i = 0; i < 50000; i++) {
    result = (result + i * 3 - (i >> 1) + i / 7) % 1000003;
}
