// The HTML page of a published movie, with the run-content script that embeds the movie.
#include "document/publish/KVHTMLPage.h"

#include <cstdio>
#include <string_view>

#include "document/publish/KVWebPlayer.h"

namespace {

KVString ToKVString(std::u16string_view text)
{
    return KVString(text.data(), static_cast<int>(text.size()));
}

constexpr std::string_view kCodebase =
    "https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=8,0,0,0";
constexpr std::string_view kPluginsPage = "https://www.adobe.com/go/getflashplayer";
constexpr std::string_view kClassId = "clsid:d27cdb6e-ae6d-11cf-96b8-444553540000";

// The run-content script; its lines end with CR LF once written. Attribute values it writes into
// the document are escaped there, so a name never ends the element it is written into.
constexpr std::string_view kRunContentScript = R"js(// Flash Player Run Content Code Detection
// Detect Client Browser type
// Run-content code of tours published by Ostrand Walk.
var isIE  = (navigator.appVersion.indexOf("MSIE") != -1) ? true : false;
var isWin = (navigator.appVersion.toLowerCase().indexOf("win") != -1) ? true : false;
var isOpera = (navigator.userAgent.indexOf("Opera") != -1) ? true : false;

function ControlVersion()
{
	var version;
	var axo;
	try {
		axo = new ActiveXObject("ShockwaveFlash.ShockwaveFlash.7");
		version = axo.GetVariable("$version");
	} catch (e) {
	}
	if (!version) {
		try {
			axo = new ActiveXObject("ShockwaveFlash.ShockwaveFlash.6");
			version = "WIN 6,0,21,0";
			axo.AllowScriptAccess = "always";
			version = axo.GetVariable("$version");
		} catch (e) {
		}
	}
	if (!version) {
		try {
			axo = new ActiveXObject("ShockwaveFlash.ShockwaveFlash");
			version = axo.GetVariable("$version");
		} catch (e) {
		}
	}
	return version ? version : -1;
}

function KVGetSWFVer()
{
	var flashVer = -1;
	if (navigator.plugins != null && navigator.plugins.length > 0) {
		if (navigator.plugins["Shockwave Flash 2.0"] || navigator.plugins["Shockwave Flash"]) {
			var swVer2 = navigator.plugins["Shockwave Flash 2.0"] ? " 2.0" : "";
			var flashDescription = navigator.plugins["Shockwave Flash" + swVer2].description;
			var descArray = flashDescription.split(" ");
			var tempArrayMajor = descArray[2].split(".");
			var versionMajor = tempArrayMajor[0];
			var versionMinor = tempArrayMajor[1];
			var versionRevision = descArray[3] ? descArray[3] : descArray[4];
			if (versionRevision && versionRevision.charAt(0) == "d") {
				versionRevision = versionRevision.substring(1);
			} else if (versionRevision && versionRevision.charAt(0) == "r") {
				versionRevision = versionRevision.substring(1);
				if (versionRevision.indexOf("d") > 0)
					versionRevision = versionRevision.substring(0, versionRevision.indexOf("d"));
			}
			flashVer = versionMajor + "." + versionMinor + "." + versionRevision;
		}
	} else if (isIE && isWin && !isOpera) {
		flashVer = ControlVersion();
	}
	return flashVer;
}

function KVDetectFlashVersion(reqMajorVer, reqMinorVer, reqRevision)
{
	var versionStr = KVGetSWFVer();
	if (versionStr == -1)
		return false;
	var versionArray;
	if (isIE && isWin && !isOpera)
		versionArray = versionStr.split(" ")[1].split(",");
	else
		versionArray = versionStr.split(".");
	var versionMajor = parseInt(versionArray[0], 10);
	var versionMinor = parseInt(versionArray[1], 10);
	var versionRevision = parseInt(versionArray[2], 10);
	if (versionMajor != reqMajorVer)
		return versionMajor > reqMajorVer;
	if (versionMinor != reqMinorVer)
		return versionMinor > reqMinorVer;
	return versionRevision >= reqRevision;
}

function KVAddExtension(src, ext)
{
	var qIndex = src.indexOf("?");
	if (qIndex != -1)
		return src.substring(0, qIndex) + ext + src.substring(qIndex);
	return src + ext;
}

function KVGenerateObj(objAttrs, params, embedAttrs)
{
	var esc = function (value) {
		return String(value).replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/'/g, "&#39;")
			.replace(/</g, "&lt;").replace(/>/g, "&gt;");
	};
	var str = "";
	var i;
	if (isIE && isWin && !isOpera) {
		str += "<object ";
		for (i in objAttrs)
			str += i + "=\"" + esc(objAttrs[i]) + "\" ";
		str += ">";
		for (i in params)
			str += "<param name=\"" + esc(i) + "\" value=\"" + esc(params[i]) + "\" /> ";
		str += "</object>";
	} else {
		str += "<embed ";
		for (i in embedAttrs)
			str += i + "=\"" + esc(embedAttrs[i]) + "\" ";
		str += "> </embed>";
	}
	document.write(str);
}

function KVPlaysOnlyWhenServed()
{
	// The web player stands in as a plug-in of its own name; it cannot read a movie from a file.
	if (window.location.protocol != "file:")
		return false;
	var plugin = navigator.plugins ? navigator.plugins["Shockwave Flash"] : null;
	return !plugin || plugin.filename == "ruffle.js";
}

function KVShowServeHint(page, movie)
{
	var esc = function (value) {
		return String(value).replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/'/g, "&#39;")
			.replace(/</g, "&lt;").replace(/>/g, "&gt;");
	};
	var address = "http://localhost:8000/" + encodeURIComponent(page + ".html");
	document.write("<div id=\"kv-serve-hint\" style=\"font-family: sans-serif; max-width: 40em; margin: 3em auto; " +
		"padding: 1em 2em; background: #ffffff; color: #222222; border-radius: 6px;\">" +
		"<h2>This tour plays when its page comes from a web server</h2>" +
		"<p>Browsers do not let the player read the movie of a page opened from a file on this computer.</p>" +
		"<p>To watch it here, serve this folder: open a terminal in it, run <code>python3 -m http.server 8000</code> " +
		"and open <a href=\"" + esc(address) + "\">" + esc(address) + "</a>.</p>" +
		"<p>To share it, put the page &ldquo;" + esc(page) + ".html&rdquo;, the movie &ldquo;" + esc(movie) +
		"&rdquo; and the &ldquo;webplayer&rdquo; folder together on a web site.</p></div>");
}

function KVFLRunContent()
{
	var ret = KVGetArguments(arguments, ".swf", "movie", "clsid:d27cdb6e-ae6d-11cf-96b8-444553540000",
		"application/x-shockwave-flash");
	KVGenerateObj(ret.objAttrs, ret.params, ret.embedAttrs);
}

function KVSWRunContent()
{
	var ret = KVGetArguments(arguments, ".dcr", "src", "clsid:166B1BCA-3F9C-11CF-8075-444553540000", null);
	KVGenerateObj(ret.objAttrs, ret.params, ret.embedAttrs);
}

function KVGetArguments(args, ext, srcParamName, classid, mimeType)
{
	var ret = new Object();
	ret.embedAttrs = new Object();
	ret.params = new Object();
	ret.objAttrs = new Object();
	for (var i = 0; i + 1 < args.length; i = i + 2) {
		var currArg = args[i].toLowerCase();
		switch (currArg) {
		case "classid":
			break;
		case "pluginspage":
			ret.embedAttrs[args[i]] = args[i + 1];
			break;
		case "src":
		case "movie":
			args[i + 1] = KVAddExtension(args[i + 1], ext);
			ret.embedAttrs["src"] = args[i + 1];
			ret.params[srcParamName] = args[i + 1];
			break;
		case "codebase":
			ret.objAttrs[args[i]] = args[i + 1];
			break;
		case "width":
		case "height":
		case "align":
		case "vspace":
		case "hspace":
		case "class":
		case "title":
		case "accesskey":
		case "name":
		case "id":
		case "tabindex":
			ret.embedAttrs[args[i]] = ret.objAttrs[args[i]] = args[i + 1];
			break;
		default:
			ret.embedAttrs[args[i]] = ret.params[args[i]] = args[i + 1];
		}
	}
	ret.objAttrs["classid"] = classid;
	if (mimeType)
		ret.embedAttrs["type"] = mimeType;
	return ret;
}
)js";

