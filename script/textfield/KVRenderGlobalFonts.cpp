// KVRenderGlobalFonts: the shared device-font dictionary, read from memory or the resources.
#include "script/textfield/KVRenderGlobalFonts.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <utility>
#include <vector>

#include "core/fonts/KVGlyphOutline.h"
#include "core/undo/KVRef.h"
#include "platform/fonts/FontFace.h"
#include "platform/fonts/FontFallback.h"
#include "platform/fonts/NativeOutline.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/text/KVSystemFontDef.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"

namespace {

constexpr char16_t kMovieType[] = u"_______";

// The one dictionary and whether the resources were tried; the fonts are read-only once loaded,
// so every player in the process shares them. Kept until exit (Release lets go earlier): text
// formats of live fields may still hold its fonts while static objects are destroyed.
struct GlobalFonts {
    KVRef<KVRenderDictionary> dictionary;
    // Every font of the dictionary, kept in use: a font parses its glyphs only while something
    // uses it, and the fonts found here draw text whose format holds no font of its own.
    std::vector<KVRenderFontDef*> fontsInUse;
    bool triedBuiltIn = false;
    // Glyphs of characters the fonts lack, by font and character; text is laid out on more than
    // one thread (each player its own), so the map has its lock.
    std::mutex fallbackLock;
    std::map<std::pair<const KVRenderFontDef*, uint32_t>, KVFallbackGlyph> fallbacks;
    std::vector<KVRef<KVRenderShapeDef>> fallbackShapes;
};

GlobalFonts& Globals()
{
    static GlobalFonts* globals = new GlobalFonts();
    return *globals;
}

KVRef<KVRenderDictionary> NewDictionary()
{
    auto* dictionary = new KVRenderDictionary();
    dictionary->EnableUndo();
    return KVRef<KVRenderDictionary>(dictionary);
}

void ForgetFallbacks(GlobalFonts& globals)
{
    std::lock_guard<std::mutex> lock(globals.fallbackLock);
    globals.fallbacks.clear();
    globals.fallbackShapes.clear();
}

void Adopt(GlobalFonts& globals, KVRef<KVRenderDictionary> dictionary)
{
    ForgetFallbacks(globals);
    for (KVRenderFontDef* font : globals.fontsInUse)
        font->DetachInstance();
    globals.fontsInUse.clear();
    globals.dictionary = std::move(dictionary);
    if (!globals.dictionary)
        return;
    globals.dictionary->ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        if (auto* font = dynamic_cast<KVRenderFontDef*>(definition)) {
            font->AttachInstance();
            globals.fontsInUse.push_back(font);
        }
    });
}

constexpr int32_t kEmUnits = 1024;

kvp::GenericFamily FamilyOf(const KVString& deviceName)
{
    if (deviceName.View() == u"_serif")
        return kvp::GenericFamily::kSerif;
    if (deviceName.View() == u"_typewriter")
        return kvp::GenericFamily::kMonospace;
    return kvp::GenericFamily::kSans;
}

// The character's outline from an installed face, scaled to the font's em.
bool OutlineFromFace(const kvp::FontFileEntry& file, uint32_t code, KVFallbackGlyph& glyph)
{
    std::unique_ptr<kvp::FontFace> face = kvp::FontFace::OpenFile(file.path, file.index);
    if (!face)
        return false;
    const uint32_t em = face->GetOutlineTextMetrics(false).emSquare;
    if (em == 0 || em > 65535)
        return false;
    std::vector<uint8_t> native;
    kvp::GlyphMetrics metrics;
    KVGlyphOutline outline;
    if (!face->GetGlyphOutline(code, native, metrics))
        return false;
    // A character without contours (a space of another script) still advances.
    if (!native.empty() && outline.LoadNative(native.data(), static_cast<uint32_t>(native.size())) != 1)
        return false;
    glyph.shape = ConvertGlyphOutline(outline, glyph.bounds, static_cast<int32_t>(em), true);
    glyph.advance = static_cast<int32_t>(int64_t{static_cast<uint16_t>(metrics.cellIncX)} * kEmUnits / em);
    return glyph.shape != nullptr;
}

