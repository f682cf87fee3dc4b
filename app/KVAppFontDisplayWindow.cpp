// The font sample sheet, made of a font, two texts and a sprite in the window's own movie.
#include "app/KVAppFontDisplayWindow.h"

#include "core/fonts/KVFont.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "core/util/KVTime.h"
#include "player/core/KVRenderer.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderTextDef.h"
#include "swf/text/KVSystemFontDef.h"

namespace {

// The stage in twips: room for the sheet's lowest line, 4:3 like the window.
constexpr int32_t kStageWidth = 12800;
constexpr int32_t kStageHeight = 9600;
constexpr uint32_t kInk = 0x000000FF;
constexpr int32_t kValueColumn = 1500;

struct SizeLine {
    int32_t y;
    int32_t height;
    const char16_t* label;
};
// 12 to 72 points, in twips.
constexpr SizeLine kSizes[] = {{4300, 240, u"12"}, {4800, 360, u"18"}, {5400, 480, u"24"},
                               {6200, 720, u"36"}, {7200, 960, u"48"}, {8600, 1440, u"72"}};
// Anchor mode of the size lines: the baseline at the y given.
constexpr int32_t kSizeAnchor = 3;

KVRenderFontDef* FontFromFace(const KVFont& face)
{
    auto* font = new KVRenderFontDef();
    font->EnableUndo();
    // The 8-bit range is all the sheet shows; the body makes the font ready to be written.
    if (!CreateFromSystemFont(*font, face, true, true)) {
        KVRef<KVRenderFontDef> drop(font);
        return nullptr;
    }
    return font;
}

} // namespace

KVAppFontDisplayWindow::KVAppFontDisplayWindow(QWidget* parent) : KVAppMovieWindow(parent)
{
    KVRenderer& player = GetPlayer();
    player.SetFrameRect(KVRect(0, 0, kStageWidth, kStageHeight));
    player.SetBackgroundColor(kBackground, true);
    SetViewSize(QSize(kStageWidth / 20, kStageHeight / 20));
    CreateLabelFont();
}

KVAppFontDisplayWindow::~KVAppFontDisplayWindow()
{
    Stop();
    RemoveSheet();
    // A fresh movie drops every clip that showed the sheet before its definitions go.
    GetPlayer().CreateEmptyMovie();
    m_retired.clear();
}

KVRenderDictionary* KVAppFontDisplayWindow::Dictionary()
{
    return GetPlayer().GetMovie(0);
}

void KVAppFontDisplayWindow::Add(KVRenderDefinition* definition, const char16_t* name)
{
    KVRenderDictionary* dictionary = Dictionary();
    const int32_t id = dictionary->GetMaxId() + 1;
    definition->SetCharacterId(id);
    definition->SetDictionary(dictionary);
    dictionary->SetAt(id, definition);
    if (name)
        dictionary->SetName(KVString(name), id);
}

void KVAppFontDisplayWindow::CreateLabelFont()
{
    if (!Dictionary())
        return;
    // The labels' face; DejaVu Sans stands in where Arial is not installed.
    KVFontFamily* family = FindFontFamily(KVString(u"Arial"));
    if (!family || !family->GetFace(KVFontFamily::kRegular))
        family = FindFontFamily(KVString(u"DejaVu Sans"));
    const KVFont* face = family ? family->GetFace(KVFontFamily::kRegular) : nullptr;
    KVRenderFontDef* font = face ? FontFromFace(*face) : nullptr;
    if (!font)
        return;
    m_labelFont = KVRef<KVRenderFontDef>(font);
    Add(font, nullptr);
}

void KVAppFontDisplayWindow::RemoveSheet()
{
    KVRenderActionMovieClip* root = GetPlayer().GetLevelClip(0);
    if (m_sampleClip && root)
        root->RemoveChild(m_sampleClip);
    m_sampleClip = nullptr;
    if (KVRenderDictionary* dictionary = Dictionary())
        for (const char16_t* name : {kSpriteName, kSampleTextName, kFontName, kDescriptionName}) {
            int32_t id = 0;
            if (dictionary->LookupNameId(KVString(name), id)) {
                dictionary->RemoveName(KVString(name));
                dictionary->RemoveAt(id);
            }
        }
    // The clips that showed the old sheet are gone after a tick; until then its definitions stay.
    m_retired = std::move(m_sheet);
    m_sheet.clear();
}

void KVAppFontDisplayWindow::SetFont(const KVFont* face)
{
    KVRenderActionMovieClip* root = GetPlayer().GetLevelClip(0);
    if (!face || !root || !Dictionary())
        return;
    RemoveSheet();
    m_sampleFont = KVRef<KVRenderFontDef>();
    KVRenderFontDef* sample = FontFromFace(*face);
    if (!sample)
        return;
    m_sampleFont = KVRef<KVRenderFontDef>(sample);
    Add(sample, kFontName);
    m_sheet.emplace_back(sample);

    auto* description = new KVRenderTextDef();
    description->EnableUndo();
    Add(description, kDescriptionName);
    m_sheet.emplace_back(description);
    description->SetColor(kInk);
    if (m_labelFont) {
        description->SetFont(m_labelFont.get());
        description->SetHeight(800);
        description->AddText(100, 0, sample->GetFontName());
        // Copyright, version and trademark, one line each 400 twips apart, the values in a
        // column of their own; a value's own line breaks become spaces.
        description->SetHeight(240);
        const std::pair<const char16_t*, const KVString*> lines[] = {{u"Copyright:", &sample->m_copyright},
                                                                      {u"Version:", &sample->m_version},
                                                                      {u"Trademark:", &sample->m_trademark}};
        int32_t y = 1000;
        for (const auto& [label, value] : lines) {
            description->AddText(100, y, KVString(label));
            KVString text = *value;
            text.Replace(u"\r\n", u" ");
            text.Replace(u"\n", u" ");
            text.Replace(u"\r", u" ");
            description->AddText(kValueColumn, y, text);
            y += 400;
        }
        description->SetAnchor(kSizeAnchor);
        for (const SizeLine& size : kSizes)
            description->AddText(100, size.y, KVString(size.label));
    }

    auto* text = new KVRenderTextDef();
    text->EnableUndo();
    Add(text, kSampleTextName);
    m_sheet.emplace_back(text);
    text->SetColor(kInk);
    text->SetFont(sample);
    text->SetHeight(400);
    text->AddText(100, 2100, KVString(u"abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ\n1234567890.:,;(:*#?')"));
    text->SetAnchor(kSizeAnchor);
    for (const SizeLine& size : kSizes) {
        text->SetHeight(size.height);
        text->AddText(600, size.y, KVString(u"The quick brown fox jumps over the lazy dog. 1234567890"));
    }

    auto* sprite = new KVRenderSpriteDef(0, 1, Dictionary());
    sprite->EnableUndo();
    Add(sprite, kSpriteName);
    m_sheet.emplace_back(sprite);
    int32_t depth = 1;
    for (KVRenderDefinition* placed : {static_cast<KVRenderDefinition*>(description), static_cast<KVRenderDefinition*>(text)}) {
        auto* place = new KVRenderPlaceObject(placed->GetCharacterId(), depth++, KVRenderMatrix(0x10000, 0, 0, 0x10000, 0, 0));
        place->EnableUndo();
        sprite->GetFrame(0)->AddTag(place);
    }
    m_sampleClip = KVRenderActionMovieClip::CallAttachMovie(*root, KVString(kSpriteName), KVString(kInstanceName), 1,
                                                            nullptr);
    GetPlayer().InvalidateAll();
    Step();
    update();
}
