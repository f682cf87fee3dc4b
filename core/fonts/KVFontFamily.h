// A font family with up to four faces (bold, bold italic, italic, regular) and the style
// fallbacks the text tools use.
#pragma once

#include <initializer_list>
#include <memory>

#include "core/fonts/KVFont.h"

class KVFontFamily : public KVNamedObject {
    KV_DECLARE_SERIAL(KVFontFamily)
public:
    // Face slots in their stored order.
    enum Slot { kBold = 0, kBoldItalic = 1, kItalic = 2, kRegular = 3, kSlotCount = 4 };

    KVFontFamily() = default;
    KVFontFamily(const KVFontFamily&) = delete;
    KVFontFamily& operator=(const KVFontFamily&) = delete;

    // Version, the named part, the reserved word, then the four slots as objects (an empty slot
    // as the null tag). Loading deletes the present faces first.
    void Serialize(KVArchive& ar) override;

    // Each creates the slot's face when empty and copies the font into it.
    void SetBoldFace(const KVFont& font) { SetFace(kBold, font); }
    void SetBoldItalicFace(const KVFont& font) { SetFace(kBoldItalic, font); }
    void SetItalicFace(const KVFont& font) { SetFace(kItalic, font); }
    void SetRegularFace(const KVFont& font) { SetFace(kRegular, font); }
    void SetFace(Slot slot, const KVFont& font);
    KVFont* GetFace(Slot slot) const { return m_faces[slot].get(); }

    // With italic: bold italic, else bold, else regular; without: bold, else regular.
    KVFont* GetBoldFont(bool italic) const;
    // With italic: italic, else regular; without: regular.
    KVFont* GetNonBoldFont(bool italic) const;
    // With bold: bold italic, else italic, else regular; without: italic, else regular.
    KVFont* GetItalicFont(bool bold) const;
    // With bold: bold, else regular; without: regular.
    KVFont* GetNonItalicFont(bool bold) const;
    // Whether a present face's name equals the text (slots in stored order).
    bool HasFaceNamed(const KVString& name) const;

private:
    KVFont* First(std::initializer_list<Slot> slots) const;

    uint32_t m_reserved = 0;
    std::unique_ptr<KVFont> m_faces[kSlotCount];
};