// An outlined box as wide as a figure and as high as a capital: the sign of a character that no
// installed face can draw.
void MissingBox(KVFallbackGlyph& glyph)
{
    using P = kvp::OutlinePoint;
    constexpr int32_t left = 80, right = 560, bottom = 0, top = 740, stroke = 60;
    const std::vector<kvp::OutlineContour> contours = {
        {P{left, bottom}, P{left, top}, P{right, top}, P{right, bottom}},
        {P{left + stroke, bottom + stroke}, P{right - stroke, bottom + stroke}, P{right - stroke, top - stroke},
         P{left + stroke, top - stroke}},
    };
    const std::vector<uint8_t> native = kvp::BuildNativeOutline(contours);
    KVGlyphOutline outline;
    outline.LoadNative(native.data(), static_cast<uint32_t>(native.size()));
    glyph.shape = ConvertGlyphOutline(outline, glyph.bounds, kEmUnits, true);
    glyph.advance = 640;
    glyph.missing = true;
}

} // namespace

bool KVRenderGlobalFonts::Load(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0)
        return false;
    KVRef<KVRenderDictionary> dictionary = NewDictionary();
    KVRenderSWFFilter filter;
    if (!filter.LoadMemory(bytes, length, -1, nullptr, dictionary.get(), nullptr, false))
        return false;
    Adopt(Globals(), dictionary);
    return true;
}

bool KVRenderGlobalFonts::LoadBuiltIn()
{
    GlobalFonts& globals = Globals();
    if (globals.dictionary)
        return true;
    if (globals.triedBuiltIn)
        return false;
    globals.triedBuiltIn = true;
    KVRef<KVRenderDictionary> dictionary = NewDictionary();
    KVRenderSWFFilter filter;
    if (!filter.LoadResource(kFontMovieId, KVString(kMovieType), -1, nullptr, dictionary.get(), nullptr, false))
        return false;
    Adopt(globals, dictionary);
    return true;
}

KVRenderDictionary* KVRenderGlobalFonts::GetDictionary()
{
    return Globals().dictionary.get();
}

KVRenderFontDef* KVRenderGlobalFonts::FindFont(const KVString& name, bool bold, bool italic)
{
    LoadBuiltIn();
    KVRenderDictionary* dictionary = Globals().dictionary.get();
    return dictionary && !name.IsEmpty() ? dictionary->FindFont(name, bold, italic) : nullptr;
}

const KVFallbackGlyph* KVRenderGlobalFonts::FindFallbackGlyph(const KVRenderFontDef& font, uint32_t code)
{
    GlobalFonts& globals = Globals();
    const KVRenderFontDef* device = &font;
    if (std::find(globals.fontsInUse.begin(), globals.fontsInUse.end(), device) == globals.fontsInUse.end()) {
        // A copy of a device font (a movie's own reference to "_sans") stands for the device font;
        // any other font is the movie's own and shows only what it holds.
        const KVString& name = font.GetFontName();
        if (name.IsEmpty() || name.GetAt(0) != u'_' || !globals.dictionary)
            return nullptr;
        device = globals.dictionary->FindFont(name, font.IsBold(), font.IsItalic());
        if (!device || device->GetFontName().View() != name.View())
            return nullptr;
    }
    std::lock_guard<std::mutex> lock(globals.fallbackLock);
    const auto key = std::make_pair(device, code);
    if (auto known = globals.fallbacks.find(key); known != globals.fallbacks.end())
        return &known->second;
    KVFallbackGlyph glyph;
    const std::optional<kvp::FontFileEntry> file =
        kvp::FindFaceForCharacter(code, FamilyOf(device->GetFontName()), device->IsBold(), device->IsItalic());
    if (!file || !OutlineFromFace(*file, code, glyph))
        MissingBox(glyph);
    if (!glyph.shape)
        return nullptr;
    // The map keeps the glyph's one reference.
    globals.fallbackShapes.emplace_back(glyph.shape);
    return &globals.fallbacks.emplace(key, glyph).first->second;
}

void KVRenderGlobalFonts::Release()
{
    GlobalFonts& globals = Globals();
    Adopt(globals, nullptr);
    globals.triedBuiltIn = false;
}
