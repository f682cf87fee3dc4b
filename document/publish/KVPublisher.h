// The publish paths of a tour: the SWF movie with its HTML page, the viewer file, the projector and
// the self-running (Velquist) executable, with the dictionary builder they share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"
#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "document/model/KVPlaybackArchive.h"
#include "document/publish/KVPublishResources.h"

class KVArchive;
class KVMemoryFile;
class KVOAssetTheme;
class KVPresentation;
class KVPresentationRenderer;
class KVPublishHost;
class KVRenderDictionary;


// What the document hands to publishing: its presentation, theme and stage player.
struct KVPublishSource {
    KVPresentation* presentation = nullptr;
    KVOAssetTheme* theme = nullptr;
    KVPresentationRenderer* renderer = nullptr;
    // The chosen self-running layout, 0 to 4.
    int32_t velquistLayout = 0;
    // The document's own playback archive; without one the publisher builds it.
    std::function<bool(KVStoredPayload&)> playbackArchive;
    // The web player's files that go beside a published HTML page; none when empty or missing.
    std::filesystem::path webPlayer;
};

class KVPublisher {
public:
    // Resource type "_" of every entry a publish adds to an executable, in language 0x409.
    static constexpr char kEntryType[] = "_";
    static constexpr char kViewerEntryName[] = "__";
    static constexpr char kVelquistEntryName[] = "___";
    static constexpr char kPlayerEntryName[] = "_";
    static constexpr uint32_t kEntryLanguage = 0x409;
    // The self-running layouts: movies 470 to 474.
    static constexpr uint32_t kFirstLayoutMovie = 470;
    static constexpr int32_t kLayoutCount = 5;

    KVPublisher(const KVPublishSource& source, KVPublishHost& host, KVPublishResources resources = {});

    // The merged movie of a publish: the shell (when asked), the generated scene script, the stop
    // snapshots and the theme characters the tour uses. Null when there is no presentation.
    KVRef<KVRenderDictionary> BuildPublishDictionary(bool withShell, bool freeSnapshots);

    // The dictionary as the bytes of a compressed SWF movie of the stage's size, colour and rate.
    bool BuildFlashBytes(KVRenderDictionary& dictionary, std::vector<uint8_t>& bytes);
    // The SWF movie and the HTML page beside it. Both are written through a temporary file.
    bool WriteFlashMovie(const KVString& path);
    // The page, then the web player's folder beside it (through a temporary folder).
    bool WriteHTMLPage(const KVString& swfPath);

    // The playback archive of the viewer file, for a tour without a document to build it.
    bool BuildPlaybackArchive(KVStoredPayload& out);

    // The viewer record ("kvov", version, sizes, stored archive), the viewer file and the projector.
    bool BuildViewerRecord(std::vector<uint8_t>& record);
    static std::vector<uint8_t> WriteViewerRecord(const KVStoredPayload& payload);
    bool WriteViewerFile(const KVString& path);
    bool WriteProjector(const KVString& path);

    // The self-running executable: the launcher stub with the Velquist archive and the player.
    bool WriteVelquistExecutable(const KVString& path);
    // The launcher with the archive alone (no player record).
    bool WriteVelquistLauncher(const KVString& path);
    bool WriteVelquistArchive(KVArchive& ar);
    bool BuildVelquistPayload(KVStoredPayload& out);
    bool WriteVelquistPayload(KVMemoryFile& file);
    bool WriteVelquistMovieRecord(KVArchive& ar);
    KVRef<KVRenderDictionary> BuildVelquistMovie(uint32_t* frameRate, uint32_t* backgroundColor, KVRect* frameRect);
    // The player record: u32 1, raw size, stored size, the stored program.
    static std::vector<uint8_t> BuildPlayerRecord(const uint8_t* program, size_t size);

    // The stage: extents in twips of the presentation layout's aspect (the presentation's own
    // without a layout) and its background colour word (0xRRGGBBAA).
    KVPoint GetStageSize() const;
    uint32_t GetStageBackground() const;
    // The area a self-running layout gives the presentation, in pixels, and the part of it the
    // stage fills (the largest size of the stage's ratio inside it).
    static KVPoint GetVelquistArea(int32_t layout);
    KVPoint GetVelquistPresentationArea() const;

    // Whether the application carries the player program the executables need.
    bool HasPlayerProgram() const { return !m_resources.FindProgram(kPlayerProgramResource).empty(); }

    // Why the last writer failed, for the message to the user.
    const KVString& GetLastError() const { return m_lastError; }

private:
    bool Fail(const KVString& text);
    bool FailFormat(uint32_t id, const KVString& argument);
    // Writes the program with the entries added, through a temporary file renamed over the target.
    struct Entry {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    bool WriteProgramWithEntries(const KVString& path, std::span<const uint8_t> program, std::vector<Entry> entries);
    // The self-running archive as the launcher's entry; false (with the failure shown) without it.
    bool BuildVelquistEntry(Entry& entry);

    KVPublishSource m_source;
    KVPublishHost& m_host;
    KVPublishResources m_resources;
    KVString m_lastError;
};
