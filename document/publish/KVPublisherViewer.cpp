// The playback archive, the viewer file and the projector.
#include <cstdlib>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "document/publish/KVPublishFile.h"
#include "document/publish/KVPublisher.h"
#include "platform/payload/PayloadWriter.h"
#include "presentation/model/KVPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

constexpr uint32_t kCannotWriteMessage = 23800;
constexpr uint32_t kNoPlayerForProjectorMessage = 23801;
constexpr uint32_t kCannotPrepareMessage = 23803;
// Mode words of the stored records: bit 30 or 31 for the records' own readers, no flush on delete.
constexpr uint32_t kViewerRecordMode = 0x40000002;
constexpr uint32_t kPlaybackArchiveMode = 0x80000002;
constexpr uint32_t kPlaybackFileFlags = 0x80000;
constexpr size_t kMemoryFileGrowth = 0x10000;

KVString LoadText(uint32_t id)
{
    KVString text;
    text.LoadString(id);
    return text;
}

std::vector<uint8_t> TakeBytes(KVMemoryFile& file)
{
    const auto length = static_cast<size_t>(file.GetLength());
    uint8_t* bytes = file.Detach();
    std::vector<uint8_t> out(bytes, bytes + length);
    std::free(bytes);
    return out;
}

} // namespace

bool KVPublisher::WritePlaybackDictionary(KVArchive& ar)
{
    KVRef<KVRenderDictionary> dictionary = BuildPublishDictionary(false, true);
    if (!dictionary)
        return false;
    dictionary->SetFlags(dictionary->GetFlags() | KVRenderDictionary::kLockText);
    KVPresentation* presentation = m_source.presentation;
    ar.SetContext(dictionary.get());
    try {
        dictionary->Serialize(ar);
    } catch (...) {
        ar.SetContext(nullptr);
        throw;
    }
    ar.SetContext(nullptr);
    const KVPresentationLayout* current = presentation->GetCurrentLayout();
    ar.WriteDWord(current ? current->GetBackgroundColor() : GetStageBackground());
    ar.WriteDWord(m_source.theme ? m_source.theme->GetFrameRate() : 0);
    return true;
}

bool KVPublisher::BuildPlaybackArchive(KVStoredPayload& out)
{
    if (!m_source.presentation)
        return Fail(LoadText(kCannotPrepareMessage));
    KVMemoryFile file(kMemoryFileGrowth, kPlaybackFileFlags);
    try {
        KVArchive ar(&file, kPlaybackArchiveMode, false, 4096);
        if (!WritePlaybackDictionary(ar))
            return false;
        m_source.presentation->SerializePlayback(ar, true, nullptr);
        ar.Close();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        return Fail(LoadText(kCannotPrepareMessage));
    }
    const std::vector<uint8_t> raw = TakeBytes(file);
    out = CompressPayload(raw.data(), raw.size());
    return true;
}

std::vector<uint8_t> KVPublisher::WriteViewerRecord(const KVStoredPayload& payload)
{
    KVMemoryFile file(kMemoryFileGrowth);
    {
        KVArchive ar(&file, kViewerRecordMode, false, 4096);
        ar.WriteString(KVString(u"kvov"));
        ar.WriteDWord(1);
        ar.WriteDWord(payload.rawSize);
        ar.WriteDWord(static_cast<uint32_t>(payload.stored.size()));
        ar.Write(payload.stored.data(), payload.stored.size());
        ar.Close();
    }
    return TakeBytes(file);
}

bool KVPublisher::BuildViewerRecord(std::vector<uint8_t>& record)
{
    KVStoredPayload payload;
    if (m_source.playbackArchive) {
        if (!m_source.playbackArchive(payload))
            return Fail(LoadText(kCannotPrepareMessage));
    } else if (!BuildPlaybackArchive(payload)) {
        return false;
    }
    try {
        record = WriteViewerRecord(payload);
    } catch (KVException* e) {
        KVCaughtException guard(e);
        return Fail(LoadText(kCannotPrepareMessage));
    }
    return true;
}

bool KVPublisher::WriteViewerFile(const KVString& path)
{
    std::vector<uint8_t> record;
    if (!BuildViewerRecord(record))
        return false;
    KVString reason;
    if (!WritePublishFile(path, record, false, reason)) {
        KVString text;
        text.Format(LoadText(kCannotWriteMessage), path.GetString(), reason.GetString());
        return Fail(text);
    }
    return true;
}

bool KVPublisher::WriteProjector(const KVString& path)
{
    // Looked up first: without a player there is nothing to build the record for.
    const std::span<const uint8_t> player = m_resources.FindProgram(kPlayerProgramResource);
    if (player.empty())
        return Fail(LoadText(kNoPlayerForProjectorMessage));
    std::vector<uint8_t> record;
    if (!BuildViewerRecord(record))
        return false;
    std::vector<Entry> entries;
    entries.push_back({kViewerEntryName, std::move(record)});
    return WriteProgramWithEntries(path, player, std::move(entries));
}

bool KVPublisher::WriteProgramWithEntries(const KVString& path, std::span<const uint8_t> program,
                                          std::vector<Entry> entries)
{
    const std::string target = path.ToUtf8();
    KVString reason;
    KVPublishTempFile body;
    bool ok = body.Create(target, program, true, reason);
    if (ok) {
        kvp::PayloadWriter writer;
        ok = writer.Open(body.Path());
        for (Entry& entry : entries)
            ok = ok && writer.Add(kEntryType, entry.name, kEntryLanguage, std::move(entry.bytes));
        ok = ok && writer.Write(target);
        if (!ok)
            reason = KVString::FromUtf8(writer.Error());
    }
    if (!ok) {
        KVString text;
        text.Format(LoadText(kCannotWriteMessage), path.GetString(), reason.GetString());
        return Fail(text);
    }
    return true;
}
