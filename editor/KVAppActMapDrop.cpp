// The act map's drag and drop: dragging an act, the drop zones, the branch rule and the drops.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <memory>

#include "core/undo/KVUndoManager.h"
#include "document/model/KVPresentationDocument.h"
#include "editor/KVAppActMap.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/DragSource.h"
#include "platform/ui/SurfaceImage.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"

using namespace kvactmap;

namespace {

constexpr const char* kSectionFormat = "KVPresentationSectionClipboardFormat";
constexpr const char* kLayoutFormat = "KVPresentationLayoutClipboardFormat";
constexpr const char* kAssetFormat = "KVThemeAssetClipboardFormat";

uint32_t KeyStateOf(Qt::KeyboardModifiers modifiers)
{
    uint32_t state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= KVAppActMap::kKeyShift;
    if (modifiers & Qt::ControlModifier)
        state |= KVAppActMap::kKeyControl;
    return state;
}

Qt::DropAction ToAction(uint32_t effect)
{
    switch (effect) {
    case KVAppActMap::kEffectCopy:
        return Qt::CopyAction;
    case KVAppActMap::kEffectMove:
        return Qt::MoveAction;
    case KVAppActMap::kEffectLink:
        return Qt::LinkAction;
    default:
        return Qt::IgnoreAction;
    }
}

uint32_t FromAction(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return KVAppActMap::kEffectCopy;
    case Qt::MoveAction:
        return KVAppActMap::kEffectMove;
    case Qt::LinkAction:
        return KVAppActMap::kEffectLink;
    default:
        return KVAppActMap::kEffectNone;
    }
}

