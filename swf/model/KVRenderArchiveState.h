// What the SWF reader and writer tell the tags about the archive they run on: the context object
// (the filter or dictionary), the movie's SWF version and the output folder; and the SWF RECT record.
#pragma once

#include <cstdint>

#include "core/geometry/KVRect.h"
#include "core/string/KVString.h"

class KVArchive;
class KVObject;
class KVRenderDictionary;

// Attaches the state to an archive for the scope's lifetime; scopes nest (an inner archive over
// an inflated body, an embedded movie parsed while a document loads).
class KVRenderArchiveScope {
public:
    KVRenderArchiveScope(KVArchive& ar, KVObject* context, uint16_t version = 8,
                         const KVString& outputFolder = KVString());
    KVRenderArchiveScope(const KVRenderArchiveScope&) = delete;
    KVRenderArchiveScope& operator=(const KVRenderArchiveScope&) = delete;
    ~KVRenderArchiveScope();

private:
    KVArchive* m_archive;
    KVObject* m_previousContext;
    uint16_t m_previousVersion;
    KVString m_previousFolder;
};

// Null when the archive has no scope.
KVObject* GetArchiveContext(const KVArchive& ar);
// The dictionary of the context: a filter's dictionary or a dictionary itself; null otherwise.
KVRenderDictionary* GetArchiveDictionary(const KVArchive& ar);
// 8 when the archive has no scope.
uint16_t GetArchiveSWFVersion(const KVArchive& ar);
void SetArchiveSWFVersion(KVArchive& ar, uint16_t version);
// Empty when none is known.
KVString GetArchiveOutputFolder(const KVArchive& ar);

// The bytes of the current record that the data really holds (a record may claim more).
uint64_t GetRecordBytesAvailable(const KVArchive& ar);

// SWF RECT: Nbits (5 bits) then xmin, xmax, ymin, ymax. An unset rectangle is Nbits 0 alone.
KVArchive& WriteSWFRectRecord(KVArchive& ar, const KVRect& rect);
KVArchive& ReadSWFRectRecord(KVArchive& ar, KVRect& rect);
