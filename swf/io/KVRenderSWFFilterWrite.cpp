// KVRenderSWFFilter: writing a dictionary's root timeline as a plain or compressed movie.
#include <cstdio>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderArchiveState.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

// The folder part of a path, without the final separator; empty without one.
KVString FolderOf(const KVString& path)
{
    int slash = path.ReverseFind(u'/');
    return slash < 0 ? KVString() : path.Left(slash == 0 ? 1 : slash);
}

std::vector<uint8_t> ReadAll(KVMemoryFile& file)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    size_t got = bytes.empty() ? 0 : file.Read(bytes.data(), bytes.size());
    bytes.resize(got);
    return bytes;
}

} // namespace

void KVRenderSWFFilter::SaveFile(const KVString& path, KVRenderDictionary* dictionary, uint32_t backgroundColor,
                                 const KVRect& frameRect, uint32_t frameRate, bool compress, bool selfDelete)
{
    m_selfDelete = selfDelete;
    m_outputFolder = FolderOf(path);
    // Written beside the target and renamed over it at the end, so a failed save leaves no
    // half-written movie behind.
    std::string target = path.ToUtf8();
    std::string partial = target + ".partial";
    KVFile file;
    if (file.Open(KVString::FromUtf8(partial), KVFile::modeCreate | KVFile::modeWrite | KVFile::typeUnicode)) {
        bool written = false;
        try {
            KVArchive ar(&file, KVArchive::modeSWF, false, 4096);
            WriteDictionary(ar, dictionary, backgroundColor, frameRect, frameRate, compress, false);
            ar.Close();
            file.Close();
            written = true;
        } catch (KVException* e) {
            KVCaughtException guard(e);
        }
        if (!written)
            file.Abort();
        if (!written || std::rename(partial.c_str(), target.c_str()) != 0)
            ::unlink(partial.c_str());
    }
    Finish(true);
}

void KVRenderSWFFilter::WriteDictionary(KVArchive& ar, KVRenderDictionary* dictionary, uint32_t backgroundColor,
                                        const KVRect& frameRect, uint32_t frameRate, bool compress, bool selfDelete)
{
    m_selfDelete = selfDelete;
    m_version = kWriteVersion;
    m_renderer = nullptr;
    m_dictionary = dictionary;
    m_backgroundColor = backgroundColor;
    m_frameRect = frameRect;
    m_frameRate = frameRate;
    m_compress = compress;
    m_target = dictionary ? dynamic_cast<KVRenderSpriteDef*>(dictionary->Lookup(KVRenderDictionary::kRootId)) : nullptr;
    if (m_target) {
        dictionary->ClearMarks(false);
        KVString folder = m_outputFolder;
        if (folder.IsEmpty() && ar.GetFile())
            folder = FolderOf(ar.GetFile()->GetFilePath());
        if (folder.IsEmpty())
            folder = GetArchiveOutputFolder(ar);
        KVRenderArchiveScope scope(ar, this, m_version, folder);
        Serialize(ar);
    }
    Finish(true);
}

void KVRenderSWFFilter::WriteMovie(KVArchive& ar)
{
    if (!m_compress) {
        WriteBody(ar);
        return;
    }
    KVMemoryFile memory(0x10000);
    std::vector<uint8_t> plain;
    {
        KVArchive inner(&memory, KVArchive::modeSWF, false, 4096);
        KVRenderArchiveScope scope(inner, this, m_version, GetArchiveOutputFolder(ar));
        WriteBody(inner);
        inner.Close();
    }
    plain = ReadAll(memory);
    uint32_t total = static_cast<uint32_t>(plain.size());
    if (total > kCompressThreshold) {
        uLongf capacity = static_cast<uLongf>(static_cast<uint64_t>(total) * 110 / 100);
        std::vector<uint8_t> packed(8 + capacity);
        std::copy(plain.begin(), plain.begin() + 8, packed.begin());
        packed[0] = 'C';
        if (compress(packed.data() + 8, &capacity, plain.data() + 8, total - 8) == Z_OK) {
            ar.Write(packed.data(), 8 + capacity);
            return;
        }
    }
    ar.Write(plain.data(), plain.size());
}

void KVRenderSWFFilter::WriteBody(KVArchive& ar)
{
    uint64_t start = ar.Flush();
    ar.WriteByte('F');
    ar.WriteByte('W');
    ar.WriteByte('S');
    ar.WriteByte(static_cast<uint8_t>(m_version));
    ar.WriteDWord(0);
    m_frameRate = m_target->GetFrameRate();
    m_frameCount = static_cast<uint32_t>(m_target->GetFrameCount());
    SetArchiveSWFVersion(ar, m_version);
    WriteSWFRectRecord(ar, m_frameRect);
    ar.WriteWord(static_cast<uint16_t>(m_frameRate));
    ar.WriteWord(static_cast<uint16_t>(m_frameCount));
    ar.BeginTag(kTagSetBackgroundColor, true);
    bool alpha = ar.GetAlpha();
    ar.SetAlpha(false);
    ar.WriteColor(m_backgroundColor);
    ar.SetAlpha(alpha);
    ar.EndTag();
    m_target->WriteRootTimeline(ar);
    uint64_t end = ar.Flush();
    m_declaredLength = static_cast<uint32_t>(end - start);
    ar.Seek(static_cast<int64_t>(start + 4), KVFile::begin);
    ar.WriteDWord(m_declaredLength);
    ar.Flush();
    ar.Seek(static_cast<int64_t>(end), KVFile::begin);
}
