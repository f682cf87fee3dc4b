// The tour-media strip on a sample tour: which slots it shows, selection with the pointer, and
// reordering, removing, inserting and replacing media with their undo.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "assets/kinds/KVOAssetImage.h"
#include "assets/base/KVOAsset.h"
#include "core/undo/KVUndoManager.h"
#include "platform/ui/ClipboardFormats.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/model/KVPresentationDocument.h"
#include "panes/KVAppMediaWindow.h"
#include "panes/KVDroppedFiles.h"
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "tests/panes/MediaStripTestSupport.h"

using kvtest::MediaStripTest;
using Strings = std::vector<std::string>;

namespace {

class MediaAnnouncements : public KVChangeListener {
public:
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg) override
    {
        if (code == KVAppMediaOrderWindow::kMediaChanged)
            sources.push_back(source);
    }
    std::vector<KVChangeObject*> sources;
};

KVRef<KVOAsset> PlainAsset()
{
    KVRef<KVOAsset> asset(new KVOAsset);
    asset->EnableUndo();
    return asset;
}

} // namespace

TEST_F(MediaStripTest, ShowsTheLeadingRunOfUsedSlots)
{
    EXPECT_EQ(m_strip->GetSlotCount(), 6);
    EXPECT_EQ(m_strip->GetShownCount(), 3);
    EXPECT_EQ(m_strip->GetShownItem(1)->m_title.m_text, u"Bravo");

    // An empty slot 4 hides slot 5 even when it holds media; the strip follows the change.
    SetSlot(5, u"E", u"Echo");
    EXPECT_EQ(m_strip->GetShownCount(), 3);
    SetSlot(4, u"D", u"Delta");
    EXPECT_EQ(m_strip->GetShownCount(), 5);
}

TEST_F(MediaStripTest, ASlotOfAnotherKindEndsTheShownList)
{
    m_strip->SetPresentation(nullptr, nullptr);
    {
        KVUndoSuppressor quiet;
        KVRef<KVActionData> general(m_action->FindActionData(KVString(u"Photo2")));
        m_action->GetActionDataList()->RemoveAt(m_action->GetActionDataList()->FindByName(u"Photo2"));
        auto* text = new KVActionTextFieldData;
        text->EnableUndo();
        KVRef<KVActionData> hold(text);
        text->SetName(u"Photo2");
        m_action->AddActionData(text);
    }
    m_strip->SetPresentation(m_document->GetPresentation(), m_document->GetTheme());
    EXPECT_EQ(m_strip->GetSlotCount(), 6);
    EXPECT_EQ(m_strip->GetShownCount(), 1);
}

TEST_F(MediaStripTest, PointerSelectionAndAnnouncement)
{
    m_strip->show();
    MediaAnnouncements heard;
    KVActionData* second = m_action->FindActionData(KVString(u"Photo2"));
    second->AddListener(&heard);

    QTest::mouseClick(m_strip.get(), Qt::LeftButton, Qt::NoModifier, ItemCentre(0));
    QTest::mouseClick(m_strip.get(), Qt::LeftButton, Qt::ControlModifier, ItemCentre(1));
    EXPECT_EQ(m_strip->CountSelected(), 2);
    EXPECT_TRUE(heard.sources.empty()) << "modifier clicks announce nothing";
    // A press inside a larger selection keeps it; the release reduces it and announces.
    QTest::mousePress(m_strip.get(), Qt::LeftButton, Qt::NoModifier, ItemCentre(1));
    EXPECT_EQ(m_strip->CountSelected(), 2);
    QTest::mouseRelease(m_strip.get(), Qt::LeftButton, Qt::NoModifier, ItemCentre(1));
    EXPECT_TRUE(m_strip->GetShownItem(1)->IsSelected());
    EXPECT_EQ(m_strip->CountSelected(), 1);
    ASSERT_EQ(heard.sources.size(), 1u);
    EXPECT_EQ(heard.sources[0], second);

    // Shift with nothing selected before: from the clicked item to the last selected after it.
    QTest::mouseClick(m_strip.get(), Qt::LeftButton, Qt::NoModifier, ItemCentre(2));
    QTest::mouseClick(m_strip.get(), Qt::LeftButton, Qt::ShiftModifier, ItemCentre(0));
    EXPECT_EQ(m_strip->CountSelected(), 3);
    second->RemoveListener(&heard);
}

