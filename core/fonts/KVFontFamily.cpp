// KVFontFamily: face slots, style fallbacks and the stored form.
#include "core/fonts/KVFontFamily.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVFontFamily, KVNamedObject, 2002, 0x80000001)

void KVFontFamily::SetFace(Slot slot, const KVFont& font)
{
    if (!m_faces[slot])
        m_faces[slot] = std::make_unique<KVFont>(font);
    else if (m_faces[slot].get() != &font)
        *m_faces[slot] = font;
}

KVFont* KVFontFamily::First(std::initializer_list<Slot> slots) const
{
    for (Slot slot : slots) {
        if (m_faces[slot])
            return m_faces[slot].get();
    }
    return nullptr;
}

KVFont* KVFontFamily::GetBoldFont(bool italic) const
{
    return italic ? First({kBoldItalic, kBold, kRegular}) : First({kBold, kRegular});
}

KVFont* KVFontFamily::GetNonBoldFont(bool italic) const
{
    return italic ? First({kItalic, kRegular}) : First({kRegular});
}

KVFont* KVFontFamily::GetItalicFont(bool bold) const
{
    return bold ? First({kBoldItalic, kItalic, kRegular}) : First({kItalic, kRegular});
}

KVFont* KVFontFamily::GetNonItalicFont(bool bold) const
{
    return bold ? First({kBold, kRegular}) : First({kRegular});
}

bool KVFontFamily::HasFaceNamed(const KVString& name) const
{
    for (const auto& face : m_faces) {
        if (face && face->GetName() == name)
            return true;
    }
    return false;
}

void KVFontFamily::Serialize(KVArchive& ar)
{
    SerializeVersion(ar, kVersion);
    KVNamedObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDWord(0);
        for (const auto& face : m_faces)
            ar.WriteObject(face.get());
        return;
    }
    m_reserved = ar.ReadDWord();
    for (auto& face : m_faces)
        face.reset();
    for (auto& face : m_faces) {
        std::unique_ptr<KVObject> object(ar.ReadObject());
        // An object of another class in a face slot is dropped: the slot stays empty.
        if (auto* font = dynamic_cast<KVFont*>(object.get())) {
            object.release();
            face.reset(font);
        }
    }
}
