// The self-running (Velquist) executable: the launcher stub, the layout movie with the tour's
// snapshots and printable stops, and the player program.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"
#include "core/object/KVUniqueID.h"
#include "document/publish/KVPublishHost.h"
#include "document/publish/KVPublisher.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

constexpr uint32_t kNoPlayerForVelquistMessage = 23802;
constexpr uint32_t kCannotPrepareMessage = 23803;
constexpr uint32_t kNoLauncherMessage = 23805;
constexpr uint32_t kLargeSnapshotsText = 907;
constexpr uint32_t kStoredRecordMode = 0x2;
constexpr uint32_t kPayloadMode = 0x80000002;
constexpr size_t kMemoryFileGrowth = 0x10000;
constexpr int32_t kThumbnailSide = 256;

// The presentation area of each layout, in pixels.
constexpr int32_t kVelquistAreas[KVPublisher::kLayoutCount][2] = {
    {1168, 824}, {1168, 614}, {1168, 614}, {1158, 824}, {1158, 824}};

// The largest size of the stage's ratio inside the area.
KVPoint FitStage(const KVPoint& stage, const KVPoint& area)
{
    if (stage.x <= 0 || stage.y <= 0)
        return area;
    // As the aspect's FitSize computes it.
    const double ratio = static_cast<double>(stage.x) / stage.y;
    if (static_cast<double>(area.x) / area.y <= ratio)
        return KVPoint(area.x, static_cast<int32_t>(area.x / ratio));
    return KVPoint(static_cast<int32_t>(ratio * area.y), area.y);
}

} // namespace

KVPoint KVPublisher::GetVelquistArea(int32_t layout)
{
    const auto* area = kVelquistAreas[std::clamp(layout, 0, kLayoutCount - 1)];
    return KVPoint(area[0], area[1]);
}

KVPoint KVPublisher::GetVelquistPresentationArea() const
{
    return FitStage(GetStageSize(), GetVelquistArea(m_source.velquistLayout));
}

std::vector<uint8_t> KVPublisher::BuildPlayerRecord(const uint8_t* program, size_t size)
{
    const KVStoredPayload payload = CompressPayload(program, size);
    KVMemoryFile file(kMemoryFileGrowth);
    {
        KVArchive ar(&file, kStoredRecordMode, false, 4096);
        ar.WriteDWord(1);
        ar.WriteDWord(payload.rawSize);
        ar.WriteDWord(static_cast<uint32_t>(payload.stored.size()));
        ar.Write(payload.stored.data(), payload.stored.size());
        ar.Close();
    }
    return file.DetachBytes();
}

bool KVPublisher::WriteVelquistExecutable(const KVString& path)
{
    // An executable without the player starts nothing: it is not written at all.
    const std::span<const uint8_t> player = m_resources.FindProgram(kPlayerProgramResource);
    if (player.empty())
        return Fail(KVString::FromTable(kNoPlayerForVelquistMessage));
    const std::span<const uint8_t> launcher = m_resources.FindProgram(kLauncherStubResource);
    if (launcher.empty())
        return Fail(KVString::FromTable(kNoLauncherMessage));

    std::vector<Entry> entries(1);
    if (!BuildVelquistEntry(entries.front()))
        return false;
    entries.push_back({kPlayerEntryName, BuildPlayerRecord(player.data(), player.size())});
    return WriteProgramWithEntries(path, launcher, std::move(entries));
}

bool KVPublisher::WriteVelquistLauncher(const KVString& path)
{
    const std::span<const uint8_t> launcher = m_resources.FindProgram(kLauncherStubResource);
    if (launcher.empty())
        return Fail(KVString::FromTable(kNoLauncherMessage));
    std::vector<Entry> entries(1);
    if (!BuildVelquistEntry(entries.front()))
        return false;
    return WriteProgramWithEntries(path, launcher, std::move(entries));
}

bool KVPublisher::BuildVelquistEntry(Entry& entry)
{
    KVMemoryFile file(kMemoryFileGrowth);
    try {
        KVArchive ar(&file, kStoredRecordMode, false, 4096);
        if (!WriteVelquistArchive(ar))
            return false;
        ar.Close();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        return Fail(KVString::FromTable(kCannotPrepareMessage));
    }
    entry = {kVelquistEntryName, file.DetachBytes()};
    return true;
}

bool KVPublisher::WriteVelquistArchive(KVArchive& ar)
{
    // An archive without its payload would publish a program with nothing to show.
    KVStoredPayload payload;
    if (!BuildVelquistPayload(payload))
        return false;
    ar.WriteString(KVString(u"kvoe"));
    ar.WriteDWord(1);
    ar.WriteDWord(payload.rawSize);
    ar.WriteDWord(static_cast<uint32_t>(payload.stored.size()));
    ar.Write(payload.stored.data(), payload.stored.size());
    return true;
}