TEST_F(MediaStripTest, ReorderKeepsRelativeOrderAndUndoesInOneStep)
{
    m_strip->GetShownItem(0)->SetSelected(true);
    m_strip->GetShownItem(2)->SetSelected(true);
    ASSERT_TRUE(m_strip->BeginReorder());
    EXPECT_EQ(m_strip->GetShownCount(), 1);
    auto mime = OrderPayload();
    EXPECT_EQ(m_strip->OnDragEnter(mime.get(), Qt::NoModifier, QPoint(590, 50)), 2);
    m_strip->OnDragOver(mime.get(), Qt::NoModifier, QPoint(590, 50));
    EXPECT_EQ(m_strip->GetInsertionIndex(), 1);
    m_strip->OnDrop(mime.get(), 2, QPoint(590, 50));
    m_strip->EndReorder(KVAppMediaOrderWindow::DragEnd::Dropped);

    EXPECT_EQ(Slots(), (Strings{"B", "A", "C", "-", "-", "-"}));
    EXPECT_EQ(Titles(), (Strings{"Bravo", "Alpha", "Charlie", "-", "-", "-"}));
    EXPECT_EQ(m_strip->CountSelected(), 2);
    EXPECT_EQ(m_host.undoNames, Strings{"Media Order"});
    m_document->OnEditUndo();
    EXPECT_EQ(Slots(), (Strings{"A", "B", "C", "-", "-", "-"}));
    EXPECT_EQ(m_strip->GetShownCount(), 3);
    EXPECT_EQ(m_strip->GetShownItem(0)->m_mediaReference, u"A");
}

TEST_F(MediaStripTest, ADropBeforeAnyDragOverUsesTheDropPoint)
{
    m_strip->GetShownItem(2)->SetSelected(true);
    ASSERT_TRUE(m_strip->BeginReorder());
    auto mime = OrderPayload();
    m_strip->OnDragEnter(mime.get(), Qt::NoModifier, QPoint(0, 0));
    EXPECT_EQ(m_strip->GetInsertionIndex(), -1);
    m_strip->OnDrop(mime.get(), 2, GapBefore(0));
    m_strip->EndReorder(KVAppMediaOrderWindow::DragEnd::Dropped);
    EXPECT_EQ(Slots(), (Strings{"C", "A", "B", "-", "-", "-"}));
}

TEST_F(MediaStripTest, EscapeRestoresTheListAndARefusedDropRemovesTheMedia)
{
    struct Case {
        KVAppMediaOrderWindow::DragEnd end;
        Strings slots;
        size_t undoGroups;
    };
    const Case cases[] = {
        {KVAppMediaOrderWindow::DragEnd::Cancelled, {"A", "B", "C", "-", "-", "-"}, 0},
        {KVAppMediaOrderWindow::DragEnd::Refused, {"B", "-", "-", "-", "-", "-"}, 1},
    };
    for (const Case& c : cases) {
        m_strip->RebuildItems(true);
        m_strip->GetShownItem(0)->SetSelected(true);
        m_strip->GetShownItem(2)->SetSelected(true);
        ASSERT_TRUE(m_strip->BeginReorder());
        m_strip->EndReorder(c.end);
        EXPECT_EQ(Slots(), c.slots);
        EXPECT_EQ(m_host.undoNames.size(), c.undoGroups);
        EXPECT_EQ(m_strip->GetShownCount(), c.end == KVAppMediaOrderWindow::DragEnd::Cancelled ? 3 : 1);
    }
    m_document->OnEditUndo();
    EXPECT_EQ(Slots(), (Strings{"A", "B", "C", "-", "-", "-"}));
    EXPECT_EQ(Titles(), (Strings{"Alpha", "Bravo", "Charlie", "-", "-", "-"}));
    // Over a place that takes no drop, the drag shows the strip's own cursor.
    EXPECT_FALSE(KVAppMediaOrderWindow::NoDropCursor().isNull());
}

