// The self-running layout preview's stops: their script objects for the layout's viewer, paging,
// the notes typed per stop, and the payload the self-running program carries.
#include "document/ui/KVAppVelquistWindow.h"

#include <functional>

#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "player/core/KVRenderer.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/interpreter/KVRenderActionStack.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/text/KVRenderActionTextFormatBlock.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/model/KVRenderDictionary.h"

void KVAppVelquistWindow::BuildPointObjects()
{
    m_pointObjects.clear();
    if (!m_renderer || !m_playbackTree)
        return;
    KVActionRuntime& runtime = m_renderer->GetRuntime();
    std::function<void(KVPresentationPlaybackPoint*)> make = [&](KVPresentationPlaybackPoint* point) {
        for (; point && !m_pointObjects.count(point); point = point->GetNext()) {
            KVActionRef object = runtime.NewObject();
            object->SetMember(KVString(u"mPointID"), KVRenderActionObject(point->GetIDText()), 0);
            m_pointObjects[point] = object;
            for (KVPresentationPlaybackPoint* child : point->GetChildren().GetStops())
                make(child);
        }
    };
    make(m_playbackTree.get());
    // The links once every stop has its object.
    for (auto& entry : m_pointObjects) {
        KVPresentationPlaybackPoint* const point = entry.first;
        KVActionRef& object = entry.second;
        const auto link = [&](const char16_t* name, KVPresentationPlaybackPoint* other) {
            const auto found = other ? m_pointObjects.find(other) : m_pointObjects.end();
            object->SetMember(KVString(name),
                              found != m_pointObjects.end() ? KVRenderActionObject::Reference(found->second.get())
                                                            : KVRenderActionObject::Null(),
                              0);
        };
        link(u"mNext", point->GetNext());
        link(u"mPrevious", point->GetPrevious());
    }
}

const KVRenderActionObject* KVAppVelquistWindow::GetPointObject(KVPresentationPlaybackPoint* point) const
{
    const auto found = m_pointObjects.find(point);
    return found == m_pointObjects.end() ? nullptr : found->second.get();
}

KVPresentationPlaybackPoint* KVAppVelquistWindow::PointOf(const KVRenderActionObject& value) const
{
    const KVRenderActionObject* object = value.Dereference();
    if (!object)
        return nullptr;
    for (const auto& [point, own] : m_pointObjects)
        if (own.get() == object)
            return point;
    return nullptr;
}

void KVAppVelquistWindow::GoToPoint(KVPresentationPlaybackPoint* point)
{
    const KVRenderActionObject* object = GetPointObject(point);
    if (!m_renderer || !m_layoutMovie || !m_viewerClip || !object)
        return;
    KVPresentationPlaybackPoint* old = m_currentPoint;
    m_currentPoint = point;
    KVRenderActionObject ignored;
    // The viewer shows the stop and tells the movie's root (OnPointChanged), which keeps the notes.
    m_renderer->GetRuntime().CallMethodByName(
        *m_viewerClip, KVString(u"SetCurrentPP"),
        {KVRenderActionObject::Reference(const_cast<KVRenderActionObject*>(object)), KVRenderActionObject(false)},
        &ignored);
    if (m_currentPoint == point && old != point && !m_notesSynced)
        PointChanged(point, old);
    m_notesSynced = false;
    // The buttons show what can be done from the new stop.
    UpdateButtons();
    update();
}

void KVAppVelquistWindow::PointChanged(KVPresentationPlaybackPoint* point, KVPresentationPlaybackPoint* old)
{
    if (!point)
        return;
    m_currentPoint = point;
    if (!m_notesField)
        return;
    if (old && old != point)
        StoreNotes(old);
    ShowNotes(point);
}

void KVAppVelquistWindow::StoreNotes(KVPresentationPlaybackPoint* point)
{
    KVRenderActionTextFormatBlockList* text = point ? point->GetFormattedText() : nullptr;
    if (!m_notesField || !text)
        return;
    KVRenderActionTextFormatBlockList typed;
    m_notesField->GetFormattedText(typed, false);
    *text = typed;
}

void KVAppVelquistWindow::ShowNotes(KVPresentationPlaybackPoint* point)
{
    if (!m_notesField || !point)
        return;
    if (const KVRenderActionTextFormatBlockList* text = point->GetFormattedText())
        m_notesField->SetFormattedText(*text);
    else
        m_notesField->SetText(KVString());
}

// OnPointChanged(newPoint, oldPoint)
void KVAppVelquistWindow::OnPointChanged(KVRenderActionContext& context, int argumentCount)
{
    int remaining = argumentCount;
    const KVRenderActionObject next = context.PopArgument(remaining);
    const KVRenderActionObject old = context.PopArgument(remaining);
    context.PopArguments(remaining);
    context.GetStack().Push();
    KVAppVelquistWindow* window = FromContext(context);
    if (!window)
        return;
    KVPresentationPlaybackPoint* point = window->PointOf(next);
    if (!point)
        return;
    window->PointChanged(point, window->PointOf(old));
    window->m_notesSynced = true;
}

bool KVAppVelquistWindow::WritePayload(KVArchive& ar) const
{
    if (!m_layoutMovie || !m_playbackTree)
        return false;
    ar.WriteString(KVString(u"kvoe"));
    KVUniqueID id = m_presentationId;
    id.Serialize(ar);
    ar.WriteDWord(0);
    WriteSWFRect(ar, m_frameRect);
    ar.WriteDWord(m_backgroundColor);
    ar.WriteDWord(m_frameRate);
    ar.SetContext(m_layoutMovie.get());
    m_layoutMovie->Serialize(ar);
    ar.SetContext(nullptr);
    // The notes on show belong to the stop on show.
    const_cast<KVAppVelquistWindow*>(this)->StoreNotes(m_currentPoint);
    ar.WriteObject(m_playbackTree.get());
    ar.WriteObject(m_rootPoint.get());
    return true;
}
