// KVRenderGlobalFonts: the shared device-font dictionary, read from memory or the resources.
#include "script/textfield/KVRenderGlobalFonts.h"

#include <vector>

#include "core/undo/KVRef.h"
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

void Adopt(GlobalFonts& globals, KVRef<KVRenderDictionary> dictionary)
{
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

void KVRenderGlobalFonts::Release()
{
    GlobalFonts& globals = Globals();
    Adopt(globals, nullptr);
    globals.triedBuiltIn = false;
}