TEST_F(MediaStripTest, PicturesInsertBetweenAndReplaceOnAnItem)
{
    KVRef<KVOAssetImage> harbour = Picture(u"Harbour");
    KVRef<KVOAsset> held(harbour.get());
    auto mime = Payload(KVOAsset::kClipboardFormat, std::shared_ptr<void>(harbour.get(), [held](void*) {}));
    ASSERT_EQ(m_strip->OnDragEnter(mime.get(), Qt::NoModifier, GapBefore(1)), 1);
    EXPECT_EQ(m_strip->OnDragOver(mime.get(), Qt::ControlModifier, GapBefore(1)), 1) << "Ctrl copies";
    EXPECT_EQ(m_strip->OnDragOver(mime.get(), Qt::NoModifier, GapBefore(1)), 2);
    EXPECT_FALSE(m_strip->GetInsertionMark().isEmpty());
    m_strip->OnDrop(mime.get(), 2, GapBefore(1));
    EXPECT_EQ(Slots(), (Strings{"A", "__Harbour__Photo__", "B", "C", "-", "-"}));
    EXPECT_EQ(Titles(), (Strings{"Alpha", "Harbour", "Bravo", "Charlie", "-", "-"}));

    // Over an item a single picture replaces it.
    KVRef<KVOAssetImage> quay = Picture(u"Quay");
    KVRef<KVOAsset> heldQuay(quay.get());
    auto other = Payload(KVOAsset::kClipboardFormat, std::shared_ptr<void>(quay.get(), [heldQuay](void*) {}));
    m_strip->OnDragEnter(other.get(), Qt::NoModifier, ItemCentre(0));
    m_strip->OnDragOver(other.get(), Qt::NoModifier, ItemCentre(0));
    EXPECT_TRUE(m_strip->GetInsertionMark().isEmpty());
    EXPECT_TRUE(m_strip->GetShownItem(0)->IsSelected());
    m_strip->OnDrop(other.get(), 2, ItemCentre(0));
    EXPECT_EQ(Slots(), (Strings{"__Quay__Photo__", "__Harbour__Photo__", "B", "C", "-", "-"}));
    EXPECT_EQ(m_host.undoNames, (Strings{"Media Order", "Media Order"}));
    m_document->OnEditUndo();
    m_document->OnEditUndo();
    EXPECT_EQ(Slots(), (Strings{"A", "B", "C", "-", "-", "-"}));
    EXPECT_EQ(m_strip->GetShownCount(), 3);
}

TEST_F(MediaStripTest, AFullTourOnlyReplacesAndWarnsOnInsert)
{
    SetSlot(4, u"D", u"Delta");
    SetSlot(5, u"E", u"Echo");
    SetSlot(6, u"F", u"Foxtrot");
    ASSERT_EQ(m_strip->GetShownCount(), 6);
    KVRef<KVOAssetImage> harbour = Picture(u"Harbour");
    EXPECT_EQ(m_strip->InsertMedia(harbour.get(), 2, false, false), nullptr);
    EXPECT_EQ(m_strip->GetFullWarnings(), 1);
    EXPECT_EQ(Slots(), (Strings{"A", "B", "C", "D", "E", "F"}));
    EXPECT_NE(m_strip->InsertMedia(harbour.get(), 5, true, false), nullptr);
    EXPECT_EQ(Slots(), (Strings{"A", "B", "C", "D", "E", "__Harbour__Photo__"}));
}

