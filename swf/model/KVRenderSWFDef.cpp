// KVRenderSWFDef: the embedded movie's bytes, parsed on demand, written beside the main movie.
#include "swf/model/KVRenderSWFDef.h"

#include <sys/stat.h>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderArchiveState.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

KV_IMPLEMENT_SERIAL(KVRenderSWFDef, KVRenderDefinition, kTagEmbeddedSWF, kKVTagSchema)

namespace {

constexpr int kMaxFileNameChars = 200;

} // namespace

KVRenderSWFDef::KVRenderSWFDef()
{
    SetKind(kTagEmbeddedSWF);
}

KVRenderSWFDef::KVRenderSWFDef(int32_t id, KVRenderDictionary* dictionary, const void* bytes, int32_t length)
{
    SetKind(kTagEmbeddedSWF);
    SetCharacterId(id);
    SetDictionary(dictionary);
    SetTagData(static_cast<const uint8_t*>(bytes), length > 0 ? static_cast<uint32_t>(length) : 0);
    Parse();
}

KVRenderSWFDef::~KVRenderSWFDef() = default;

void KVRenderSWFDef::Parse()
{
    m_nested = nullptr;
    m_root = nullptr;
    auto* nested = new KVRenderDictionary();
    nested->EnableUndo();
    m_nested.reset(nested);
    auto* root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 0, nested);
    root->EnableUndo();
    nested->SetAt(KVRenderDictionary::kRootId, root);
    m_root = root;

    KVRenderSWFFilter filter;
    filter.LoadMemory(GetTagData(), GetTagLength(), -1, nullptr, nested, root, false);
    KVRect bounds = filter.GetFrameRect();
    SetBounds(bounds.IsEmpty() ? KVRect(0, 0, 0, 0) : bounds);
    m_inputSize = filter.GetInputSize();
    m_frameRate = filter.GetFrameRate();
    m_backgroundColor = filter.GetBackgroundColor();
}

KVRenderDictionary* KVRenderSWFDef::GetMovieDictionary()
{
    if (!m_nested)
        Parse();
    return m_nested.get();
}

void KVRenderSWFDef::Serialize(KVArchive& ar)
{
    if (ar.IsSWF()) {
        if (ar.IsStoring())
            WriteMovieFile(ar);
        return;
    }
    if (ar.IsStoring()) {
        ar.WriteDWord(static_cast<uint32_t>(GetCharacterId()));
        ar.WriteDWord(static_cast<uint32_t>(GetOwnerTag()));
        ar.WriteString(GetClassName());
        if (GetTagLength() != 0)
            ar.Write(GetTagData(), GetTagLength());
        return;
    }
    TakeKindFromRecord(ar);
    SerializeHeader(ar);
    ReadRestAsTagData(ar);
    Parse();
}

KVString KVRenderSWFDef::SafeFileName(const KVString& className)
{
    // Only the last component of anything that looks like a path, without control characters.
    int start = 0;
    for (int i = 0; i < className.GetLength(); ++i) {
        if (className[i] == u'/' || className[i] == u'\\')
            start = i + 1;
    }
    KVString name;
    for (int i = start; i < className.GetLength() && name.GetLength() < kMaxFileNameChars; ++i) {
        char16_t c = className[i];
        if (c < 0x20 || c == 0x7F)
            continue;
        name += c;
    }
    if (name == u"." || name == u"..")
        return KVString();
    return name;
}

void KVRenderSWFDef::WriteMovieFile(KVArchive& ar) const
{
    KVString folder = GetArchiveOutputFolder(ar);
    KVString name = SafeFileName(GetClassName());
    if (folder.IsEmpty() || name.IsEmpty())
        return;
    if (folder[folder.GetLength() - 1] != u'/')
        folder += u'/';
    KVString path = folder + name;
    // A link planted under the name would send the bytes elsewhere.
    struct stat info {};
    if (lstat(path.ToUtf8().c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return;
    KVFile file;
    if (!file.Open(path, KVFile::modeCreate | KVFile::modeWrite | KVFile::typeUnicode))
        return;
    if (GetTagLength() != 0)
        file.Write(GetTagData(), GetTagLength());
    file.Close();
}

bool KVRenderSWFDef::Draw(KVRenderer*, const KVRenderMatrix&, const KVRenderColorTransform&, int32_t)
{
    return true;
}

KVRenderDefinition* KVRenderSWFDef::Clone() const
{
    auto* copy = new KVRenderSWFDef();
    copy->CopyFrom(*this);
    return copy;
}
