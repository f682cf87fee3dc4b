// Reading and writing the three layouts of the theme information record.
#include "document/settings/KVThemeInfoRecord.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

namespace {

void ReadTexts(KVArchive& ar, KVThemeInfoRecord& record)
{
    record.name = ar.ReadString();
    record.designerName = ar.ReadString();
    record.designerCompany = ar.ReadString();
    record.designerContact = ar.ReadString();
    record.notes = ar.ReadString();
}

void WriteTexts(KVArchive& ar, const KVThemeInfoRecord& record)
{
    ar.WriteString(record.name);
    ar.WriteString(record.designerName);
    ar.WriteString(record.designerCompany);
    ar.WriteString(record.designerContact);
    ar.WriteString(record.notes);
}

void WriteId(KVArchive& ar, const KVUniqueID& id)
{
    KVUniqueID copy(id);
    copy.Serialize(ar);
}

} // namespace

uint32_t KVThemeInfoRecord::Read(KVArchive& ar)
{
    const uint32_t version = ar.ReadDWord();
    ReadFields(ar, version);
    return version;
}

void KVThemeInfoRecord::ReadFields(KVArchive& ar, uint32_t version)
{
    if (!IsKnownVersion(version))
        ThrowArchiveException(KVArchiveException::badSchema);
    KVThemeInfoRecord read(*this);
    read.themeId.Serialize(ar);
    if (version == 1) {
        read.secondId.Serialize(ar);
        ReadTexts(ar, read);
        read.versionMajor = ar.ReadDWord();
        read.versionMinor = ar.ReadDWord();
        read.build = ar.ReadDWord();
        read.flags = 0;
    } else {
        read.versionMajor = ar.ReadDWord();
        read.versionMinor = ar.ReadDWord();
        read.build = ar.ReadDWord();
        read.secondId.Serialize(ar);
        ReadTexts(ar, read);
        read.flags = version == 3 ? ar.ReadDWord() : 0;
    }
    *this = read;
}

void KVThemeInfoRecord::Write(KVArchive& ar, uint32_t version) const
{
    if (!IsKnownVersion(version))
        ThrowArchiveException(KVArchiveException::badSchema);
    ar.WriteDWord(version);
    WriteId(ar, themeId);
    if (version == 1) {
        WriteId(ar, secondId);
        WriteTexts(ar, *this);
        ar.WriteDWord(versionMajor);
        ar.WriteDWord(versionMinor);
        ar.WriteDWord(build);
        return;
    }
    ar.WriteDWord(versionMajor);
    ar.WriteDWord(versionMinor);
    ar.WriteDWord(build);
    WriteId(ar, secondId);
    WriteTexts(ar, *this);
    if (version == 3)
        ar.WriteDWord(flags);
}