std::string WithCRLF(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

size_t LastSeparator(const KVString& path)
{
    const std::u16string_view view = path.View();
    const size_t slash = view.rfind(u'/');
    return slash;
}

std::string HexEscape(unsigned char c, const char* format)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, c);
    return buffer;
}

} // namespace

KVHTMLPageNames GetHTMLPageNames(const KVString& swfPath)
{
    const std::u16string_view path = swfPath.View();
    const size_t slash = LastSeparator(swfPath);
    const size_t dot = path.rfind(u'.');
    std::u16string_view base = path;
    if (dot != std::u16string_view::npos && (slash == std::u16string_view::npos || dot > slash) &&
        path.substr(dot + 1) == u"swf")
        base = path.substr(0, dot);
    KVHTMLPageNames names;
    names.pagePath = ToKVString(std::u16string(base) + u".html");
    const size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    names.pageName = ToKVString(base.substr(std::min(nameStart, base.size())));
    names.movieFileName = ToKVString(path.substr(nameStart));
    return names;
}

KVString FormatHTMLColour(uint32_t colour)
{
    KVString text;
    text.Format(u"#%02.2x%02.2x%02.2x", (colour >> 24) & 0xFF, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF);
    return text;
}

std::string EscapeHTML(const std::string& text, bool inAttribute)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += inAttribute ? "&quot;" : "\""; break;
        case '\'': out += inAttribute ? "&#39;" : "'"; break;
        default: out += c;
        }
    }
    return out;
}

