// A new tour of the sample theme with six media slots, the first three used, shown in a strip.
#include "tests/panes/MediaStripTestSupport.h"

#include "assets/kinds/KVOAssetImage.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVAppMediaWindow.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"

namespace kvtest {

namespace {

KVString SlotName(int n, const char16_t* suffix)
{
    KVString name;
    name.Format(u"Photo%d", n);
    return name + suffix;
}

template <class Data>
void AddData(KVPresentationPointAction* action, const KVString& name)
{
    auto* data = new Data;
    data->EnableUndo();
    KVRef<KVActionData> hold(data);
    data->SetName(name.GetString());
    action->AddActionData(data);
}

} // namespace

void MediaStripTest::SetUp()
{
    DocumentTest::SetUp();
    m_document = NewTour();
    KVOPresentation* tour = m_document->GetPresentation();
    ASSERT_NE(tour, nullptr);
    {
        KVUndoSuppressor quiet;
        m_document->GetTheme()->SetDefaultMediaPrefix(KVString(u"Photo"));
    }
    m_strip = std::make_unique<KVAppMediaOrderWindow>();
    m_strip->resize(600, 120);
    m_strip->show();
    // The sample theme declares no media: the tour's first layout gets a content action with
    // six slots, the first three used.
    {
        KVUndoSuppressor quiet;
        KVRef<KVPresentationPointAction> content(new KVPresentationPointAction(
            1000, tour->TakeNextActionID(), KVString(u"KVAddActor"), nullptr, nullptr));
        content->EnableUndo();
        static_cast<KVPresentationLayout*>(tour->GetLayoutList()->GetHead())->AddAction(content.get());
    }
    m_strip->SetPresentation(tour, m_document->GetTheme());
    m_action = m_strip->GetMediaAction();
    ASSERT_NE(m_action, nullptr);
    m_strip->SetPresentation(nullptr, nullptr);
    {
        KVUndoSuppressor quiet;
        for (int n = 1; n <= 6; ++n) {
            AddData<KVActionGeneralData>(m_action, SlotName(n, u""));
            AddData<KVActionTextFieldData>(m_action, SlotName(n, u"Title"));
            AddData<KVActionTextFieldData>(m_action, SlotName(n, u"Desc"));
        }
    }
    SetSlot(1, u"A", u"Alpha");
    SetSlot(2, u"B", u"Bravo");
    SetSlot(3, u"C", u"Charlie");
    m_strip->SetPresentation(tour, m_document->GetTheme());
}

void MediaStripTest::TearDown()
{
    for (uint32_t handle : m_handles)
        kvp::ProcessDragRegistry().Revoke(handle);
    m_strip.reset();
    m_document.reset();
    DocumentTest::TearDown();
}

void MediaStripTest::SetSlot(int n, const char16_t* media, const char16_t* title)
{
    KVUndoSuppressor quiet;
    static_cast<KVActionGeneralData*>(m_action->FindActionData(SlotName(n, u"")))->SetMedia(KVString(media));
    auto* text = static_cast<KVActionTextFieldData*>(m_action->FindActionData(SlotName(n, u"Title")));
    KVRenderActionTextFormatBlockList runs = text->GetText();
    runs.m_text = KVString(title);
    text->SetText(runs);
}

std::vector<std::string> MediaStripTest::Slots()
{
    std::vector<std::string> out;
    for (int n = 1; n <= 6; ++n) {
        const KVString media = static_cast<KVActionGeneralData*>(m_action->FindActionData(SlotName(n, u"")))->GetMedia();
        out.push_back(media.IsEmpty() ? "-" : media.ToUtf8());
    }
    return out;
}

std::vector<std::string> MediaStripTest::Titles()
{
    std::vector<std::string> out;
    for (int n = 1; n <= 6; ++n) {
        auto* text = static_cast<KVActionTextFieldData*>(m_action->FindActionData(SlotName(n, u"Title")));
        out.push_back(text->GetText().m_text.IsEmpty() ? "-" : text->GetText().m_text.ToUtf8());
    }
    return out;
}

KVRef<KVOAssetImage> MediaStripTest::Picture(const char16_t* name)
{
    KVRef<KVOAssetImage> image(new KVOAssetImage);
    image->EnableUndo();
    image->SetName(name);
    return image;
}

std::unique_ptr<QMimeData> MediaStripTest::Payload(const char* format, std::shared_ptr<void> object)
{
    kvp::DragRegistry& registry = kvp::ProcessDragRegistry();
    const uint32_t handle = registry.Issue(format, std::move(object));
    m_handles.push_back(handle);
    auto mime = std::make_unique<QMimeData>();
    kvp::SetFormatData(*mime, format, registry.MakePayload(handle));
    return mime;
}

std::unique_ptr<QMimeData> MediaStripTest::OrderPayload()
{
    return Payload(KVAppMediaOrderWindow::kOrderFormat,
                   std::shared_ptr<void>(static_cast<QWidget*>(m_strip.get()), [](QWidget*) {}));
}

QPoint MediaStripTest::ItemCentre(int index)
{
    return m_strip->GetShownItem(index)->m_rect.center();
}

QPoint MediaStripTest::GapBefore(int index)
{
    const QRect r = m_strip->GetShownItem(index)->m_rect;
    return QPoint(r.left() - 3, r.center().y());
}

} // namespace kvtest
