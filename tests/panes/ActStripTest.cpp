// The act strip on a sample tour: its panes follow the acts, a click selects one, the name edit
// renames the selected act and "Delete Current Act" deletes it unless a layout still uses it; the
// panes take the act thumbnail size and show the act's picture at its own size.
#include <QLineEdit>
#include <QTest>

#include "assets/product/KVOPresentation.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVAppIntegratedToolBar.h"
#include "panes/KVAppPresentationSectionPreviewWindow.h"
#include "panes/KVAppPresentationSectionToolbar.h"
#include "panes/KVAppPresentationSectionWindow.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLists.h"
#include "presentation/model/KVPresentationSection.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

class ActStripTest : public kvtest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        m_document = NewTour();
        m_strip.resize(220, 600);
        m_strip.SetNameEdit(&m_edit);
        m_strip.SetMessageHandler([this](uint32_t id) { m_messages.push_back(id); });
        m_strip.show();
        m_strip.SetPresentation(Tour());
    }
    void TearDown() override
    {
        m_strip.SetPresentation(nullptr);
        m_document.reset();
        DocumentTest::TearDown();
    }
    KVOPresentation* Tour() { return m_document->GetPresentation(); }
    KVPresentationSection* AddUnusedAct()
    {
        KVUndoGroup group(u"Add Act");
        KVRef<KVPresentationSection> act(Tour()->CreateSection());
        act->SetName(u"Spare");
        Tour()->AddSection(act.get());
        return act.get();
    }

    std::unique_ptr<KVPresentationDocument> m_document;
    QLineEdit m_edit;
    KVAppPresentationSectionPreviewWindow m_strip;
    std::vector<uint32_t> m_messages;
};

TEST_F(ActStripTest, PanesFollowTheActsAndAClickSelects)
{
    KVPresentationSection* first = Tour()->GetCurrentLayout()->GetSection();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_strip.GetActCount(), Tour()->GetSectionList()->GetCount());
    EXPECT_EQ(m_strip.GetCurrentAct(), first);
    auto selected = [&] {
        std::vector<KVPresentationSection*> out;
        for (int i = 0; i < m_strip.GetActCount(); ++i)
            if (m_strip.GetPane(i)->IsSelected())
                out.push_back(m_strip.GetPane(i)->GetSection());
        return out;
    };
    EXPECT_EQ(selected(), std::vector<KVPresentationSection*>{first});
    EXPECT_EQ(m_edit.text().toStdString(), first->GetName().ToUtf8());

    KVPresentationSection* spare = AddUnusedAct();
    const int last = m_strip.GetActCount() - 1;
    ASSERT_EQ(m_strip.GetPane(last)->GetSection(), spare);
    QTest::mouseClick(m_strip.GetPane(last), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(m_strip.GetCurrentAct(), spare);
    EXPECT_EQ(selected(), std::vector<KVPresentationSection*>{spare});
    EXPECT_EQ(m_edit.text().toStdString(), spare->GetName().ToUtf8());
}

TEST_F(ActStripTest, RenamingTheCurrentActIsUndoableAndRefusesAnEmptyName)
{
    KVPresentationSection* act = m_strip.GetCurrentAct();
    const std::string old = act->GetName().ToUtf8();
    m_edit.setText(QStringLiteral("Quay"));
    ASSERT_TRUE(m_strip.RenameCurrentAct());
    EXPECT_EQ(act->GetName(), u"Quay");
    EXPECT_EQ(m_host.undoNames.front(), "Change Name From \"" + old + "\" to \"Quay\"");
    m_document->OnEditUndo();
    EXPECT_EQ(act->GetName().ToUtf8(), old);
    EXPECT_EQ(m_edit.text().toStdString(), old) << "the edit follows the undone name";

    m_edit.setText(QString());
    EXPECT_FALSE(m_strip.RenameCurrentAct());
    EXPECT_EQ(m_messages, std::vector<uint32_t>{20006});
    EXPECT_EQ(m_edit.text().toStdString(), old);
}

