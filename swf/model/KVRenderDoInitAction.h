// DoInitAction: the actions that initialise a sprite once per player, with the class machinery's names.
#pragma once

#include "swf/tags/KVRenderDoAction.h"

class KVRenderDoInitAction : public KVRenderDoAction {
    KV_DECLARE_SERIAL(KVRenderDoInitAction)
public:
    static constexpr const char16_t* kPackagesPrefix = u"__Packages.";
    static constexpr const char16_t* kOwnPackagesPrefix = u"__Packages.__KV";

    KVRenderDoInitAction() : KVRenderDoInitAction(-1) {}
    explicit KVRenderDoInitAction(int32_t spriteId) : KVRenderDoAction(kTagDoInitAction), m_spriteId(spriteId) {}
    KVRenderDoInitAction(const KVRenderDoInitAction& other);

    void Serialize(KVArchive& ar) override;
    KVRenderControlTag* Clone() const override;
    // The clip runs the sprite's init action once per player; reports handled in every case.
    bool Execute(KVRenderActionMovieClip* clip, int32_t frame, bool seeking) override;
    void RemapCharacterIds(const KVRenderIdMap& idMap) override;
    void CollectDependencies(KVRenderDictionary* dictionary, KVRenderIdList& ids) override;

    // The target sprite's class name contains "__Packages.__KV".
    bool IsPackageInitAction(const KVRenderDictionary* dictionary) const;
    // The target sprite carries the range mark.
    bool IsTargetRangeMarked(const KVRenderDictionary* dictionary) const;

    int32_t GetSpriteId() const { return m_spriteId; }
    void SetSpriteId(int32_t id) { m_spriteId = id; }
    const KVString& GetDefinedClassName() const { return m_definedClassName; }
    void SetDefinedClassName(const KVString& name) { m_definedClassName = name; }
    const KVString& GetDependencyName() const { return m_dependencyName; }
    void SetDependencyName(const KVString& name) { m_dependencyName = name; }

private:
    int32_t m_spriteId;
    KVString m_definedClassName;
    KVString m_dependencyName;
};
