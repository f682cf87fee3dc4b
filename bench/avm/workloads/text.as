// Text: joins, lengths, a search and a slice.
var result = "";
var count = 0;
for (var i = 0; i < 5000; i++) {
    var piece = "item" + i;
    result += piece.substr(0, 3) + ",";
    count += piece.length + result.indexOf("m", result.length - 8);
}
result = result.length + count;
