// Builds the device-font dictionary from the installed DejaVu faces and writes it as a movie.
#include "tools/fontmovie/DeviceFontMovie.h"

#include <new>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/fonts/KVFont.h"
#include "core/object/KVException.h"
#include "platform/fonts/FontEnumeration.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/text/KVSystemFontDef.h"
#include "tools/fontmovie/DeviceFontExtraGlyphs.h"

namespace kvtools {
namespace {

constexpr uint32_t kFrameRate = 12 * 256; // 8.8 fixed point
constexpr uint32_t kBackground = 0xFFFFFFFF;

template <class T>
T* Counted(T* object)
{
    object->EnableUndo();
    return object;
}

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
    try {
        KVRef<KVRenderDictionary> dictionary = BuildDeviceFontDictionary(error);
        if (!dictionary)
            return false;
        KVMemoryFile file(0x40000);
        KVArchive ar(&file, KVArchive::modeSWF, false, 4096);
        KVRenderSWFFilter filter;
        filter.WriteDictionary(ar, dictionary.get(), kBackground, KVRect(0, 0, 0, 0), kFrameRate, true, false);
        ar.Close();
        out.assign(static_cast<size_t>(file.GetLength()), 0);
        file.Seek(0, KVFile::begin);
        out.resize(out.empty() ? 0 : file.Read(out.data(), out.size()));
    } catch (KVException* e) {
        KVCaughtException guard(e);
        error = dynamic_cast<KVMemoryException*>(e) ? "out of memory" : "the SWF writer could not write the movie";
        return false;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
    if (out.size() < 8 || out[0] != 'C' || out[1] != 'W' || out[2] != 'S') {
        error = "the SWF writer wrote no compressed movie (" + std::to_string(out.size()) + " bytes)";
        return false;
    }
    return true;
}

} // namespace kvtools
