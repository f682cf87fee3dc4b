// The stage tests' document host, frame and event helpers.
#include "tests/editor/StageTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/settings/KVThemeCatalog.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "platform/transfer/DragRegistry.h"
#include "presentation/actions/KVActionSoundData.h"
#include "platform/ui/ClipboardFormats.h"
#include "platform/ui/SurfaceImage.h"
#include "presentation/player/KVStageMovieState.h"

namespace kvtest {

void StageHost::RefreshStage()
{
    if (view)
        view->RefreshStage(false);
}

void StageHost::SetProgress(int percent, const KVString& text)
{
    RecordingHost::SetProgress(percent, text);
    if (view && view->GetRenderer())
        movieReadyAtProgress.push_back((view->GetRenderer()->GetFlags() & kMovieReadyFlag) != 0);
}

void StageHost::InvalidateStage()
{
    if (view)
        view->update();
}

void StageHost::RestartStageFrameTimer()
{
    if (view)
        view->RestartFrameTimer(true);
}

void StageHost::UpdateActorSnapshots(int32_t actorId)
{
    if (view)
        view->UpdateActorSnapshots(actorId);
}

void StageHost::ClearActorSelection()
{
    if (view)
        view->SelectActor(nullptr, false, true, true);
}

void StageHost::UpdateHandlePositions()
{
    if (view)
        view->UpdateSelectionBounds();
}

void StageHost::DeselectIfActor(int32_t actorId)
{
    if (view)
        view->DeselectIfActor(actorId);
}

void RecordingFrame::ShowContextCategory(uint32_t id, bool activate)
{
    shown.push_back(id);
    activated.push_back(activate);
}

bool RecordingRibbon::GetShownSlider(uint32_t id, int32_t& value, bool& held)
{
    const auto found = sliders.find(id);
    if (found == sliders.end())
        return false;
    value = found->second.value;
    held = found->second.held;
    return true;
}

bool RecordingRibbon::GetShownEditText(uint32_t id, KVString& text)
{
    const auto found = texts.find(id);
    if (found == texts.end())
        return false;
    text = found->second;
    return true;
}

KVString RecordingRibbon::GetShownKeyTip(uint32_t id)
{
    const auto found = keyTips.find(id);
    return found == keyTips.end() ? KVString() : found->second;
}

void RecordingFrame::ShowWarning(uint32_t textId, uint32_t bit)
{
    (void)bit;
    warnings.push_back(textId);
}

void StageTest::SetUp()
{
    DocumentTest::SetUp();
    m_document = std::make_unique<KVPresentationDocument>(&m_stageHost);
    const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
    ASSERT_TRUE(m_document->LoadThemeFile(entry.filePath, entry.info.themeId, false, true));
    ASSERT_NE(m_document->GetRenderer(), nullptr);
    {
        // As the main frame does, every design element keeps a context id for its categories.
        int32_t next = 50000;
        std::function<void(KVOAsset&)> giveIds = [&](KVOAsset& asset) {
            if (dynamic_cast<KVOAssetDesignElement*>(&asset) && asset.GetDesignValue() < 0)
                asset.SetDesignValue(next++);
            for (KVPOSITION pos = asset.GetChildren().GetHeadPosition(); pos;)
                if (KVOAsset* child = asset.GetChildren().GetNextAsset(pos))
                    giveIds(*child);
        };
        giveIds(*m_document->GetTheme());
    }
    KVOPresentation& tour = Tour();
    tour.SetWorkspaceMode(KVOPresentation::kModePresentation);
    {
        // A stop with two actors, and a second stop after it.
        KVUndoSuppressor quiet;
        KVPresentationPlaybackPoint* root = tour.GetPlaybackRoot();
        ASSERT_NE(root, nullptr);
        tour.SetCurrentPlaybackPoint(root->GetNext() ? root->GetNext() : root);
        KVPresentationPoint* first = tour.AddPoint();
        ASSERT_NE(first, nullptr);
        tour.SetCurrentPoint(first);
        m_title = AddActor(u"SampleTitle", 300, 200);
        m_picture = AddActor(u"SamplePicture", 330, 230);
        KVPresentationPoint* second = tour.AddPoint();
        ASSERT_NE(second, nullptr);
        tour.SetCurrentPoint(first);
    }
    ShowStage();
    ASSERT_NE(ActorClip(m_title), nullptr) << "the title actor is on the stage";
    ASSERT_NE(ActorClip(m_picture), nullptr) << "the picture actor is on the stage";
    // Nothing of the set-up is left to undo.
    m_document->GetUndoStack().Destroy();
    m_stageHost.undoNames.clear();
}

void StageTest::TearDown()
{
    for (uint32_t handle : m_handles)
        kvp::ProcessDragRegistry().Revoke(handle);
    m_handles.clear();
    m_stageHost.view = nullptr;
    m_view.reset();
    if (m_document) {
        m_document->GetUndoStack().Destroy();
        m_document->GetRedoStack().Destroy();
    }
    m_document.reset();
    DocumentTest::TearDown();
}

KVOPresentationPointAction* StageTest::AddElementAction(const char16_t* element, const char16_t* kind, int32_t& number)
{
    KVOAsset* asset = m_document->GetTheme()->FindDescendantByName(element);
    EXPECT_NE(asset, nullptr) << "the theme has the design element";
    if (!asset)
        return nullptr;
    number = static_cast<int32_t>(Tour().TakeNextActorNumber());
    KVOPresentationPointAction* action = Tour().AddActorAction(number, asset, KVString(kind), nullptr, nullptr);
    EXPECT_NE(action, nullptr);
    return action;
}

int32_t StageTest::AddActor(const char16_t* element, int32_t x, int32_t y)
{
    int32_t actor = -1;
    KVOPresentationPointAction* action = AddElementAction(element, u"KVAddActor", actor);
    if (!action)
        return -1;
    action->SetActorTarget(KVPresentationPointAction::FormatActorClipName(action->GetActorInstanceID()));
    action->SetPosition(x * 20, y * 20);
    return action->GetActorInstanceID();
}

int32_t StageTest::AddSoundActor(std::string* name)
{
    KVUndoSuppressor quiet;
    int32_t sound = -1;
    KVOPresentationPointAction* action = AddElementAction(u"KVSoundActor", u"KVAddSound", sound);
    if (!action)
        return -1;
    KVString target;
    target.Format(u"KVSA%d", sound);
    action->SetActorTarget(target);
    if (name)
        *name = action->GetDesignElement()->GetName().ToUtf8();
    // The sample theme's sound actor is a clip, which brings no sound data of its own.
    if (!action->FindActionData(KVString(u"KVSoundActor"))) {
        auto* data = new KVActionSoundData;
        data->EnableUndo();
        data->KVNamedUndoObject::SetName(u"KVSoundActor");
        action->AddActionData(data);
    }
    return sound;
}

void StageTest::SaveAndReopen(const std::filesystem::path& file, bool withStage)
{
    ASSERT_TRUE(m_document->SaveDocument(PathOf(file)));
    Reopen(file, withStage);
}

void StageTest::Reopen(const std::filesystem::path& file, bool withStage)
{
    if (m_view)
        m_view->SetRibbon(nullptr);
    m_stageHost.view = nullptr;
    m_view.reset();
    m_document = std::make_unique<KVPresentationDocument>(&m_stageHost);
    ASSERT_TRUE(m_document->OpenDocument(PathOf(file)));
    if (!withStage)
        return;
    ShowStage();
}

void StageTest::ShowStage()
{
    m_view = std::make_unique<KVAppThemeSampleView>(*m_document, &m_frame);
    m_view->SetRibbon(&m_ribbon);
    m_stageHost.view = m_view.get();
    m_view->resize(1000, 800);
    m_view->show();
    m_view->RefreshStage(false);
}

KVOAsset* StageTest::Element(const char16_t* symbol)
{
    return m_document->GetTheme()->FindDescendantByName(symbol);
}

void StageTest::Payload(KVOAsset* asset, QMimeData& data)
{
    asset->AddRef();
    std::shared_ptr<void> held(asset, [](void* a) { static_cast<KVOAsset*>(a)->Release(); });
    m_handles.push_back(kvp::ProcessDragRegistry().Issue(KVOAsset::kClipboardFormat, std::move(held)));
    kvp::SetFormatData(data, KVOAsset::kClipboardFormat, kvp::ProcessDragRegistry().MakePayload(m_handles.back()));
}

int32_t StageTest::DropInteractiveElement(const char16_t* symbol, KVPoint at)
{
    KVOAsset* element = Element(symbol);
    EXPECT_NE(element, nullptr) << "the theme has the design element";
    if (!element)
        return -1;
    element->ModifyFlags(0, kvasset::kFlagInteractive);
    QMimeData payload;
    Payload(element, payload);
    int32_t id = -1;
    if (m_view->OnDragEnter(payload, 0, at) == KVAppThemeSampleView::kDropCopy) {
        id = static_cast<int32_t>(Tour().GetNextActorNumber() - 1);
        if (!m_view->OnDrop(payload, KVAppThemeSampleView::kDropCopy, at))
            id = -1;
    }
    element->ModifyFlags(kvasset::kFlagInteractive, 0);
    return id;
}

KVRenderActionDisplayObject* StageTest::WaitForActorClip(int32_t actorId)
{
    KVPresentationRenderer* renderer = m_document->GetRenderer();
    for (int tick = 0; tick < 20 && !ActorClip(actorId); ++tick)
        m_view->OnFrameTimer(renderer->GetStartTime() + renderer->GetElapsed() + 100);
    return ActorClip(actorId);
}

int32_t StageTest::DropFromGallery(const char16_t* element, QPoint at)
{
    KVOAsset* asset = Element(element);
    EXPECT_NE(asset, nullptr) << "the theme has the design element";
    if (!asset)
        return -1;
    // The gallery's payload: a handle of this process's drag registry that holds the asset.
    asset->AddRef();
    std::shared_ptr<void> held(asset, [](void* dragged) { static_cast<KVOAsset*>(dragged)->Release(); });
    const uint32_t handle = kvp::ProcessDragRegistry().Issue(KVOAsset::kClipboardFormat, std::move(held));
    QMimeData payload;
    kvp::SetFormatData(payload, KVOAsset::kClipboardFormat, kvp::ProcessDragRegistry().MakePayload(handle));
    const KVPoint point(at.x(), at.y());
    const auto id = static_cast<int32_t>(Tour().GetNextActorNumber());
    bool dropped = m_view->OnDragEnter(payload, 0, point) != KVAppThemeSampleView::kDropNone;
    dropped = dropped && m_view->OnDragOver(payload, 0, point) != KVAppThemeSampleView::kDropNone;
    dropped = dropped && m_view->OnDrop(payload, KVAppThemeSampleView::kDropCopy, point);
    if (!dropped)
        m_view->OnDragLeave();
    kvp::ProcessDragRegistry().Revoke(handle);
    return dropped ? id : -1;
}

KVRenderActionDisplayObject* StageTest::ActorClip(int32_t actorId)
{
    return m_document->GetRenderer()->FindClipByInstanceID(actorId);
}

QPoint StageTest::ActorCentre(int32_t actorId)
{
    KVRenderActionDisplayObject* clip = ActorClip(actorId);
    if (!clip)
        return {};
    const KVRect window = m_document->GetRenderer()->StageRectToWindow(clip->GetWorldBounds());
    const KVPoint origin = m_view->GetStageOrigin();
    return QPoint((window.left + window.right) / 2 + origin.x, (window.top + window.bottom) / 2 + origin.y);
}

int32_t StageTest::SelectedActorId()
{
    return KVAppThemeSampleView::InstanceIdOf(KVAppThemeSampleView::ActorOf(m_view->GetSelectedClip(), true));
}

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

} // namespace

