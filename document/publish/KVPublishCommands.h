// The document's file-producing publish commands: the save prompt, the writer, the report.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVPublisher;
class KVPublishHost;

// The default file name of a publish prompt: the document title without its last extension (a
// leading '.' is kept), cut before its first ':', '/' or '\', with the suffix appended.
KVString MakePublishFileName(const KVString& title, const KVString& suffix);

class KVPublishCommands {
public:
    // Document-type strings of the prompts.
    static constexpr uint32_t kFlashDocumentType = 143;
    static constexpr uint32_t kViewerDocumentType = 141;
    static constexpr uint32_t kProjectorDocumentType = 142;

    KVPublishCommands(KVPublisher& publisher, KVPublishHost& host, const KVString& documentTitle);

    // Command 33341 "Publish to Flash": the movie and its HTML page.
    void OnPublishFlash();
    // Command 33332 "Publish to Viewer".
    void OnPublishViewer();
    // Command 33334 "Publish to Projector".
    void OnPublishProjector();
    // Command 33661 "Publish Velquist": the self-running executable.
    void OnPublishVelquist();

private:
    enum class Writer { flash, viewer, projector, velquist };
    void Run(uint32_t documentType, const KVString& suffix, Writer writer);
    // Ends the command with a message when the player program it needs is absent.
    bool RequirePlayer(uint32_t messageId);
    // The report of a publish that worked: what was written where.
    static KVString DescribePublished(const KVString& path, Writer writer);

    KVPublisher& m_publisher;
    KVPublishHost& m_host;
    KVString m_title;
};