bool KVPublisher::BuildVelquistPayload(KVStoredPayload& out)
{
    KVMemoryFile file(kMemoryFileGrowth);
    if (!WriteVelquistPayload(file))
        return false;
    const std::vector<uint8_t> raw = file.DetachBytes();
    out = CompressPayload(raw.data(), raw.size());
    return true;
}

bool KVPublisher::WriteVelquistPayload(KVMemoryFile& file)
{
    KVPresentation* presentation = m_source.presentation;
    if (!presentation)
        return Fail(KVString::FromTable(kCannotPrepareMessage));
    KVUniqueIDList ids;
    try {
        KVArchive ar(&file, kPayloadMode, false, 4096);
        if (!m_host.WriteVelquistWindowPayload(ar)) {
            if (!WriteVelquistMovieRecord(ar)) {
                ar.Close();
                return false;
            }
            // The printable copy takes the stops that have their snapshots: missing ones are taken
            // first, or the program would have stops left out.
            if (m_source.renderer)
                KVPresentationPlayback(*presentation, *m_source.renderer).UpdateSnapshots();
            std::unique_ptr<KVPresentationPlaybackPoint> printable(presentation->CopyPrintPlayback());
            ar.WriteObject(printable.get());
        }
        ids.Serialize(ar);
        ar.Close();
    } catch (KVException* e) {
        // A payload cut short is no payload: the publish fails instead of carrying it.
        KVCaughtException guard(e);
        return Fail(KVString::FromTable(kCannotPrepareMessage));
    }
    return true;
}

bool KVPublisher::WriteVelquistMovieRecord(KVArchive& ar)
{
    uint32_t rate = 0;
    uint32_t colour = 0;
    KVRect frame;
    KVRef<KVRenderDictionary> movie = BuildVelquistMovie(&rate, &colour, &frame);
    if (!movie)
        return false;
    movie->SetFlags(movie->GetFlags() | KVRenderDictionary::kLockText);
    KVUniqueID id = m_source.presentation->GetID();
    try {
        id.Serialize(ar);
        ar.WriteDWord(0);
        WriteSWFRect(ar, frame);
        ar.WriteDWord(colour);
        ar.WriteDWord(rate);
        ar.SetContext(movie.get());
        movie->Serialize(ar);
        ar.SetContext(nullptr);
    } catch (KVArchiveException* e) {
        KVCaughtException guard(e);
        ar.SetContext(nullptr);
        return Fail(KVString::FromTable(kCannotPrepareMessage));
    }
    return true;
}

KVRef<KVRenderDictionary> KVPublisher::BuildVelquistMovie(uint32_t* frameRate, uint32_t* backgroundColor,
                                                          KVRect* frameRect)
{
    KVPresentation* presentation = m_source.presentation;
    if (!presentation || m_source.velquistLayout < 0 || m_source.velquistLayout >= kLayoutCount) {
        Fail(KVString::FromTable(kCannotPrepareMessage));
        return {};
    }
    m_host.FinishPendingEdit();
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> movie = CreateMovieDictionary(&root);
    movie->SetFlags(movie->GetFlags() | KVRenderDictionary::kLockText);
    root->SetWriterOptions(root->GetWriterOptions() | KVRenderSpriteDef::kWriteClassAware);

    KVRenderSWFFilter filter;
    const uint32_t resource = kFirstLayoutMovie + static_cast<uint32_t>(m_source.velquistLayout);
    if (!filter.LoadResource(resource, kMovieResourceType, 0, nullptr, movie.get(), root, false) ||
        !filter.GetSuccess()) {
        Fail(KVString::FromTable(kCannotPrepareMessage));
        return {};
    }
    if (frameRate)
        *frameRate = filter.GetFrameRate();
    if (backgroundColor)
        *backgroundColor = filter.GetBackgroundColor();
    if (frameRect)
        *frameRect = filter.GetFrameRect();

    if (KVPresentationRenderer* renderer = m_source.renderer) {
        // The scales are of the stop snapshots, which are drawn at the thumbnail size: the large
        // pictures fill the layout's area and the small ones keep the thumbnail's size.
        const KVPoint thumbnail = presentation->GetThumbnailSize();
        const int32_t width = thumbnail.x > 0 ? thumbnail.x : kThumbnailSide;
        if (renderer->GetViewRect().Width() > 0) {
            const KVPoint area = GetVelquistPresentationArea();
            const double large = static_cast<double>(area.x) / width;
            const double small = 1.0;
            if (m_host.HasMainFrame())
                m_host.SetProgressText(KVString::FromTable(kLargeSnapshotsText));
            KVPresentationPlayback(*presentation, *renderer).ExportPointSnapshots(movie.get(), small, large, true);
        }
    }
    movie->ClearMarks(false);
    return movie;
}