// Whether `act` is `ancestor` or hangs anywhere below it.
bool IsWithin(const KVPresentationLayout* act, const KVPresentationLayout* ancestor)
{
    for (const KVPresentationLayout* at = act; at; at = at->GetParentLayout()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

} // namespace

KVPresentationSection* KVAppActMap::SectionFromMime(const QMimeData* mime) const
{
    if (!mime)
        return nullptr;
    const auto bytes = kvp::GetFormatData(*mime, kSectionFormat);
    const auto handle = bytes ? kvp::PayloadHandle(*bytes) : std::nullopt;
    if (!handle)
        return nullptr;
    kvp::DragRegistry& registry = kvp::ProcessDragRegistry();
    const std::vector<uint8_t> record = registry.MakePayload(*handle);
    return static_cast<KVPresentationSection*>(registry.Resolve(kSectionFormat, record.data(), record.size()).get());
}

bool KVAppActMap::HitTestDropAct(KVPresentationLayout* act, const KVPoint& p, bool branch,
                                 KVPresentationSection* section, bool ownAct)
{
    if (ownAct && m_draggedAct && IsWithin(act, m_draggedAct))
        return false;
    const KVRect r = ActRect(act);
    if (Contains(r, p))
        m_dropAct = act;
    if (!act->GetParentLayout() && Contains(InsertBeforeZone(r), p)) {
        m_dropAct = act;
        m_dropStop = nullptr;
        m_flags |= kInsertBeforeZone;
        return true;
    }
    if (Contains(NextActZone(r), p)) {
        m_dropAct = act;
        m_dropStop = nullptr;
        m_flags |= kNextActZone;
        return true;
    }
    if (branch && Contains(BesideBand(r), p)) {
        m_dropAct = act;
        m_dropStop = nullptr;
        m_flags |= kBesideZone;
        return true;
    }
    if (act->GetCascadeLayout() && HitTestDropAct(act->GetCascadeLayout(), p, false, section, ownAct))
        return true;
    for (int i = 0; i < act->GetChildCount(); ++i) {
        KVPresentationPoint* stop = act->GetChildAt(i);
        const bool accepts = m_draggedAsset || (section && section != act->GetSection()) ||
                             (ownAct && m_draggedAct && m_draggedAct->GetSection() != act->GetSection());
        if (accepts && Contains(StopRect(act, i), p)) {
            m_dropAct = act;
            m_dropStop = stop;
            m_dropStopIndex = i;
            return true;
        }
        if (KVPresentationLayoutList* branches = act->GetNestedLayouts(stop)) {
            for (KVPOSITION pos = branches->GetHeadPosition(); pos;) {
                if (HitTestDropAct(branches->GetNextLayout(pos), p, true, section, ownAct))
                    return true;
            }
        }
    }
    return false;
}

void KVAppActMap::HitTestDropTarget(QPoint point, KVPresentationSection* section, bool ownAct)
{
    KVPresentationLayout* oldAct = m_dropAct;
    KVPresentationPoint* oldStop = m_dropStop;
    const uint32_t oldFlags = m_flags & (kNextActZone | kBesideZone);
    m_dropAct = nullptr;
    m_dropStop = nullptr;
    m_dropStopIndex = -1;
    m_flags &= ~(kNextActZone | kInsertBeforeZone | kBesideZone);
    if (Tour() && Tour()->GetPresentationLayout())
        HitTestDropAct(Tour()->GetPresentationLayout(), KVPoint(point.x(), point.y()), false, section, ownAct);
    if (oldAct != m_dropAct || oldStop != m_dropStop || oldFlags != (m_flags & (kNextActZone | kBesideZone)))
        repaint();
}

uint32_t KVAppActMap::OnActMapDragOver(KVPresentationSection* section, bool ownAct, uint32_t keyState, QPoint point)
{
    if (IsThemeLoading() || !Tour())
        return kEffectNone;
    HitTestDropTarget(point, section, ownAct);
    if (section) {
        const uint32_t e = (keyState & kKeyControl) ? kEffectCopy : kEffectLink;
        if (m_dropStop && m_dropAct && section != m_dropAct->GetSection())
            return m_dropStopIndex == 0 ? kEffectNone : e;
        if (m_dropAct && (m_flags & (kNextActZone | kBesideZone | kInsertBeforeZone)))
            return e;
        return Tour()->GetPresentationLayout() ? kEffectNone : kEffectCopy;
    }
    if (ownAct) {
        uint32_t e = kEffectMove;
        if (keyState & kKeyShift)
            e = kEffectLink;
        if (keyState & kKeyControl)
            e = kEffectCopy;
        if (m_dropAct && (m_flags & (kBesideZone | kNextActZone)))
            return e;
        if (m_dropAct && m_dropStop && m_dropStopIndex != 0)
            return e;
    }
    return kEffectNone;
}

bool KVAppActMap::OnActMapAssetDragOver(QPoint point)
{
    if (IsThemeLoading() || !Tour() || !m_draggedAsset)
        return false;
    HitTestDropTarget(point, nullptr, false);
    KVPresentationLayout* act = m_dropAct;
    KVPresentationPoint* stop = m_dropStopIndex > 0 ? m_dropStop : nullptr;
    if (!act || !stop)
        return false;
    m_dropAct = nullptr;
    m_dropStop = nullptr;
    m_dropStopIndex = -1;
    m_draggedAsset.reset();
    ChangeScene(act, stop);
    if (m_leave)
        m_leave();
    return true;
}

void KVAppActMap::OnActMapDragLeave()
{
    const bool shown = m_dropStop != nullptr;
    m_draggedSection = nullptr;
    m_draggedAsset.reset();
    m_dropAct = nullptr;
    m_dropStop = nullptr;
    m_flags &= ~(kNextActZone | kInsertBeforeZone | kBesideZone);
    if (shown)
        repaint();
    if (m_dragging && m_draggedAct)
        m_flags |= kDraggedOut;
}

bool KVAppActMap::OnActMapDrop(KVPresentationSection* section, bool ownAct, uint32_t effect, QPoint point)
{
    KVPresentation* tour = Tour();
    if (!tour)
        return false;
    kvp::WaitCursor wait;
    HitTestDropTarget(point, section, ownAct);
    m_flags &= ~kDraggedOut;
    KVPresentationLayout* target = m_dropAct;
    KVPresentationPoint* stop = m_dropStop;
    const uint32_t zone = m_flags & (kNextActZone | kInsertBeforeZone | kBesideZone);
    m_dropAct = nullptr;
    m_dropStop = nullptr;
    m_flags &= ~(kNextActZone | kInsertBeforeZone | kBesideZone);
    m_draggedSection = nullptr;
    // No branch at a stop that plays on: it could never be taken.
    if (stop && stop->GetAutoPlay() == 0) {
        if (m_document)
            m_document->GetHost().ShowOptionalMessage(20040, kBranchWarning);
        update();
        return false;
    }
    KVPresentationLayout* dragged = ownAct ? m_draggedAct : nullptr;
    if (!section && !dragged)
        return false;
    const KVString name = section ? section->GetName() : dragged->GetName();
    KVPresentationLayout* made = nullptr;
    bool moved = false;
    auto group = [&name](const char16_t* format) {
        KVString text;
        text.Format(format, name.GetString());
        BeginUndoGroup(text.GetString());
    };
    if (!tour->GetPresentationLayout()) {
        if (!section)
            return false;
        group(u"Add Act: \"%s\"");
        tour->CreateLayout(section, true);
        EndUndoGroup();
    } else if (target && (stop || zone)) {
        const bool asCascade = !stop && (zone & kNextActZone);
        tour->ModifyStateFlags(0, KVPresentation::kStateNoRebuild);
        if (section && effect == kEffectLink) {
            group(u"Clone Act: \"%s\"");
            made = target->NestNewLayout(section, stop, asCascade);
        } else if (section && effect == kEffectCopy) {
            group(u"Copy Act: \"%s\"");
            made = target->NestCopyOfSection(section, stop, asCascade);
        } else if (dragged && effect == kEffectMove) {
            group(u"Move Act \"%s\"");
            KVRef<KVPresentationLayout> hold(dragged);
            if (stop) {
                dragged->DetachFromParent(true);
                target->AddNestedLayout(stop, dragged);
            } else if (asCascade) {
                dragged->DetachFromParent(true);
                target->SetCascadeLayout(dragged);
            } else {
                target->MoveBeside(dragged);
            }
            moved = true;
        } else if (dragged && effect == kEffectLink) {
            group(u"Clone Act: \"%s\"");
            made = target->NestCopyOfLayout(dragged, stop, asCascade);
        } else if (dragged && effect == kEffectCopy) {
            group(u"Copy Act: \"%s\"");
            made = target->NestLayout(dragged, stop, asCascade);
        } else {
            tour->ModifyStateFlags(KVPresentation::kStateNoRebuild, 0);
            return false;
        }
        tour->ModifyStateFlags(KVPresentation::kStateNoRebuild, 0);
        tour->RebuildPlayback(nullptr, nullptr, 0);
        LinkLayoutActors(made);
        if (made)
            made->InvalidateAllSnapshots();
        if (moved)
            dragged->InvalidateAllSnapshots();
        EndUndoGroup();
    } else {
        update();
        return false;
    }
    tour->UpdatePlaybackStates(0);
    TakeMissingSnapshots();
    LayoutActMap(true, true);
    return true;
}

bool KVAppActMap::DragSelectedAct(QPoint point)
{
    if (!m_selectedAct || IsThemeLoading() || !m_selectedAct->GetParentLayout())
        return false;
    SetDraggedAct(m_selectedAct);
    kvp::DragRegistry& registry = kvp::ProcessDragRegistry();
    const uint32_t handle = registry.Issue(kLayoutFormat, std::shared_ptr<void>(m_draggedAct, [](void*) {}));
    // The drag picture: the act's own thumbnail under the pointer.
    QPixmap picture = QPixmap::fromImage(kvp::CopySurface(m_draggedAct->GetActStrip()));
    const KVRect r = ActRect(m_draggedAct);
    const kvp::DragOutcome outcome =
        kvp::RunDrag(*this, kLayoutFormat, kvp::HandlePayload(handle), picture, point - QPoint(r.left, r.top),
                     Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    registry.Revoke(handle);
    FinishActDrag(FromAction(outcome.action), outcome.cancelled);
    return true;
}

void KVAppActMap::SetDraggedAct(KVPresentationLayout* act)
{
    m_draggedAct = act;
    m_dragging = act != nullptr;
    m_flags &= ~kDraggedOut;
}

void KVAppActMap::FinishActDrag(uint32_t effect, bool cancelled)
{
    if (effect == kEffectNone && !cancelled && (m_flags & kDraggedOut))
        DeleteSelectedAct();
    m_flags &= ~kDraggedOut;
    m_dragging = false;
    m_pressed = false;
    m_draggedAct = nullptr;
    m_draggedSection = nullptr;
    m_hoveredAct = nullptr;
    update();
}

void KVAppActMap::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (KVPresentationSection* section = SectionFromMime(mime)) {
        m_draggedSection = section;
        event->acceptProposedAction();
    } else if (kvp::AcceptsFormat(mime, kLayoutFormat) && m_dragging && m_draggedAct) {
        m_flags &= ~kDraggedOut;
        event->acceptProposedAction();
    } else if (const auto bytes = mime ? kvp::GetFormatData(*mime, kAssetFormat) : std::optional<kvp::Bytes>()) {
        // Only a payload this process wrote names an asset.
        m_draggedAsset = kvp::ProcessDragRegistry().Resolve(kAssetFormat, bytes->data(), bytes->size());
        if (m_draggedAsset)
            event->acceptProposedAction();
        else
            event->ignore();
    } else {
        event->ignore();
    }
}

void KVAppActMap::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_draggedAsset) {
        // Over a stop the stage takes the drag on; the map itself accepts no asset.
        OnActMapAssetDragOver(event->position().toPoint());
        event->ignore();
        return;
    }
    const bool own = !m_draggedSection && m_dragging && m_draggedAct;
    const uint32_t effect =
        OnActMapDragOver(m_draggedSection, own, KeyStateOf(event->modifiers()), event->position().toPoint());
    if (effect == kEffectNone) {
        event->ignore();
        return;
    }
    event->setDropAction(ToAction(effect));
    event->accept();
}

void KVAppActMap::dragLeaveEvent(QDragLeaveEvent* event)
{
    (void)event;
    OnActMapDragLeave();
}

void KVAppActMap::dropEvent(QDropEvent* event)
{
    const bool own = !m_draggedSection && m_dragging && m_draggedAct;
    KVPresentationSection* section = m_draggedSection ? m_draggedSection : SectionFromMime(event->mimeData());
    if (OnActMapDrop(section, own, FromAction(event->dropAction()), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}
