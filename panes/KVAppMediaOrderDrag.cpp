// The tour-media strip's drag and drop: reorder drags out of and into the strip, pictures
// dropped in from the gallery (one or several), replacement of one item's picture, auto-scroll.
#include "panes/KVAppMediaOrderWindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

#include "assets/base/KVOAsset.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/kinds/KVOAssetVideo.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/util/KVModule.h"
#include "panes/KVAppMediaWindow.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "platform/ui/DragSource.h"

namespace {

// Notes an Escape press while a drag loop runs: the toolkit reports a cancelled drag and a drop
// that nobody took in the same way, and only the second removes media.
class EscapeWatch : public QObject {
public:
    EscapeWatch() { qApp->installEventFilter(this); }
    ~EscapeWatch() override { qApp->removeEventFilter(this); }
    EscapeWatch(const EscapeWatch&) = delete;
    EscapeWatch& operator=(const EscapeWatch&) = delete;
    bool pressed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            pressed = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QPixmap KVAppMediaOrderWindow::NoDropCursor()
{
    constexpr uint32_t kNoDropCursor = 543;
    const auto bytes = LoadResourceData(FindResourceHandle(kNoDropCursor, u"PNG"), u"PNG", kNoDropCursor);
    QPixmap cursor;
    if (!bytes.empty())
        cursor.loadFromData(bytes.data(), static_cast<unsigned>(bytes.size()), "PNG");
    return cursor;
}

int KVAppMediaOrderWindow::StartDrag(QPoint at)
{
    m_state |= kReorderDrag;
    m_dragStart = at;
    kvp::DragRegistry& registry = kvp::ProcessDragRegistry();
    // The payload names this strip; it is never owned through the handle.
    const uint32_t handle = registry.Issue(kOrderFormat, std::shared_ptr<void>(static_cast<QWidget*>(this), [](QWidget*) {}));
    const std::vector<uint8_t> payload = registry.MakePayload(handle);
    DragEnd end = DragEnd::Refused;
    int effect = 0;
    if (!payload.empty() && BeginReorder()) {
        QImage picture(m_thumbnail, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        if (!m_dragged.empty() && !m_dragged.back()->m_thumbnail.isNull())
            picture = m_dragged.back()->m_thumbnail.scaled(m_thumbnail);
        EscapeWatch escape;
        const Qt::DropAction action =
            kvp::StartDrag(*this, kOrderFormat, payload, QPixmap::fromImage(picture), Qt::MoveAction, NoDropCursor());
        effect = action == Qt::MoveAction ? 2 : 0;
        end = escape.pressed ? DragEnd::Cancelled : effect ? DragEnd::Dropped : DragEnd::Refused;
    }
    registry.Revoke(handle);
    m_state &= ~(kButtonDown | kReorderDrag);
    EndReorder(end);
    return effect;
}

bool KVAppMediaOrderWindow::BeginReorder()
{
    m_state |= kReorderDrag;
    m_beforeDrag = m_shown;
    m_dragged.clear();
    m_reorderDropped = false;
    m_insertionIndex = -1;
    for (int i = GetShownCount() - 1; i >= 0; --i) {
        KVAppMediaWindow* item = m_shown[static_cast<size_t>(i)];
        if (!item->IsSelected())
            continue;
        m_dragged.push_back(item);
        m_shown.erase(m_shown.begin() + i);
    }
    if (m_dragged.empty()) {
        m_state &= ~kReorderDrag;
        return false;
    }
    RecalcLayout(false);
    return true;
}

void KVAppMediaOrderWindow::EndReorder(DragEnd end)
{
    if (m_dragged.empty() && m_beforeDrag.empty())
        return;
    if (end == DragEnd::Cancelled && !m_reorderDropped) {
        // Escape gives the list back as it was.
        m_shown = m_beforeDrag;
        RecalcLayout(false);
    } else if (!m_reorderDropped) {
        // Dropped where nothing took it: the dragged media leave the tour.
        CommitOrder();
        RebuildItems(false);
        if (GetShownCount() > 0)
            ShowMedia(0);
    }
    m_dragged.clear();
    m_beforeDrag.clear();
    m_reorderDropped = false;
    m_insertionIndex = -1;
    m_insertionMark = QRect();
    m_state &= ~(kButtonDown | kReorderDrag);
    update();
}

int KVAppMediaOrderWindow::OnDragEnter(const QMimeData* data, Qt::KeyboardModifiers, QPoint)
{
    m_insertionIndex = -1;
    m_insertionMark = QRect();
    m_draggedAsset = nullptr;
    m_draggedArray.reset();
    m_state &= ~kAcceptable;
    m_dropEffect = 0;
    if (!data)
        return 0;
    kvp::DragRegistry& registry = kvp::ProcessDragRegistry();
    if (const auto order = kvp::GetFormatData(*data, kOrderFormat)) {
        // Only a reorder started by this strip, in this process, can be put back into it.
        if (registry.Resolve(kOrderFormat, order->data(), order->size()).get() == static_cast<QWidget*>(this) &&
            (m_state & kReorderDrag)) {
            m_state |= kAcceptable;
            m_dropEffect = 2;
        }
    } else if (const auto asset = kvp::GetFormatData(*data, KVOAsset::kClipboardFormat)) {
        KVRef<KVOAsset> dropped = KVOAsset::FromDragPayload(asset->data(), asset->size());
        if (dynamic_cast<KVOAssetImage*>(dropped.get()) || dynamic_cast<KVOAssetVideo*>(dropped.get())) {
            m_draggedAsset = dropped;
            m_state |= kAcceptable;
            m_dropEffect = 1;
        }
    } else if (const auto array = kvp::GetFormatData(*data, kAssetArrayFormat)) {
        auto assets = std::static_pointer_cast<KVAssetArray>(registry.Resolve(kAssetArrayFormat, array->data(), array->size()));
        if (assets) {
            m_draggedArray = assets;
            m_state |= kAcceptable;
            m_dropEffect = 1;
        }
    }
    return m_dropEffect;
}

int KVAppMediaOrderWindow::OnDragOver(const QMimeData*, Qt::KeyboardModifiers keys, QPoint point)
{
    if (m_state & kAcceptable) {
        const QRect inner = rect().adjusted(m_autoScrollMargin, 0, -m_autoScrollMargin, 0);
        if (!(m_state & kAutoScroll)) {
            const bool left = point.x() < inner.left() && m_scroll != 0;
            const bool right = point.x() > inner.right() && m_scroll < m_contentWidth - width();
            if (left || right) {
                m_timers.SetTimer(kTimerId, 50);
                m_state |= kAutoScroll;
                m_insertionIndex = -1;
                m_insertionMark = QRect();
                update();
            }
        } else if (inner.contains(point)) {
            StopAutoScroll();
        }
        UpdateInsertionMark(point);
    }
    if (m_dropEffect == 1)
        return (keys & Qt::ControlModifier) ? 1 : 2;
    return m_dropEffect;
}

void KVAppMediaOrderWindow::EraseMark()
{
    if (!m_insertionMark.isEmpty())
        update(m_insertionMark);
}

void KVAppMediaOrderWindow::ClearHighlights(int except)
{
    for (int i = 0; i < GetShownCount(); ++i) {
        KVAppMediaWindow* item = m_shown[static_cast<size_t>(i)];
        if (i != except && item->IsSelected()) {
            item->SetSelected(false);
            RedrawItem(item);
        }
    }
}

void KVAppMediaOrderWindow::StopAutoScroll()
{
    if (m_state & kAutoScroll) {
        m_timers.KillTimer(kTimerId);
        m_state &= ~kAutoScroll;
    }
}

void KVAppMediaOrderWindow::UpdateInsertionMark(QPoint point)
{
    if (m_dropEffect == 1) {
        UpdateAssetDropMark(point);
        return;
    }
    if (!(m_state & kAcceptable) || (m_state & kAutoScroll))
        return;
    for (int i = 0; i < GetShownCount(); ++i) {
        const QRect r = m_shown[static_cast<size_t>(i)]->m_rect;
        if (point.x() >= r.left() - 6 && point.x() <= r.right()) {
            if (i == m_insertionIndex)
                return;
            m_insertionIndex = i;
            EraseMark();
            m_insertionMark = QRect(r.left() - 7, 0, 6, height());
            update(m_insertionMark);
            return;
        }
    }
    if (rect().contains(point) && m_insertionIndex != GetShownCount()) {
        m_insertionIndex = GetShownCount();
        EraseMark();
        const int x = m_shown.empty() ? 0 : m_shown.back()->m_rect.right() + 1;
        m_insertionMark = QRect(x, 0, 6, height());
        update(m_insertionMark);
    }
}

void KVAppMediaOrderWindow::UpdateAssetDropMark(QPoint point)
{
    if (!(m_state & kAcceptable) || (m_state & kAutoScroll))
        return;
    const bool single = m_draggedAsset != nullptr;
    for (int i = 0; i < GetShownCount(); ++i) {
        KVAppMediaWindow* item = m_shown[static_cast<size_t>(i)];
        const QRect r = item->m_rect;
        const bool inGap = point.x() >= r.left() - 8 && point.x() <= r.left() + 1;
        const bool inItem = point.x() >= r.left() && point.x() <= r.right();
        if (inGap || (!single && inItem)) {
            if (i == m_insertionIndex && !m_insertionMark.isEmpty())
                return;
            m_insertionIndex = i;
            EraseMark();
            m_insertionMark = QRect(r.left() - 7, 0, 6, height());
            update(m_insertionMark);
            ClearHighlights(-1);
            return;
        }
        if (inItem) {
            if (i == m_insertionIndex && item->IsSelected())
                return;
            m_insertionIndex = i;
            EraseMark();
            m_insertionMark = QRect();
            item->SetSelected(true);
            RedrawItem(item);
            ClearHighlights(i);
            return;
        }
    }
    if (rect().contains(point) && !(m_insertionIndex == GetShownCount() && !m_insertionMark.isEmpty())) {
        m_insertionIndex = GetShownCount();
        EraseMark();
        const int x = m_shown.empty() ? 0 : m_shown.back()->m_rect.right() + 1;
        m_insertionMark = QRect(x, 0, 6, height());
        update(m_insertionMark);
        ClearHighlights(-1);
    }
}

void KVAppMediaOrderWindow::AutoScrollStep(QPoint cursor)
{
    const int max = m_contentWidth - width();
    if (cursor.x() < m_autoScrollMargin) {
        int next = m_scroll - 20;
        if (next <= 0) {
            next = 0;
            StopAutoScroll();
        }
        ScrollTo(next);
        RecalcLayout(false);
    } else if (cursor.x() > width() - m_autoScrollMargin) {
        int next = m_scroll + 20;
        if (next >= max) {
            next = std::max(0, max);
            StopAutoScroll();
        }
        ScrollTo(next);
        RecalcLayout(false);
    }
    if (!(m_state & kAutoScroll))
        UpdateInsertionMark(cursor);
}

void KVAppMediaOrderWindow::OnDragLeave()
{
    m_state &= ~kAcceptable;
    EraseMark();
    m_insertionIndex = -1;
    m_insertionMark = QRect();
    ClearHighlights(-1);
    StopAutoScroll();
    m_draggedAsset = nullptr;
    m_draggedArray.reset();
}

bool KVAppMediaOrderWindow::OnDrop(const QMimeData* data, int effect, QPoint point)
{
    StopAutoScroll();
    m_state &= ~kAcceptable;
    const int kind = m_dropEffect;
    m_dropEffect = 0;
    // A drop can arrive before any drag-over set a position (auto-scroll had just begun): the
    // drop point decides then, and a point outside every zone means the end of the list.
    if (m_insertionIndex < 0 || m_insertionIndex > GetShownCount()) {
        m_state |= kAcceptable;
        m_dropEffect = kind;
        UpdateInsertionMark(point);
        m_state &= ~kAcceptable;
        m_dropEffect = 0;
        if (m_insertionIndex < 0 || m_insertionIndex > GetShownCount())
            m_insertionIndex = GetShownCount();
    }
    if (kind == 2 && data && kvp::HasFormatData(*data, kOrderFormat)) {
        if (effect == 2 && !m_dragged.empty()) {
            const int at = m_insertionIndex;
            // The dragged list runs from the last selected item back, so inserting each one at
            // the same index lands them in their former order.
            if (at < GetShownCount()) {
                for (KVAppMediaWindow* item : m_dragged)
                    m_shown.insert(m_shown.begin() + at, item);
            } else {
                for (auto it = m_dragged.rbegin(); it != m_dragged.rend(); ++it)
                    m_shown.push_back(*it);
            }
            CommitOrder();
            RebuildItems(false);
            for (size_t k = 0; k < m_dragged.size(); ++k) {
                if (KVAppMediaWindow* item = GetShownItem(at + static_cast<int>(k))) {
                    item->SetSelected(true);
                    RedrawItem(item);
                }
            }
            ShowMedia(at);
            m_reorderDropped = true;
        }
        m_dragged.clear();
        m_beforeDrag.clear();
    } else if (kind == 1 && m_draggedAsset) {
        const bool copy = effect != 2;
        const int index = m_insertionIndex;
        if (index < GetShownCount() && m_insertionMark.isEmpty()) {
            if (InsertMedia(m_draggedAsset.get(), index, true, copy))
                ShowMedia(index);
        } else if (KVAppMediaWindow* item = InsertMedia(m_draggedAsset.get(), index, false, copy)) {
            item->SetSelected(true);
            RedrawItem(item);
            ShowMedia(std::min(index, GetShownCount() - 1));
        }
    } else if (kind == 1 && m_draggedArray) {
        const int index = m_insertionIndex;
        if (InsertMediaArray(*m_draggedArray, index, effect != 2) && GetShownItem(index))
            ShowMedia(index);
    }
    m_insertionMark = QRect();
    m_draggedAsset = nullptr;
    m_draggedArray.reset();
    update();
    return true;
}

KVAppMediaWindow* KVAppMediaOrderWindow::InsertMedia(KVOAsset* asset, int index, bool replace, bool copy)
{
    if (!dynamic_cast<KVOAssetImage*>(asset) || !HasMediaSource())
        return nullptr;
    if (replace && (index < 0 || index >= GetShownCount()))
        return nullptr;
    if (!replace && GetShownCount() >= GetSlotCount()) {
        KVString text;
        if (!text.LoadString(22221))
            text = KVString(u"This tour already contains %d elements which is the maximum allowed for the current theme.");
        KVString message;
        message.Format(text.GetString(), GetSlotCount());
        ++m_fullWarnings;
        if (m_warning)
            m_warning(message);
        return nullptr;
    }
    const KVString name = asset->GetName();
    KVString reference;
    reference.Format(u"__%s__%s__", name.GetString(), Prefix().GetString());
    KVString second;
    second.Format(u"__%s__%s__", name.GetString(), (Prefix() + u"RS").GetString());
    const int w = std::max(1, m_theme->GetDefaultContainerWidth());
    const int h = std::max(1, m_theme->GetDefaultContainerHeight());
    asset->CopyDefinitionAs(reference, second, KVRect(0, 0, w, h), !copy);

    auto fill = [&](KVAppMediaWindow* item) {
        item->m_slotIndex = -1;
        item->m_mediaReference = reference;
        item->m_description.RemoveAll();
        item->m_description.m_text.Empty();
        item->m_title.RemoveAll();
        item->m_title.m_text = name;
    };
    if (replace) {
        KVAppMediaWindow* item = m_shown[static_cast<size_t>(index)];
        fill(item);
        CommitOrder();
        RebuildItems(false);
        return GetShownItem(index);
    }
    KVAppMediaWindow* spare = m_slots.back().get();
    auto at = std::find(m_shown.begin(), m_shown.end(), spare);
    if (index >= 0 && index < GetShownCount()) {
        if (at != m_shown.end()) {
            const int pos = static_cast<int>(at - m_shown.begin());
            if (pos != index) {
                m_shown.erase(at);
                if (index > pos)
                    --index;
                m_shown.insert(m_shown.begin() + index, spare);
            }
        } else {
            m_shown.insert(m_shown.begin() + index, spare);
        }
    } else {
        if (at != m_shown.end())
            m_shown.erase(at);
        m_shown.push_back(spare);
        index = GetShownCount() - 1;
    }
    fill(spare);
    CommitOrder();
    RebuildItems(false);
    return GetShownItem(index);
}

KVAppMediaWindow* KVAppMediaOrderWindow::InsertMediaArray(const KVAssetArray& assets, int index, bool copy)
{
    KVAppMediaWindow* last = nullptr;
    int position = index < 0 ? GetShownCount() : index;
    const int first = position;
    for (const KVRef<KVOAsset>& asset : assets) {
        if (!dynamic_cast<KVOAssetImage*>(asset.get()))
            continue;
        KVAppMediaWindow* item = InsertMedia(asset.get(), position, false, copy);
        if (!item)
            break;
        last = item;
        ++position;
    }
    for (int i = first; i < position; ++i)
        if (KVAppMediaWindow* item = GetShownItem(i)) {
            item->SetSelected(true);
            RedrawItem(item);
        }
    return last;
}

void KVAppMediaOrderWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const int effect = OnDragEnter(event->mimeData(), event->modifiers(), event->position().toPoint());
    m_fileDrag = !effect && !DroppedFilePaths(event->mimeData()).empty() && DefaultMediaFolder();
    if (m_fileDrag) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else if (effect) {
        event->setDropAction(effect == 1 ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KVAppMediaOrderWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_fileDrag) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    const int effect = OnDragOver(event->mimeData(), event->modifiers(), event->position().toPoint());
    if (effect) {
        event->setDropAction(effect == 1 ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KVAppMediaOrderWindow::dragLeaveEvent(QDragLeaveEvent*)
{
    m_fileDrag = false;
    OnDragLeave();
}

void KVAppMediaOrderWindow::dropEvent(QDropEvent* event)
{
    if (m_fileDrag) {
        m_fileDrag = false;
        OnDropFiles(DroppedFilePaths(event->mimeData()));
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    const int effect = event->dropAction() == Qt::CopyAction ? 1 : 2;
    OnDrop(event->mimeData(), effect, event->position().toPoint());
    event->setDropAction(effect == 1 ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

KVOAsset* KVAppMediaOrderWindow::DefaultMediaFolder() const
{
    KVOAssetPresentation* tourAssets = m_theme ? m_theme->GetPresentationAsset() : nullptr;
    return tourAssets ? tourAssets->GetDefaultAssets() : nullptr;
}

bool KVAppMediaOrderWindow::OnDropFiles(const std::vector<std::string>& paths)
{
    KVOAsset* folder = DefaultMediaFolder();
    if (!folder || paths.empty() || !m_importer || !m_presentation)
        return false;
    const std::vector<KVOAsset*> before = ChildAssets(folder);
    {
        KVImportCategoryScope into(*m_theme, folder);
        m_importer(paths);
    }
    const int oldCount = GetShownCount();
    bool inserted = false;
    for (KVOAsset* asset : ChildAssets(folder)) {
        if (std::find(before.begin(), before.end(), asset) == before.end() && InsertMedia(asset, -1, false, false))
            inserted = true;
    }
    if (inserted)
        ShowMedia(oldCount);
    update();
    return inserted;
}