std::string EscapeScriptString(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // U+2028 and U+2029 end a line inside a script string.
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
            continue;
        }
        // Quotes and backslashes end or bend the string; '<', '>' and '&' could end the script
        // element or start markup around it.
        if (c == '\\' || c == '\'' || c == '"' || c == '<' || c == '>' || c == '&' || c < 0x20 || c == 0x7F)
            out += HexEscape(c, "\\x%02X");
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string EscapeURLPath(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '%' || c == '#' || c == '?' || c <= 0x20 || c == 0x7F)
            out += HexEscape(c, "%%%02X");
        else
            out += ch;
    }
    return out;
}

std::string BuildHTMLPage(const KVString& pageName, const KVString& movieFileName, const KVString& colourText)
{
    const std::string page = pageName.ToUtf8();
    const std::string movie = movieFileName.ToUtf8();
    const std::string colour = colourText.ToUtf8();
    const std::string tabs = "\t\t\t";
    const std::string crlf = "\r\n";
    auto pair = [&](std::string_view name, const std::string& value, bool last) {
        return tabs + "'" + std::string(name) + "', '" + value + "'" + (last ? "" : ",") + crlf;
    };
    const std::string scriptPage = EscapeScriptString(page);
    const std::string scriptMovieRef = EscapeScriptString(EscapeURLPath(page));
    const std::string attributePage = EscapeHTML(page, true);
    const std::string attributeMovie = EscapeHTML(EscapeURLPath(movie), true);
    const std::string attributeColour = EscapeHTML(colour, true);
    const std::string scriptColour = EscapeScriptString(colour);

    std::string out;
    out += "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">" + crlf;
    out += "<head>" + crlf;
    out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />" + crlf;
    out += "<title>" + EscapeHTML(page, false) + "</title>" + crlf;
    // The open web player beside the page takes the embedded movie over where no plug-in plays
    // it; where its files are missing the page stays as it is.
    // It starts the tour at once, muted with its unmute control where the browser holds sound back
    // until a click, and draws device text with the program's own faces, bold and italic included.
    const std::string fonts = "./" + std::string(kWebPlayerFolderName) + "/" + std::string(kWebPlayerFontsName);
    out += "<script type=\"text/javascript\">" + crlf;
    out += "window.RufflePlayer = window.RufflePlayer || {};" + crlf;
    out += "(function (config) {" + crlf;
    out += "\tconfig.autoplay = \"on\";" + crlf;
    out += "\tconfig.unmuteOverlay = \"visible\";" + crlf;
    out += "\tconfig.splashScreen = false;" + crlf;
    out += "\tconfig.fontSources = [\"" + fonts + "\"];" + crlf;
    out += "\tconfig.defaultFonts = {sans: [\"_sans\"], serif: [\"_serif\"], typewriter: [\"_typewriter\"]};" + crlf;
    out += "})(window.RufflePlayer.config = window.RufflePlayer.config || {});" + crlf;
    out += "</script>" + crlf;
    out += "<script type=\"text/javascript\" src=\"./" + std::string(kWebPlayerFolderName) + "/" +
           std::string(kWebPlayerScriptName) + "\"></script>" + crlf;
    out += "</head>" + crlf;
    out += "<body bgcolor=\"" + attributeColour + "\">" + crlf;
    out += "<!--url's used in the movie-->" + crlf;
    out += "<!--text used in the movie-->" + crlf;
    out += "<!-- saved from url=(0013)about:internet -->" + crlf;
    out += "<script language=\"javascript\">" + crlf;
    out += crlf;
    out += WithCRLF(kRunContentScript) + crlf;
    // Opened from a file, no web player can read the movie: the page says how to watch it.
    out += "if (KVPlaysOnlyWhenServed())" + crlf;
    out += tabs + "KVShowServeHint('" + scriptPage + "', '" + EscapeScriptString(movie) + "');" + crlf;
    out += "else" + crlf;
    out += "KVFLRunContent(" + crlf;
    out += pair("codebase", std::string(kCodebase), false);
    out += pair("width", "100%", false);
    out += pair("height", "100%", false);
    out += pair("src", "./" + scriptMovieRef, false);
    out += pair("base", "./", false);
    out += pair("quality", "best", false);
    out += pair("pluginspage", std::string(kPluginsPage), false);
    out += pair("align", "middle", false);
    out += pair("play", "true", false);
    out += pair("loop", "true", false);
    out += pair("scale", "showall", false);
    out += pair("wmode", "window", false);
    out += pair("devicefont", "false", false);
    out += pair("id", scriptPage, false);
    out += pair("bgcolor", scriptColour, false);
    out += pair("name", scriptPage, false);
    out += pair("menu", "true", false);
    out += pair("allowFullScreen", "true", false);
    out += pair("allowScriptAccess", "sameDomain", false);
    out += pair("movie", scriptMovieRef, false);
    out += pair("salign", "", true);
    out += tabs + "); //end AC code" + crlf;
    out += "</script>" + crlf;
    out += "<noscript>" + crlf;
    out += "\t<object classid=\"" + std::string(kClassId) + "\" codebase=\"" + std::string(kCodebase) +
           "\" width=\"100%\" height=\"100%\" id=\"" + attributePage + "\" align=\"middle\">" + crlf;
    auto param = [&](std::string_view name, const std::string& value) {
        return "\t<param name=\"" + std::string(name) + "\" value=\"" + value + "\" />" + crlf;
    };
    out += param("allowScriptAccess", "sameDomain");
    out += param("allowFullScreen", "true");
    out += param("movie", "./" + attributeMovie);
    out += param("base", "./");
    out += param("play", "true");
    out += param("quality", "best");
    out += param("scale", "showall");
    out += param("bgcolor", attributeColour);
    out += "\t<embed src=\"./" + attributeMovie + "\" base=\"./\" play=\"true\" quality=\"best\" scale=\"showall\" bgcolor=\"" +
           attributeColour + "\" width=\"100%\" height=\"100%\" name=\"" + attributePage +
           "\" align=\"middle\" allowScriptAccess=\"sameDomain\" allowFullScreen=\"true\" "
           "type=\"application/x-shockwave-flash\" pluginspage=\"" + std::string(kPluginsPage) + "\" />" + crlf;
    out += "\t</object>" + crlf;
    out += "</noscript>" + crlf;
    out += "</body>" + crlf;
    out += "</html>\n\r";
    // The writer's own line feed after the template.
    out += "\n";
    return out;
}
