// The TextFormat object: eighteen format properties as script values and the words the text
// layout reads from them (alignment code, colour word, tab stops in twips, font definition).
#pragma once

#include <cstdint>
#include <vector>

#include "script/value/KVRenderActionObject.h"

class KVArchive;
struct KVActionValueWalk;
class KVRenderActionArray;
class KVRenderDictionary;
class KVRenderFontDef;

class KVRenderActionTextFormat : public KVRenderActionObject {
public:
    // The eighteen format properties, in the order the class installs them.
    enum Property : int {
        kAlign, kBlockIndent, kBold, kBullet, kColor, kFont, kIndent, kItalic, kKerning, kLeading,
        kLeftMargin, kLetterSpacing, kRightMargin, kSize, kTabStops, kTarget, kUnderline, kUrl,
        kPropertyCount
    };
    // How the text of this format flows; not part of the stored or merged format.
    enum class Display : uint8_t { kBlock, kInline, kNone };

    KVRenderActionTextFormat();
    KVRenderActionTextFormat(const KVRenderActionTextFormat& other);
    KVRenderActionTextFormat& operator=(const KVRenderActionTextFormat& other);
    ~KVRenderActionTextFormat() override;

    // Frees the tab-stop cache, lets go of the font definition and zeroes the mark; values stay.
    void Clear() override;

    // Takes every defined value of the other (the text field's format changes).
    void Merge(const KVRenderActionTextFormat& other);
    // Every value that differs from the other's becomes null.
    void Intersect(const KVRenderActionTextFormat& other);
    bool IsEqual(const KVRenderActionTextFormat& other) const;
    // The names the text field uses.
    void ApplyDefined(const KVRenderActionTextFormat& other) { Merge(other); }
    void KeepCommon(const KVRenderActionTextFormat& other) { Intersect(other); }

    void SetFontDef(KVRenderFontDef* definition);
    void DetachFontDef(bool clearName);
    KVRenderFontDef* GetFontDef() const { return m_fontDef; }
    void SetLeading(int32_t leading);
    // The same from a number that may be fractional or not finite (read from HTML).
    void SetLeadingValue(double leading);
    void SetLeadingFactor(double factor);
    void UpdateTabStops();
    // Keeps the font this format uses when a movie is published.
    void MarkUsedFont(KVRenderDictionary* dictionary, KVRenderDictionary* target);

    void Serialize(KVArchive& ar) override;
    // Serialize inside another value record.
    void SerializeAt(KVArchive& ar, KVActionValueWalk walk);

    // The property values; tabStops is undefined or a reference to an Array.
    const KVRenderActionObject& Get(Property property) const { return m_values[property]; }
    // Stores a value as a script write does, with the property's side effects.
    void Set(Property property, const KVRenderActionObject& value);
    // Stores a value without side effects.
    void SetRaw(Property property, const KVRenderActionObject& value) { m_values[property] = value; }
    // The elements of tabStops; empty when it is not set.
    std::vector<KVRenderActionObject> GetTabStopValues() const;
    // Replaces tabStops with a copy of the given values (primitives kept, other values as numbers).
    void SetTabStopValues(const std::vector<KVRenderActionObject>& values);

    uint32_t GetAlignCode() const { return m_alignCode; }
    uint32_t GetColorWord() const { return m_colorWord; }
    const std::vector<int32_t>& GetTabStopTwips() const { return m_tabStopTwips; }
    const KVRenderActionObject& GetLeadingFactor() const { return m_leadingFactor; }
    uint32_t GetMarkWord() const { return m_mark; }
    Display GetDisplay() const { return m_display; }
    void SetDisplay(Display display) { m_display = display; }
    void SetMarkWord(uint32_t mark) { m_mark = mark; }
    // Drops every value a document cannot keep (references to a player's objects), so that a copy
    // held outside any player never points into one.
    void MakeStandalone();

private:
    void SetTabStopsFrom(const KVRenderActionObject* array);
    KVRenderActionArray* GetTabStopArray() const;
    double SizeNumber() const;
    bool GetTabStopTwipsEqual(const KVRenderActionTextFormat& other) const;

    uint32_t m_alignCode = 0;
    std::vector<int32_t> m_tabStopTwips;
    uint32_t m_colorWord = 0x000000FF;
    KVRenderActionObject m_values[kPropertyCount];
    KVRenderFontDef* m_fontDef = nullptr;
    KVRenderActionObject m_leadingFactor;
    uint32_t m_mark = 0;
    Display m_display = Display::kBlock;
};
