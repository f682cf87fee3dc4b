// The font sample sheet: the name, copyright, version and trademark of an installed face and its
// alphabet and sizes, built as SWF definitions in the window's own movie and played by it.
#pragma once

#include <vector>

#include "app/KVAppMovieWindow.h"
#include "core/undo/KVRef.h"

class KVFont;
class KVRenderActionDisplayObject;
class KVRenderDefinition;
class KVRenderDictionary;
class KVRenderFontDef;

class KVAppFontDisplayWindow : public KVAppMovieWindow {
public:
    // Names of the sheet's definitions in the movie's dictionary.
    static constexpr const char16_t* kSpriteName = u"FontDisplayMC";
    static constexpr const char16_t* kSampleTextName = u"FontTextDefinition";
    static constexpr const char16_t* kFontName = u"FontDefinition";
    static constexpr const char16_t* kDescriptionName = u"FontDescription";
    static constexpr const char16_t* kInstanceName = u"mFontDisplayMC";
    // The stage colour, 0xRRGGBBAA.
    static constexpr uint32_t kBackground = 0xC8CBD0FF;

    explicit KVAppFontDisplayWindow(QWidget* parent = nullptr);
    ~KVAppFontDisplayWindow() override;

    // Builds the sheet for the face, replacing the one shown; nothing without a face.
    void SetFont(const KVFont* face);
    // The font built for the face shown (null before the first); the window holds one reference.
    KVRenderFontDef* GetSampleFont() const { return m_sampleFont.get(); }
    KVRenderFontDef* GetLabelFont() const { return m_labelFont.get(); }
    KVRenderActionDisplayObject* GetSampleClip() const { return m_sampleClip; }

private:
    void CreateLabelFont();
    KVRenderDictionary* Dictionary();
    // Adds the definition under the next free id and the name (when given).
    void Add(KVRenderDefinition* definition, const char16_t* name);
    void RemoveSheet();

    KVRenderActionDisplayObject* m_sampleClip = nullptr;
    KVRef<KVRenderFontDef> m_labelFont;
    KVRef<KVRenderFontDef> m_sampleFont;
    // The sheet's definitions: kept until the player has let go of the clips that showed them.
    std::vector<KVRef<KVRenderDefinition>> m_sheet;
    std::vector<KVRef<KVRenderDefinition>> m_retired;
};
