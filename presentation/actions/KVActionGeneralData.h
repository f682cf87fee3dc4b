// Action data of a media container: the export name of the picture or movie shown, and its rectangle.
#pragma once

#include "core/geometry/KVRect.h"
#include "presentation/actions/KVActionData.h"

class KVActionGeneralData : public KVActionData {
    KV_DECLARE_SERIAL(KVActionGeneralData)
public:
    KVActionGeneralData() = default;
    // The media text is copied; the rectangle starts unset.
    KVActionGeneralData(const KVActionGeneralData& other);

    const KVString& GetMedia() const { return m_media; }
    const KVRect& GetMediaRect() const { return m_mediaRect; }
    void SetMedia(const KVString& media);
    void SetMediaRect(const KVRect& rect);

    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;
    void ResetValues() override;
    KVActionData* Clone() const override;
    void ApplyToVariables(KVRenderActionObject& variables, bool designated) const override;
    void MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target) override;
    void CollectConstants(KVPresentationDefinition& definition) const override;
    void WriteScript(KVPresentationDefinition& definition) const override;

private:
    KVString m_media;
    KVRect m_mediaRect = KVRect::Unset();
};
