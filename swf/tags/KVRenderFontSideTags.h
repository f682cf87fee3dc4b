// The side tags of fonts and texts: DefineFontInfo(2), DefineFontAlignZones and CSMTextSettings,
// each kept as its record body and owned by the character whose id it names.
#pragma once

#include "swf/model/KVRenderDefinition.h"

// What the three side tags share: the owner's id, the record code and the body bytes.
class KVRenderSideTagDef : public KVRenderDefinition {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSideTagDef)
public:
    // The same in both formats: the u16 id of the owner, then the body unchanged.
    void Serialize(KVArchive& ar) override;
    // With flag 0x0200 (set by the owner) the owner's id goes through the map; -4 stays.
    void ApplyIdRemap(const KVRenderIdMap& idMap) override;

protected:
    explicit KVRenderSideTagDef(uint16_t kind) { SetKind(kind); }
    template <class T>
    KVRenderDefinition* CloneAs() const
    {
        auto* copy = new T;
        copy->EnableUndo();
        copy->CopyFrom(*this);
        return copy;
    }
};

class KVRenderFontInfoDef : public KVRenderSideTagDef {
    KV_DECLARE_SERIAL(KVRenderFontInfoDef)
public:
    KVRenderFontInfoDef() : KVRenderSideTagDef(kTagDefineFontInfo) {}
    KVRenderDefinition* Clone() const override { return CloneAs<KVRenderFontInfoDef>(); }
};

class KVRenderFontAlignZonesDef : public KVRenderSideTagDef {
    KV_DECLARE_SERIAL(KVRenderFontAlignZonesDef)
public:
    KVRenderFontAlignZonesDef() : KVRenderSideTagDef(kTagDefineFontAlignZones) {}
    KVRenderDefinition* Clone() const override { return CloneAs<KVRenderFontAlignZonesDef>(); }
};

class KVRenderTextCSMSettings : public KVRenderSideTagDef {
    KV_DECLARE_SERIAL(KVRenderTextCSMSettings)
public:
    KVRenderTextCSMSettings() : KVRenderSideTagDef(kTagCSMTextSettings) {}
    KVRenderDefinition* Clone() const override { return CloneAs<KVRenderTextCSMSettings>(); }
};

class KVArchive;

// Reads an own-format object reference that must be of the class; null for a null record. An
// object of another class is dropped.
template <class T>
T* ReadSideTagObject(KVArchive& ar);
