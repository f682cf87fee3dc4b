// One installed font face: the face record and text metrics its enumeration reported.
#pragma once

#include <cstdint>

#include "core/fonts/KVNamedObject.h"
#include "platform/fonts/FontRecords.h"

class KVFont : public KVNamedObject {
    KV_DECLARE_SERIAL(KVFont)
public:
    // Stored sizes of the two records.
    static constexpr uint32_t kFaceRecordSize = 284;
    static constexpr uint32_t kTextMetricSize = 76;

    KVFont() = default;
    // Full name and name are the face's full name.
    KVFont(const kvp::EnumLogFont& face, const kvp::NewTextMetric& metric);
    KVFont(const KVFont&) = default;
    KVFont& operator=(const KVFont&) = default;

    // Version, the named part, the reserved word, the face record, the text metrics.
    void Serialize(KVArchive& ar) override;

    const kvp::EnumLogFont& GetFaceRecord() const { return m_face; }
    const kvp::LogFont& GetLogFont() const { return m_face.logFont; }
    const kvp::NewTextMetric& GetTextMetric() const { return m_metric; }
    // The face's family name as its description carries it.
    KVString GetFaceName() const;
    // The full name of the face record.
    KVString GetFaceFullName() const;

private:
    uint32_t m_reserved = 0;
    kvp::EnumLogFont m_face;
    kvp::NewTextMetric m_metric;
};

// The two records field by field, little-endian, as they are stored.
void SerializeFaceRecord(KVArchive& ar, kvp::EnumLogFont& face);
void SerializeTextMetric(KVArchive& ar, kvp::NewTextMetric& metric);
