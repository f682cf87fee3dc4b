// KVRenderDictionary: finding a font by name and style, and registering fonts under their names.
#include <vector>

#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"

namespace {

// Fonts with layout take part in the scored search.
KVRenderFontDef* LayoutFont(KVRenderDefinition* definition)
{
    auto* font = dynamic_cast<KVRenderFontDef*>(definition);
    return font && font->HasLayout() ? font : nullptr;
}

struct FontSearch {
    bool bold;
    bool italic;
    int bestScore = 0;
    KVRenderFontDef* best = nullptr;

    // Full marks for the style when both flags match; with partMarks, 25 for one of the two.
    void Consider(KVRenderFontDef* font, bool exactName, bool partMarks)
    {
        bool boldMatches = font->IsBold() == bold;
        bool italicMatches = font->IsItalic() == italic;
        int score = exactName ? 50 : 0;
        if (boldMatches && italicMatches) {
            score += 50;
        } else if (partMarks && (boldMatches || italicMatches)) {
            score += 25;
        } else {
            if (!best)
                best = font;
            return;
        }
        if (score > bestScore) {
            best = font;
            bestScore = score;
        }
    }
};

} // namespace

KVRenderFontDef* KVRenderDictionary::FindFont(const KVString& name, bool bold, bool italic) const
{
    FontSearch search{bold, italic};
    if (auto* named = dynamic_cast<KVRenderFontDef*>(LookupName(name))) {
        if (named->IsBold() == bold && named->IsItalic() == italic)
            return named;
        search.bestScore = 50;
    }
    if (search.bestScore < 100) {
        ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
            KVRenderFontDef* font = LayoutFont(definition);
            if (font && font->GetFontName().Find(name) >= 0)
                search.Consider(font, font->GetFontName() == name, true);
        });
        if (search.best)
            return search.best;
    }
    if (search.bestScore < 100) {
        ForEachName([&](const KVString& registered, int32_t id) {
            KVRenderFontDef* font = LayoutFont(Lookup(id));
            if (font && registered.Find(name) >= 0)
                search.Consider(font, registered == name, false);
        });
        if (search.best)
            return search.best;
    }
    ForEachName([&](const KVString&, int32_t id) {
        KVRenderFontDef* font = LayoutFont(Lookup(id));
        if (font && font->GetFontName().Find(name) >= 0)
            search.Consider(font, font->GetFontName() == name, false);
    });
    return search.best;
}

void KVRenderDictionary::RegisterFontNames()
{
    ClearMarks(false);
    ForEachName([this](const KVString&, int32_t id) {
        if (auto* font = dynamic_cast<KVRenderFontDef*>(Lookup(id)))
            font->SetMark(true);
    });
    std::vector<KVRenderFontDef*> unnamed;
    ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        auto* font = dynamic_cast<KVRenderFontDef*>(definition);
        if (font && !font->IsMarked())
            unnamed.push_back(font);
    });
    for (KVRenderFontDef* font : unnamed) {
        if (font->GetFontName().IsEmpty()) {
            // Attaching makes a lazily read font parse its name.
            font->AttachInstance();
            font->DetachInstance();
            if (font->GetFontName().IsEmpty())
                continue;
        }
        int32_t existing = -1;
        if (!LookupNameId(font->GetFontName(), existing)) {
            SetName(font->GetFontName(), font->GetCharacterId());
            font->SetMark(true);
        }
    }
    ClearMarks(false);
}