TEST_F(MediaStripTest, AnAssetArrayInsertsInOrderAndNonPicturesAreRefused)
{
    auto assets = std::make_shared<KVAssetArray>();
    assets->push_back(KVRef<KVOAsset>(Picture(u"One").get()));
    assets->push_back(PlainAsset());
    assets->push_back(KVRef<KVOAsset>(Picture(u"Two").get()));
    auto mime = Payload(KVAppMediaOrderWindow::kAssetArrayFormat, assets);
    ASSERT_EQ(m_strip->OnDragEnter(mime.get(), Qt::NoModifier, ItemCentre(0)), 1);
    m_strip->OnDragOver(mime.get(), Qt::NoModifier, ItemCentre(0));
    EXPECT_EQ(m_strip->GetInsertionIndex(), 0);
    m_strip->OnDrop(mime.get(), 2, ItemCentre(0));
    EXPECT_EQ(Slots(), (Strings{"__One__Photo__", "__Two__Photo__", "A", "B", "C", "-"}));

    KVRef<KVOAsset> plain = PlainAsset();
    auto refused = Payload(KVOAsset::kClipboardFormat, std::shared_ptr<void>(plain.get(), [plain](void*) {}));
    EXPECT_EQ(m_strip->OnDragEnter(refused.get(), Qt::NoModifier, ItemCentre(0)), 0);
}

TEST_F(MediaStripTest, PayloadsFromAnotherProcessOrAnotherStripAreRefused)
{
    auto mime = OrderPayload();
    EXPECT_EQ(m_strip->OnDragEnter(mime.get(), Qt::NoModifier, ItemCentre(0)), 0) << "no reorder runs here";

    KVRef<KVOAssetImage> harbour = Picture(u"Harbour");
    KVRef<KVOAsset> held(harbour.get());
    auto asset = Payload(KVOAsset::kClipboardFormat, std::shared_ptr<void>(harbour.get(), [held](void*) {}));
    auto bytes = *kvp::GetFormatData(*asset, KVOAsset::kClipboardFormat);
    bytes[0] ^= 0x5A; // another process's id
    QMimeData foreign;
    kvp::SetFormatData(foreign, KVOAsset::kClipboardFormat, bytes);
    EXPECT_EQ(m_strip->OnDragEnter(&foreign, Qt::NoModifier, ItemCentre(0)), 0);
}

TEST_F(MediaStripTest, TooltipsAndResizes)
{
    KVAppMediaWindow* third = m_strip->GetShownItem(2);
    third->m_title.m_text.Empty();
    EXPECT_EQ(third->GetTooltipText(3), u"Media 3: Untitled Media");
    const QRect before = third->m_rect;
    m_strip->resize(601, 120);
    EXPECT_EQ(m_strip->GetShownItem(2)->m_rect, before) << "one pixel wider changes no layout";
    m_strip->resize(600, 200);
    EXPECT_GT(m_strip->GetThumbnailSize().height(), before.height());
}

TEST_F(MediaStripTest, PicturesDroppedFromTheDesktopAreImportedAndAppended)
{
    const std::string path = (m_folder.Path() / "Lighthouse.png").string();
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    int imports = 0;
    m_strip->SetFileImporter([&](const std::vector<std::string>& paths) {
        ++imports;
        std::vector<KVString> files;
        for (const std::string& p : paths)
            files.push_back(KVString::FromUtf8(p));
        m_document->ImportDroppedFiles(files, false);
    });
    auto send = [this](const QMimeData& mime) {
        QDragEnterEvent enter(ItemCentre(0), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_strip.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(ItemCentre(0)), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_strip.get(), &drop);
        return true;
    };
    // A web address, or one of our own drags that also names a file, is no desktop file drop.
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/Lighthouse.png"))});
    EXPECT_FALSE(send(web));
    QMimeData own;
    own.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    kvp::SetFormatData(own, KVOAsset::kClipboardFormat, kvp::HandlePayload(1));
    send(own);
    EXPECT_EQ(imports, 0);

    const size_t mediaBefore = ChildAssets(m_document->GetTheme()->GetPresentationAsset()->GetDefaultAssets()).size();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    ASSERT_TRUE(send(files));
    EXPECT_EQ(imports, 1);
    ASSERT_EQ(m_strip->GetShownCount(), 4) << "the picture is appended after the three shown";
    EXPECT_EQ(Slots()[0], "A");
    EXPECT_NE(Slots()[3], "-");
    EXPECT_NE(Titles()[3].find("Lighthouse"), std::string::npos) << Titles()[3];
    KVOAsset* folder = m_document->GetTheme()->GetPresentationAsset()->GetDefaultAssets();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(ChildAssets(folder).size(), mediaBefore + 1) << "imported into the tour's own media";
}
