// Builds the device-font dictionary from the installed DejaVu faces and writes it as a movie.
#include "tools/fontmovie/DeviceFontMovie.h"

#include "core/fonts/KVFont.h"
#include "platform/fonts/FontEnumeration.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/text/KVSystemFontDef.h"
#include "tools/fontmovie/DeviceFontExtraGlyphs.h"
#include "tools/support/MovieBytes.h"
#include "tools/support/ModelObjects.h"

namespace kvtools {
namespace {

constexpr uint32_t kFrameRate = 12 * 256; // 8.8 fixed point
constexpr uint32_t kBackground = 0xFFFFFFFF;


std::string Utf8(const char16_t* text)
{
    return KVString(text).ToUtf8();
}

// The installed face of that full name within its family; false when it is not installed.
bool FindFace(const DeviceFontFace& wanted, KVFont& font)
{
    for (const kvp::FontFaceRecord& record : kvp::EnumerateFontFaces(wanted.familyName, false)) {
        if (kvp::FaceText(record.face.fullName) == std::u16string_view(wanted.fullName)) {
            font = KVFont(record.face, record.metric);
            return true;
        }
    }
    return false;
}

// The face turned into a font of the device name, its body written and its glyphs dropped.
bool MakeFont(KVRenderFontDef& fontDef, const DeviceFontFace& wanted, std::string& error)
{
    KVFont font;
    if (!FindFace(wanted, font)) {
        error = "the font \"" + Utf8(wanted.fullName) + "\" is not installed";
        return false;
    }
    // The 8-bit range and a few extra glyphs: the whole face has thousands of glyphs the player's
    // device text never draws, and the movie is linked into every program.
    if (!CreateFromSystemFont(fontDef, font, false, true) || !AddExtraGlyphs(fontDef, font)) {
        error = "the font \"" + Utf8(wanted.fullName) + "\" cannot be outlined";
        return false;
    }
    if (fontDef.IsBold() != wanted.bold || fontDef.IsItalic() != wanted.italic) {
        error = "the font \"" + Utf8(wanted.fullName) + "\" does not have the style of " + Utf8(wanted.exportName);
        return false;
    }
    // The body's header carries the name, so it is set before the body is written.
    fontDef.SetFontName(wanted.deviceName);
    if (!fontDef.RebuildTagData()) {
        error = "the font body of \"" + Utf8(wanted.fullName) + "\" cannot be written";
        return false;
    }
    fontDef.ClearGlyphs();
    return true;
}

} // namespace

const std::vector<DeviceFontFace>& DeviceFontFaces()
{
    static const std::vector<DeviceFontFace> faces = {
        {u"_sans", false, false, u"DejaVu Sans", u"DejaVu Sans", u"_sans"},
        {u"_sans", true, false, u"DejaVu Sans", u"DejaVu Sans Bold", u"_sans Bold"},
        {u"_sans", false, true, u"DejaVu Sans", u"DejaVu Sans Oblique", u"_sans Italic"},
        {u"_sans", true, true, u"DejaVu Sans", u"DejaVu Sans Bold Oblique", u"_sans Bold Italic"},
        {u"_serif", false, false, u"DejaVu Serif", u"DejaVu Serif", u"_serif"},
        {u"_serif", true, false, u"DejaVu Serif", u"DejaVu Serif Bold", u"_serif Bold"},
        {u"_serif", false, true, u"DejaVu Serif", u"DejaVu Serif Italic", u"_serif Italic"},
        {u"_serif", true, true, u"DejaVu Serif", u"DejaVu Serif Bold Italic", u"_serif Bold Italic"},
        {u"_typewriter", false, false, u"DejaVu Sans Mono", u"DejaVu Sans Mono", u"_typewriter"},
        {u"_typewriter", true, false, u"DejaVu Sans Mono", u"DejaVu Sans Mono Bold", u"_typewriter Bold"},
        {u"_typewriter", false, true, u"DejaVu Sans Mono", u"DejaVu Sans Mono Oblique", u"_typewriter Italic"},
        {u"_typewriter", true, true, u"DejaVu Sans Mono", u"DejaVu Sans Mono Bold Oblique",
         u"_typewriter Bold Italic"},
    };
    return faces;
}

KVRef<KVRenderDictionary> BuildDeviceFontDictionary(std::string& error)
{
    KVRef<KVRenderDictionary> dictionary(Counted(new KVRenderDictionary()));
    auto* root = Counted(new KVRenderSpriteDef(KVRenderDictionary::kRootId, 1, dictionary.get()));
    dictionary->SetAt(KVRenderDictionary::kRootId, root);
    root->SetFrameRate(kFrameRate);
    // No frame places the fonts: the class-aware form writes the exported definitions at the
    // head of the first frame, where the plain one writes only what a tag uses.
    root->SetWriterOptions(KVRenderSpriteDef::kWriteClassAware);
    int32_t id = 0;
    for (const DeviceFontFace& face : DeviceFontFaces()) {
        ++id;
        auto* fontDef = Counted(new KVRenderFontDef());
        fontDef->SetCharacterId(id);
        dictionary->SetAt(id, fontDef);
        fontDef->SetDictionary(dictionary.get());
        if (!MakeFont(*fontDef, face, error))
            return nullptr;
        dictionary->SetName(face.exportName, id);
        fontDef->ModifyDefinitionFlags(0, KVRenderDefinition::kExportedFirstFrame);
    }
    return dictionary;
}

bool WriteDeviceFontMovie(std::vector<uint8_t>& out, std::string& error)
{
    MovieSettings settings;
    settings.background = kBackground;
    settings.frameRate = kFrameRate;
    return WriteMovieBytes(BuildDeviceFontDictionary, settings, out, error);
}

} // namespace kvtools
