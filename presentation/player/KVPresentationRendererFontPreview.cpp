// The font preview: a sprite of two static texts, the font's description in a plain device font
// and its alphabet and sample lines in the previewed font, built in the font's dictionary.
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderGlobalFonts.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderTextDef.h"

namespace {

const int32_t kSampleYs[] = {4300, 4800, 5400, 6200, 7200, 8600};
const int32_t kSampleHeights[] = {240, 360, 480, 720, 960, 1440};
const char16_t* const kSizeLabels[] = {u"12", u"18", u"24", u"36", u"48", u"72"};
constexpr int32_t kAnchorLabels = 3;

// Stored under the dictionary's first free id, counted, and named.
template <class T>
T* Store(KVRenderDictionary& dictionary, T* definition, const char16_t* name)
{
    const int32_t id = dictionary.FindFreeId();
    if (id < 0) {
        delete definition;
        return nullptr;
    }
    definition->SetCharacterId(id);
    definition->SetDictionary(&dictionary);
    definition->EnableUndo();
    dictionary.SetAt(id, definition);
    dictionary.SetName(KVString(name), id);
    return definition;
}

// Stored first: the layout finds its fonts through the text's dictionary.
KVRenderTextDef* NewText(KVRenderDictionary& dictionary, const char16_t* name, uint32_t colour)
{
    KVRenderTextDef* text = Store(dictionary, new KVRenderTextDef(), name);
    if (text)
        text->SetColor(colour);
    return text;
}

} // namespace

KVRenderActionMovieClip* KVPresentationRenderer::ShowFontPreview(KVRenderDefinition* definition)
{
    KVRenderActionMovieClip* stage = GetPresentationClip();
    auto* font = dynamic_cast<KVRenderFontDef*>(definition);
    KVRenderDictionary* dictionary = font ? font->GetDictionary() : nullptr;
    if (!stage || !dictionary)
        return nullptr;
    // Built again on every call, so previews do not pile up characters.
    for (const char16_t* name : {u"FontDisplayMC", u"FontTextDefinition", u"FontDefinition", u"FontDescription"}) {
        int32_t id = 0;
        if (dictionary->LookupNameId(KVString(name), id)) {
            dictionary->RemoveName(KVString(name));
            if (id != font->GetCharacterId())
                dictionary->RemoveAt(id);
        }
    }
    auto* description = dynamic_cast<KVRenderFontDef*>(dictionary->LookupName(KVString(u"DescriptionFont")));
    if (!description) {
        if (KVRenderFontDef* sans = KVRenderGlobalFonts::FindFont(KVString(u"_sans"), false, false))
            description = Store(*dictionary, static_cast<KVRenderFontDef*>(sans->Clone()), u"DescriptionFont");
    }

    font->AttachInstance();
    // The player's background with its colour inverted, its alpha kept.
    const uint32_t background = GetBackgroundColor();
    const uint32_t colour = (~background & 0xFFFFFF00u) | (background & 0xFFu);

    KVRenderTextDef* about = NewText(*dictionary, u"FontDescription", colour);
    if (about && description) {
        about->SetFont(description);
        about->SetTabWidth(400);
        about->SetHeight(800);
        about->AddText(100, 0, font->GetFontName());
        KVString details;
        details.Format(u"Copyright:\t\t%s\nVersion:\t\t%s\nTrademark:\t%s", font->m_copyright.GetString(),
                       font->m_version.GetString(), font->m_trademark.GetString());
        about->SetHeight(240);
        about->AddText(100, 1000, details);
        about->SetAnchor(kAnchorLabels);
        for (int i = 0; i < 6; ++i)
            about->AddText(100, kSampleYs[i], KVString(kSizeLabels[i]));
    }

    KVRenderTextDef* sample = NewText(*dictionary, u"FontTextDefinition", colour);
    if (sample) {
        sample->SetFont(font);
        sample->SetHeight(400);
        sample->AddText(100, 2100,
                        KVString(u"abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ\n1234567890.:,;(:*#?')"));
        sample->SetAnchor(kAnchorLabels);
        for (int i = 0; i < 6; ++i) {
            sample->SetHeight(kSampleHeights[i]);
            sample->AddText(600, kSampleYs[i], KVString(u"The quick brown fox jumps over the lazy dog. 1234567890"));
        }
    }

    KVRenderSpriteDef* sheet = nullptr;
    if (about && sample) {
        const int32_t id = dictionary->FindFreeId();
        if (id >= 0) {
            sheet = new KVRenderSpriteDef(id, 1, dictionary);
            sheet->EnableUndo();
            dictionary->SetAt(id, sheet);
            dictionary->SetName(KVString(u"FontDisplayMC"), id);
            int32_t depth = 1;
            for (KVRenderTextDef* text : {about, sample}) {
                auto* place = new KVRenderPlaceObject(text->GetCharacterId(), depth++,
                                                      KVRenderMatrix(0x10000, 0, 0, 0x10000, 0, 0));
                place->EnableUndo();
                place->UpdateUnnamedFlag();
                sheet->GetFrame(0)->AddTag(place);
            }
        }
    }
    KVRenderActionMovieClip* clip =
        sheet ? AttachMovieTo(stage, KVString(u"FontDisplayMC"), KVString(u"mFontDisplayMC"), 1) : nullptr;
    font->DetachInstance();
    return clip;
}