void StageTest::Press(QPoint at, Qt::KeyboardModifiers modifiers)
{
    SendMouse(m_view.get(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
}

void StageTest::Move(QPoint to, Qt::KeyboardModifiers modifiers, bool held)
{
    SendMouse(m_view.get(), QEvent::MouseMove, to, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton, modifiers);
}

void StageTest::Release(QPoint at, Qt::KeyboardModifiers modifiers)
{
    SendMouse(m_view.get(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}

void StageTest::Click(QPoint at, Qt::KeyboardModifiers modifiers)
{
    Press(at, modifiers);
    Release(at, modifiers);
}

void StageTest::Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    Press(from, modifiers);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i)
        Move(from + (to - from) * i / steps, modifiers);
    Release(to, modifiers);
}

void StageTest::Key(int qtKey, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent down(QEvent::KeyPress, qtKey, modifiers);
    QApplication::sendEvent(m_view.get(), &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, modifiers);
    QApplication::sendEvent(m_view.get(), &up);
}

QImage StageTest::StagePixels()
{
    // Opaque, as the view paints it.
    const QImage wrapped = kvp::WrapSurface(m_document->GetRenderer()->GetRasterizer().GetOutput(), false);
    return wrapped.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
}

QPoint StageTest::TitleOnlyPoint()
{
    const KVRect bounds = m_document->GetRenderer()->StageRectToWindow(ActorClip(m_title)->GetWorldBounds());
    const KVPoint origin = m_view->GetStageOrigin();
    return QPoint(bounds.left + 10 + origin.x, (bounds.top + bounds.bottom) / 2 + origin.y);
}

QImage StageTest::Painted()
{
    return m_view->grab().toImage();
}

} // namespace kvtest
