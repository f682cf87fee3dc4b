// Marking the characters a presentation uses: actors, media, sounds and fonts, walked from the
// presentation through layouts, acts, points, actions and action data.
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/script/KVUsedDefinitions.h"
#include "swf/model/KVRenderDefinition.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

// The root character: marked when anything of a presentation is published.
void MarkRoot(KVRenderDictionary* dictionary)
{
    if (KVRenderDefinition* root = dictionary ? dictionary->Lookup(-1) : nullptr)
        root->SetMark(true);
}

} // namespace

void KVActionData::MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target)
{
    if (dictionary && !m_soundName.IsEmpty())
        MarkUsedDefinition(dictionary->LookupName(m_soundName), target);
}

void KVActionGeneralData::MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target)
{
    KVActionData::MarkUsedDefinitions(dictionary, target);
    if (!dictionary || m_media.IsEmpty())
        return;
    if (KVRenderDefinition* media = dictionary->LookupName(m_media))
        MarkUsedDefinition(media, target);
    else
        m_media.Empty();  // the media is gone from the theme: nothing to show
}

void KVActionTextFieldData::MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target)
{
    KVActionData::MarkUsedDefinitions(dictionary, target);
    for (KVRenderActionTextFormatBlock& run : m_text.GetRuns())
        run.GetFormat().MarkUsedFont(dictionary, target);
}

void KVPresentationPointAction::MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target)
{
    if (!dictionary)
        return;
    // The stored linkage name: a product action's GetActorName gives its actor's display name.
    MarkUsedDefinition(dictionary->LookupName(m_actorName), target);
    for (KVPOSITION pos = m_dataList->GetHeadPosition(); pos;)
        static_cast<KVActionData*>(m_dataList->GetNext(pos))->MarkUsedDefinitions(dictionary, target);
}

void KVPresentationPoint::MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target)
{
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;)
        m_actions->GetNextAction(pos)->MarkUsedDefinitions(dictionary, target);
}

void KVPresentationSection::MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target)
{
    if (m_points->IsEmpty())
        return;
    MarkRoot(dictionary);
    for (KVPOSITION pos = m_points->GetHeadPosition(); pos;)
        m_points->GetNextPoint(pos)->MarkUsedDefinitions(dictionary, target);
}

void KVPresentationLayout::MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target, bool all)
{
    KVPresentationPoint::MarkUsedDefinitions(dictionary, target);
    if (!all)
        return;
    if (m_section)
        m_section->MarkUsedDefinitions(dictionary, target);
    if (m_cascade)
        m_cascade->MarkUsedDefinitions(dictionary, target, true);
    ForEachNested([&](KVPresentationLayout* layout) { layout->MarkUsedDefinitions(dictionary, target, true); });
}

void KVPresentation::MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target, bool allLayouts)
{
    if (!m_sections->IsEmpty())
        MarkRoot(dictionary);
    if (!allLayouts) {
        if (m_presentationLayout)
            m_presentationLayout->MarkUsedDefinitions(dictionary, target, true);
        return;
    }
    for (KVPOSITION pos = m_layouts->GetHeadPosition(); pos;)
        m_layouts->GetNextLayout(pos)->MarkUsedDefinitions(dictionary, target, true);
}

void KVPresentation::MarkAllUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target)
{
    MarkUsedDefinitions(dictionary, target, true);
    for (KVPOSITION pos = m_sections->GetHeadPosition(); pos;) {
        KVPresentationSection* act = m_sections->GetNextSection(pos);
        if (!IsSectionUsed(act))
            act->MarkUsedDefinitions(dictionary, target);
    }
}
