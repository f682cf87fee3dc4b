// KVFont and the stored layout of its face record and text metrics.
#include "core/fonts/KVFont.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVFont, KVNamedObject, 2001, 0x80000001)

namespace {

// One field in either direction.
void Field(KVArchive& ar, int32_t& v)
{
    if (ar.IsStoring())
        ar.WriteDWord(static_cast<uint32_t>(v));
    else
        v = static_cast<int32_t>(ar.ReadDWord());
}

void Field(KVArchive& ar, uint32_t& v)
{
    if (ar.IsStoring())
        ar.WriteDWord(v);
    else
        v = ar.ReadDWord();
}

void Field(KVArchive& ar, uint8_t& v)
{
    if (ar.IsStoring())
        ar.WriteByte(v);
    else
        v = ar.ReadByte();
}

void Field(KVArchive& ar, char16_t& v)
{
    if (ar.IsStoring())
        ar.WriteWord(v);
    else
        v = ar.ReadWord();
}

template <int N>
void Field(KVArchive& ar, char16_t (&text)[N])
{
    for (char16_t& c : text)
        Field(ar, c);
    // A loaded name is always terminated.
    if (ar.IsLoading())
        text[N - 1] = 0;
}

void Padding(KVArchive& ar, int count)
{
    for (int i = 0; i < count; ++i) {
        if (ar.IsStoring())
            ar.WriteByte(0);
        else
            ar.ReadByte();
    }
}

} // namespace

void SerializeFaceRecord(KVArchive& ar, kvp::EnumLogFont& face)
{
    kvp::LogFont& lf = face.logFont;
    Field(ar, lf.height);
    Field(ar, lf.width);
    Field(ar, lf.escapement);
    Field(ar, lf.orientation);
    Field(ar, lf.weight);
    Field(ar, lf.italic);
    Field(ar, lf.underline);
    Field(ar, lf.strikeOut);
    Field(ar, lf.charSet);
    Field(ar, lf.outPrecision);
    Field(ar, lf.clipPrecision);
    Field(ar, lf.quality);
    Field(ar, lf.pitchAndFamily);
    Field(ar, lf.faceName);
    Field(ar, face.fullName);
    Field(ar, face.style);
}

void SerializeTextMetric(KVArchive& ar, kvp::NewTextMetric& tm)
{
    for (int32_t* v : {&tm.height, &tm.ascent, &tm.descent, &tm.internalLeading, &tm.externalLeading,
                       &tm.aveCharWidth, &tm.maxCharWidth, &tm.weight, &tm.overhang, &tm.digitizedAspectX,
                       &tm.digitizedAspectY})
        Field(ar, *v);
    for (char16_t* c : {&tm.firstChar, &tm.lastChar, &tm.defaultChar, &tm.breakChar})
        Field(ar, *c);
    for (uint8_t* b : {&tm.italic, &tm.underlined, &tm.struckOut, &tm.pitchAndFamily, &tm.charSet})
        Field(ar, *b);
    Padding(ar, 3);
    for (uint32_t* v : {&tm.flags, &tm.sizeEM, &tm.cellHeight, &tm.avgWidth})
        Field(ar, *v);
}

KVFont::KVFont(const kvp::EnumLogFont& face, const kvp::NewTextMetric& metric) : m_face(face), m_metric(metric)
{
    const KVString fullName = GetFaceFullName();
    m_fullName = fullName;
    m_name = fullName;
}

KVString KVFont::GetFaceName() const
{
    const std::u16string_view text = kvp::FaceText(m_face.logFont.faceName);
    return KVString(text.data(), static_cast<int>(text.size()));
}

KVString KVFont::GetFaceFullName() const
{
    const std::u16string_view text = kvp::FaceText(m_face.fullName);
    return KVString(text.data(), static_cast<int>(text.size()));
}

void KVFont::Serialize(KVArchive& ar)
{
    SerializeVersion(ar, kVersion);
    KVNamedObject::Serialize(ar);
    // The reserved word is always written as 0.
    if (ar.IsStoring())
        ar.WriteDWord(0);
    else
        m_reserved = ar.ReadDWord();
    SerializeFaceRecord(ar, m_face);
    SerializeTextMetric(ar, m_metric);
}