TEST_F(ActStripTest, DeletingAnActInUseIsRefusedAndAnUnusedOneGoes)
{
    const int acts = m_strip.GetActCount();
    EXPECT_FALSE(m_strip.DeleteCurrentAct());
    EXPECT_EQ(m_messages, std::vector<uint32_t>{22030});
    EXPECT_EQ(m_strip.GetActCount(), acts);

    AddUnusedAct();
    QTest::mouseClick(m_strip.GetPane(acts), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(m_strip.DeleteCurrentAct());
    EXPECT_EQ(m_strip.GetActCount(), acts);
    EXPECT_EQ(m_strip.GetCurrentAct(), Tour()->GetCurrentLayout()->GetSection());
    m_document->OnEditUndo();
    EXPECT_EQ(m_strip.GetActCount(), acts + 1);
}

TEST_F(ActStripTest, PanesTakeTheActThumbnailSizeAndShowThePictureUncut)
{
    // Until the tour computes its act thumbnail size, the size it will compute; the strip's width
    // does not enter into it.
    const KVPoint stage = Tour()->GetThumbnailSize();
    const double scale = Tour()->GetScaleFactor();
    const QSize thumbnail(static_cast<int>(stage.x * scale), static_cast<int>(stage.y * scale));
    ASSERT_GT(thumbnail.width(), 0);
    const QSize cell = thumbnail + QSize(6, 25);
    for (const int width : {220, 400}) {
        m_strip.resize(width, 600);
        EXPECT_EQ(m_strip.GetCellSize(), cell) << width;
        EXPECT_EQ(m_strip.GetPane(0)->size(), cell) << width;
    }
    Tour()->UpdateActThumbnailSize();
    m_strip.resize(300, 600);
    EXPECT_EQ(m_strip.GetCellSize(), cell);

    // The act's thumbnail (its first stops side by side, wider than the pane) is drawn at its own
    // size below the name, cut off by the pane rather than shrunk into it.
    KVMemoryDIB picture;
    ASSERT_TRUE(picture.Create(3 * cell.width(), cell.height(), 32));
    picture.Fill(0xFFC81414);
    KVAppPresentationSectionWindow* pane = m_strip.GetPane(0);
    pane->GetSection()->SetThumbnail(picture);
    EXPECT_EQ(pane->GetPicture().size(), QSize(picture.GetWidth(), picture.GetHeight()));
    const QImage shown = pane->grab().toImage();
    for (const QPoint at : {QPoint(6, 23), QPoint(cell.width() - 2, cell.height() - 2)}) {
        const QColor colour = shown.pixelColor(at);
        EXPECT_TRUE(colour.red() > 150 && colour.green() < 60 && colour.blue() < 60)
            << "(" << at.x() << ", " << at.y() << ") is " << colour.name().toStdString();
    }
}

TEST_F(ActStripTest, TheNameEditRunsFromTheButtonToNearThePanesEdge)
{
    KVAppPresentationSectionToolbar pane;
    pane.resize(300, 500);
    pane.show();
    QAction* remove = pane.GetToolBar()->FindCommand(KVAppPresentationSectionPreviewWindow::kCmdDeleteAct);
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->icon().isNull()) << "the button shows its picture";
    for (const int width : {300, 420}) {
        pane.resize(width, 500);
        QLineEdit* edit = pane.GetNameEdit();
        ASSERT_TRUE(edit->isVisible()) << width;
        const QRect inPane(edit->mapTo(&pane, QPoint(0, 0)), edit->size());
        EXPECT_EQ(inPane.x() + inPane.width(), width - 10) << width;
        const QWidget* button = pane.GetToolBar()->widgetForAction(remove);
        EXPECT_GT(inPane.x(), button->mapTo(&pane, QPoint(button->width(), 0)).x()) << "beside the button";
        EXPECT_EQ(pane.GetStrip()->geometry().top(), KVAppPresentationSectionToolbar::kBarHeight);
    }
}

} // namespace

TEST_F(ActStripTest, PanesFollowTheStripToAnotherTour)
{
    // The tour's theme applied again: the document's tour is replaced by a new one.
    std::unique_ptr<KVPresentationDocument> other = NewTour();
    m_strip.SetPresentation(other->GetPresentation());
    m_document = std::move(other);
    ASSERT_GT(m_strip.GetActCount(), 0);
    for (int i = 0; i < m_strip.GetActCount(); ++i) {
        EXPECT_EQ(m_strip.GetPane(i)->GetPresentation(), Tour()) << i;
        m_strip.GetPane(i)->grab();
    }
}
