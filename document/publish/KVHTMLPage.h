// The HTML page written beside a published movie: its file name, its colour text and its text.
#pragma once

#include <cstdint>
#include <string>

#include "core/string/KVString.h"

struct KVHTMLPageNames {
    KVString pagePath;       // where the page goes
    KVString pageName;       // the page's title, id and name: the movie name without ".swf"
    KVString movieFileName;  // the movie file the page embeds
};

// The page of a movie path: a final ".swf" (exactly that case) gives way to ".html", any other
// name gets ".html" appended.
KVHTMLPageNames GetHTMLPageNames(const KVString& swfPath);

// "#rrggbb" of a colour word 0xRRGGBBAA; the alpha byte plays no part.
KVString FormatHTMLColour(uint32_t colour);

// The whole page as UTF-8 bytes, every name escaped for the place it lands in. Its head loads the
// web player from the folder beside it.
std::string BuildHTMLPage(const KVString& pageName, const KVString& movieFileName, const KVString& colour);

// Escapes for the page's contexts (UTF-8 in and out).
// Markup characters as entities; in an attribute value both quotes too.
std::string EscapeHTML(const std::string& text, bool inAttribute);
std::string EscapeScriptString(const std::string& text);
// Percent-escapes what would change a relative address: '%', '#', '?', blanks and controls.
std::string EscapeURLPath(const std::string& text);
