// DefineSprite, and the root timeline of every movie (the dictionary's definition -1).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "swf/model/KVRenderControlTag.h"
#include "swf/model/KVRenderDefinition.h"
#include "swf/model/KVRenderFrame.h"

class KVRenderDoInitAction;
class KVRenderVideoFrame;

// Change code of the init action (argument: the new init action).
inline constexpr KVChangeCode kKVSpriteInitActionChanged = 10100;

class KVRenderSpriteDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderSpriteDef)
public:
    // Writer option: write the root timeline in one of the class-aware forms.
    static constexpr uint32_t kWriteClassAware = 0x2;

    KVRenderSpriteDef();
    KVRenderSpriteDef(int32_t id, int32_t frameCount, KVRenderDictionary* dictionary);
    ~KVRenderSpriteDef() override;

    void Serialize(KVArchive& ar) override;
    void OnUnregisteredTag(KVArchive& ar, uint32_t code, uint32_t length) override;
    void ApplyUndo(KVUndoData& record) override;

    // Frames.
    void SetFrameCount(int32_t n);
    int32_t GetFrameCount() const { return static_cast<int32_t>(m_frames.size()); }
    KVRenderFrame* GetFrame(int32_t n) const;
    int32_t GetBuildFrame() const { return m_buildFrame; }
    void NextBuildFrame() { ++m_buildFrame; }
    // Appends to the build frame; outside the frames the tag is deleted and false returned.
    bool AddTag(KVRenderControlTag* tag);
    // A KVRenderSoundStreamBlock for the build frame (owned; dropped outside the frames).
    void SetSoundStreamBlock(KVObject* block);
    KVObject* GetSoundStreamBlock(int32_t n) const;
    void ReadFrameLabel(KVArchive& ar, uint32_t length);
    // ASCII letters compare without case; -1 when none.
    int32_t FindFrameLabel(const KVString& text) const;
    void ReadNestedTags(KVArchive& ar);

    uint32_t GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(uint32_t rate) { m_frameRate = rate; }
    uint32_t GetWriterOptions() const { return m_writerOptions; }
    void SetWriterOptions(uint32_t options) { m_writerOptions = options; }
    int32_t GetFirstSoundFrame() const { return m_firstSoundFrame; }
    bool IsEndSeen() const { return m_endSeen; }
    // Set by the theme model on sprites it declares content containers: the clips placed inside
    // them show content placeholders in the authoring views.
    bool IsContentContainer() const { return m_contentContainer; }
    void SetContentContainer(bool on) { m_contentContainer = on; }
    // A sprite read from a file whose last frame was cut short (content after the last
    // ShowFrame, or no End) stops on that frame instead of looping.
    bool LoopsAtEnd() const { return m_loopsAtEnd; }

    // Init actions and "__Packages." classes.
    KVRenderDoInitAction* GetInitAction() const { return m_initAction.get(); }
    void SetInitAction(KVRenderDoInitAction* tag);
    KVRenderDoInitAction* FindInitAction() const;
    bool IsPackageClass() const;
    bool InsertInitActionInto(KVRenderSpriteDef* other);
    bool TakeInitActions(KVRenderSpriteDef* other, KVRenderDictionary* dictionary, bool takePackageActions,
                         bool onlyMarked);
    void RemoveInitActionsFor(int32_t spriteId);
    void RemovePackageInitActions(KVRenderDictionary* dictionary);
    void RelinkFrameTags(KVRenderDictionary* dictionary);

    // Queries on the first frame.
    KVRenderDefinition* FindVideoStream() const;
    bool IsImageWrapper() const;
    bool IsVideoWrapper() const;
    void AccumulateFrameCounts(int32_t& max, int32_t& total, KVRenderDictionary* dictionary) const;
    bool FitToRect(const KVRect& content, const KVRect& target);

    // Definition operations.
    KVRenderDefinition* Clone() const override;
    void ApplyIdRemap(const KVRenderIdMap& idMap) override;
    void ReplaceNamePrefix(const KVString& ignored, const KVString& replacement) override;
    void CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter) override;
    void RemoveOwnerReferences(int32_t ownerTag) override;
    KVRenderSpriteDef* CreateSprite(KVRenderDictionary* dictionary, int32_t id, const KVString& instanceName,
                                    const KVString& exportName, const KVRect& contentRect, const KVRect& targetRect,
                                    bool force, bool cover, bool downsample) override;

    // Writing the movie: the root timeline with every definition it needs, ending with End.
    void WriteRootTimeline(KVArchive& ar);

    // Takes what a control tag brings to its dictionary (init actions, video frames).
    void LinkTag(KVRenderControlTag* tag, KVRenderDictionary* dictionary);

private:
    // The frame being read, added when the content runs past the declared count.
    KVRenderFrame* GrowToBuildFrame();
    static void LinkVideoFrame(KVRenderVideoFrame* frame, KVRenderDictionary* dictionary);
    KVRenderDictionary* NestedDictionary(KVArchive& ar) const;
    // The root timeline's writer.
    void WritePendingDefinitions(KVArchive& ar, KVRenderDefinitionList& pending);
    void WriteTagWithDependencies(KVArchive& ar, KVRenderControlTag* tag, KVRenderDefinitionList& pending);
    void CollectNamedClassDefinitions(KVRenderDefinitionList& pending);
    void WritePlainTimeline(KVArchive& ar);
    void WriteClassAwareTimeline(KVArchive& ar);
    void WritePreloaderTimeline(KVArchive& ar, int32_t preloaderId);
    void RemoveInitActionsIf(const std::function<bool(KVRenderDoInitAction*)>& predicate);

    uint32_t m_frameRate = 0;
    int32_t m_buildFrame = -1;
    std::vector<std::unique_ptr<KVRenderFrame>> m_frames;
    KVRef<KVRenderDoInitAction> m_initAction;
    int32_t m_firstSoundFrame = -1;
    bool m_endSeen = false;
    bool m_contentContainer = false;
    bool m_loopsAtEnd = true;
    uint32_t m_writerOptions = 0;
};
