// The playback archive, the viewer file and the projector.
#include <cstdlib>
#include <optional>
#include <utility>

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
// Mode word of the viewer record: bit 30 for the record's own reader, no flush on delete.
constexpr uint32_t kViewerRecordMode = 0x40000002;
constexpr size_t kMemoryFileGrowth = 0x10000;

} // namespace

bool KVPublisher::BuildPlaybackArchive(KVStoredPayload& out)
{
    if (!m_source.presentation)
        return Fail(KVString::FromTable(kCannotPrepareMessage));
    m_lastError.Empty();
    KVPlaybackArchive archive(
        *m_source.presentation, [this] { return BuildPublishDictionary(false, true); },
        m_source.theme ? m_source.theme->GetFrameRate() : 0);
    std::optional<KVStoredPayload> payload = archive.Build();
    if (!payload)
        return m_lastError.IsEmpty() ? Fail(KVString::FromTable(kCannotPrepareMessage)) : false;
    out = std::move(*payload);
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
    return file.DetachBytes();
}

bool KVPublisher::BuildViewerRecord(std::vector<uint8_t>& record)
{
    KVStoredPayload payload;
    if (m_source.playbackArchive) {
        if (!m_source.playbackArchive(payload))
            return Fail(KVString::FromTable(kCannotPrepareMessage));
    } else if (!BuildPlaybackArchive(payload)) {
        return false;
    }
    try {
        record = WriteViewerRecord(payload);
    } catch (KVException* e) {
        KVCaughtException guard(e);
        return Fail(KVString::FromTable(kCannotPrepareMessage));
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
        text.Format(KVString::FromTable(kCannotWriteMessage), path.GetString(), reason.GetString());
        return Fail(text);
    }
    return true;
}

bool KVPublisher::WriteProjector(const KVString& path)
{
    // Looked up first: without a player there is nothing to build the record for.
    const std::span<const uint8_t> player = m_resources.FindProgram(kPlayerProgramResource);
    if (player.empty())
        return Fail(KVString::FromTable(kNoPlayerForProjectorMessage));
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
        text.Format(KVString::FromTable(kCannotWriteMessage), path.GetString(), reason.GetString());
        return Fail(text);
    }
    return true;
}
