// ExportTour: the sample theme file read as the program reads it, shown on a player.
#include "tests/document/export/ExportTour.h"

#include <functional>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/file/KVStorage.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "swf/model/KVRenderDictionary.h"

namespace kvtest {

namespace {

template <class T>
KVRef<T> ReadStream(KVStorage& storage, const char16_t* name, const std::function<void(KVArchive&)>& after = {})
{
    KVArchive ar(&storage, KVArchive::modeLoad);
    if (!ar.OpenStream(KVString(name), KVFile::modeRead))
        return {};
    KVRef<T> object;
    object.reset(dynamic_cast<T*>(ar.ReadObject()));
    if (object)
        object->EnableUndo();
    if (object && after)
        after(ar);
    ar.Close();
    return object;
}

int CountChain(const KVPresentationPlaybackPoint* first)
{
    int count = 0;
    for (const KVPresentationPlaybackPoint* stop = first; stop; stop = stop->GetNext()) {
        ++count;
        for (const KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
            count += CountChain(child);
    }
    return count;
}

} // namespace

ExportTour::ExportTour(int32_t stageWidth, int32_t stageHeight)
{
    BindUndoDocument(&m_undoStack, &m_redoStack, &m_stamp);
    KVStorage storage;
    if (!storage.Open(KVString::FromUtf8(OW_SAMPLE_THEME_FILE), KVFile::modeRead | KVFile::shareDenyWrite))
        return;
    m_theme = ReadStream<KVOAssetTheme>(storage, u"THAS");
    if (!m_theme)
        return;
    m_asset = ReadStream<KVOAssetPresentation>(storage, u"PRAS", [&](KVArchive& ar) {
        ar.SetContext(m_theme->GetDictionary());
        m_theme->GetDictionary()->Serialize(ar);
    });
    if (!m_asset)
        return;
    m_theme->SetPresentationAsset(m_asset.get());
    m_presentation = ReadStream<KVOPresentation>(storage, u"PR");
    storage.Close();
    if (!m_presentation)
        return;
    KVPresentationAspect aspect;
    aspect.SetSizeInPixels(stageWidth, stageHeight);
    m_presentation->SetAspect(aspect);
    if (KVPresentationLayout* layout = m_presentation->GetPresentationLayout())
        layout->SetAspect(aspect);
    m_player = std::make_unique<KVPresentationRenderer>(1000);
    m_player->SetViewRect(KVRect(0, 0, stageWidth, stageHeight));
    if (!m_player->LoadThemeMovie(m_theme->GetDictionary(), 30 * 256))
        return;
    m_player->SetPresentation(m_presentation.get());
    m_player->Tick(1000, false);
    m_loaded = true;
}

ExportTour::~ExportTour()
{
    // The undo records hold model objects: they go while the objects they point at still stand.
    m_undoStack.Destroy();
    m_redoStack.Destroy();
    if (m_player)
        m_player->SetPresentation(nullptr);
    m_player.reset();
    m_presentation.reset();
    if (m_theme)
        m_theme->SetPresentationAsset(nullptr);
    m_asset.reset();
    m_theme.reset();
    BindUndoDocument(nullptr, nullptr, nullptr);
}

KVOAsset* ExportTour::TitleElement()
{
    return m_theme->FindDescendantByName(u"SampleTitle");
}

bool ExportTour::AddLayoutTitle()
{
    KVPresentationPlaybackPoint* root = m_presentation->GetPlaybackRoot();
    KVOAsset* title = TitleElement();
    if (!root || !title)
        return false;
    m_presentation->SetCurrentPlaybackPoint(root);
    const auto actor = static_cast<int32_t>(m_presentation->TakeNextActorNumber());
    KVOPresentationPointAction* action = m_presentation->AddLayoutActorAction(
        title, actor, KVPresentationPointAction::FormatActorClipName(actor), nullptr);
    if (!action)
        return false;
    action->SetPosition(400 * 20, 200 * 20);
    return true;
}

bool ExportTour::AddTitleActor(KVPresentationPlaybackPoint* stop)
{
    if (!stop)
        return false;
    m_presentation->SetCurrentPlaybackPoint(stop);
    KVOAsset* title = TitleElement();
    const auto actor = static_cast<int32_t>(m_presentation->TakeNextActorNumber());
    KVOPresentationPointAction* action =
        title ? m_presentation->AddActorAction(actor, title, KVString(u"KVAddActor"), nullptr, nullptr) : nullptr;
    if (!action)
        return false;
    // What the stage editor gives an actor it places: its clip's name and a place on the stage.
    action->SetActorTarget(KVPresentationPointAction::FormatActorClipName(action->GetActorInstanceID()));
    action->SetPosition(400 * 20, 200 * 20);
    return true;
}

KVPresentationPlaybackPoint* ExportTour::AddTitleStop()
{
    KVPresentationPlaybackPoint* root = m_presentation->GetPlaybackRoot();
    if (!root)
        return nullptr;
    m_presentation->SetCurrentPlaybackPoint(root->GetNext() ? root->GetNext() : root);
    KVPresentationPoint* point = m_presentation->AddPoint();
    if (!point)
        return nullptr;
    m_presentation->SetCurrentPoint(point);
    KVPresentationPlaybackPoint* stop = m_presentation->GetCurrentPlaybackPoint();
    return AddTitleActor(stop) ? stop : nullptr;
}

int ExportTour::CountStops() const
{
    return m_presentation ? CountChain(m_presentation->GetPlaybackRoot()) : 0;
}

} // namespace kvtest
