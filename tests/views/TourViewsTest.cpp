// The tour's publish and listing views in its tab view, and the print preview inside its frame.
#include <QApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QTabWidget>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppPrintPreviewView.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonButton.h"
#include "app/ribbon/KVAppRibbonCategory.h"
#include "assets/product/KVOPresentation.h"
#include "document/settings/KVSettingNames.h"
#include "document/ui/KVAppPresentationInfoView.h"
#include "document/ui/KVAppPresentationPublishView.h"
#include "document/ui/KVAppStagePrintSource.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeView.h"
#include "document/ui/KVAppVelquistWindow.h"
#include "platform/ui/ModalRunner.h"
#include "player/core/KVRenderer.h"
#include "tests/docwin/DocWindowsFixture.h"
#include "tests/support/RunningProgramTest.h"

namespace kvtest {
namespace {

using TourViewsTest = DocWindowsTest;

template <class View>
View* TabView(KVAppThemeDoc& tour, KVAppThemeView::Tab tab)
{
    return tour.GetTabView() ? dynamic_cast<View*>(tour.GetTabView()->GetTabView(tab)) : nullptr;
}

TEST_F(TourViewsTest, ThePublishViewPlaysTheLayoutMovieAndPassesKeysToIt)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    auto* view = TabView<KVAppPresentationPublishView>(*tour, KVAppThemeView::kPublishTab);
    ASSERT_NE(view, nullptr);
    KVAppVelquistWindow* window = view->GetVelquistWindow();
    ASSERT_NE(window, nullptr);

    // The frame stays hidden: the toolkit then delivers the resize when asked.
    for (const QSize size : {QSize(640, 480), QSize(500, 300)}) {
        view->resize(size);
        QResizeEvent resized(size, QSize());
        QApplication::sendEvent(view, &resized);
        EXPECT_EQ(window->geometry(), QRect(QPoint(0, 0), size));
    }
    ASSERT_TRUE(view->UpdateVelquistPreview());
    ASSERT_NE(window->GetRenderer(), nullptr);
    EXPECT_NE(window->GetFirstPoint(), nullptr) << "the tour's printable stops are in the movie";

    QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    QApplication::sendEvent(view, &key);
    EXPECT_EQ(window->GetRenderer()->GetLastKeyChar(), u'n') << "the key reached the movie's player";
}

TEST_F(TourViewsTest, TheInformationViewHoldsTheTwoFormsAndAppliesThemWhenTheWorkspaceIsLeft)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    auto* view = TabView<KVAppPresentationInfoView>(*tour, KVAppThemeView::kListingTab);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(KVAppPresentationInfoView::Of(*tour), view);
    ASSERT_EQ(view->GetTabs()->count(), 2);
    EXPECT_EQ(view->GetTabs()->tabText(0), QStringLiteral("Property Information"));
    EXPECT_EQ(view->GetTabs()->tabText(1), QStringLiteral("Common Information"));
    EXPECT_EQ(view->GetTabs()->currentIndex(), KVAppPresentationInfoView::kPropertyTab);
    ASSERT_NE(view->GetPropertyForm(), nullptr);
    ASSERT_NE(view->GetCommonForm(), nullptr);

    // A contact name typed in the listing workspace reaches the settings and the tour when the
    // workspace is left.
    KVOPresentation* presentation = tour->GetDocument().GetPresentation();
    ASSERT_NE(presentation, nullptr);
    tour->SetWorkspaceMode(14);
    view->GetCommonForm()->SetControlText(1126, KVString(u"Ann Quay"));
    tour->SetWorkspaceMode(12);
    EXPECT_EQ(m_app->GetSectionString(KVSettingNames::kCommonData, "ContactName"), KVString(u"Ann Quay"));
    EXPECT_EQ(presentation->GetProperty(14).m_value, KVString(u"Ann Quay"));

    // Leaving another workspace does not apply the forms.
    view->GetCommonForm()->SetControlText(1126, KVString(u"Not Applied"));
    tour->SetWorkspaceMode(11);
    EXPECT_EQ(m_app->GetSectionString(KVSettingNames::kCommonData, "ContactName"), KVString(u"Ann Quay"));
}

TEST_F(TourViewsTest, PrintPreviewOpensInTheFrameWithOneOrTwoPagesAndPageNumbers)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeFrame* frame = tour->GetFrame();
    ASSERT_NE(frame, nullptr);
    kvp::View* before = frame->GetActiveView();
    ASSERT_TRUE(KVAppStagePrintSource::StartPreview(*tour));
    auto* preview = dynamic_cast<KVAppPrintPreviewView*>(frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(KVAppPrintPreviewView::GetOpenCount(), 1);
    ASSERT_GE(preview->GetPageCount(), 1);
    EXPECT_EQ(preview->GetPageText(), QStringLiteral("Page 1"));

    preview->SetPagesShown(2);
    EXPECT_EQ(preview->GetPreviewWidget()->viewMode(), QPrintPreviewWidget::FacingPagesView);
    EXPECT_EQ(preview->GetPageText(), QStringLiteral("Pages 1-2"));
    kvp::CommandUI state;
    state.id = KVAppPrintPreviewView::kOneTwoPages;
    preview->RouteUpdate(state);
    EXPECT_EQ(state.text.value_or(""), "1") << "with two pages shown the button offers one";
    preview->SetPagesShown(1);
    preview->RouteUpdate(state);
    EXPECT_EQ(state.text.value_or(""), "2");

    ASSERT_TRUE(preview->RouteCommand(KVAppPrintPreviewView::kClosePreview));
    Drain();
    EXPECT_EQ(KVAppPrintPreviewView::GetOpenCount(), 0);
    EXPECT_EQ(frame->GetActiveView(), before);
}

TEST_F(TourViewsTest, APreviewWithNothingToPrintSaysSoAndLeavesTheFrame)
{
    KVAppThemeDoc* tour = NewTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeFrame* frame = tour->GetFrame();
    ASSERT_NE(frame, nullptr);
    kvp::View* before = frame->GetActiveView();
    QString shown;
    kvp::ModalAnswerer answer([&](QDialog& box) {
        if (auto* message = dynamic_cast<QMessageBox*>(&box))
            shown = message->text();
        return QMessageBox::Ok;
    });
    EXPECT_FALSE(KVAppPrintPreviewView::StartPrintPreview(*frame, nullptr));
    EXPECT_EQ(shown, QStringLiteral("Command failed."));
    EXPECT_EQ(frame->GetActiveView(), before);
    EXPECT_EQ(KVAppPrintPreviewView::GetOpenCount(), 0);
}

using PrintPreviewRibbon = RunningProgramTest;

TEST_F(PrintPreviewRibbon, TheRibbonStaysInPreviewModeUntilTheLastPreviewCloses)
{
    ASSERT_TRUE(StartProgram());
    KVOstrandApp& app = m_app;
    KVAppMainFrame* main = app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    KVAppThemeDoc* tour = NewSampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppRibbonBar* ribbon = main->GetRibbonBar();
    ASSERT_NE(ribbon, nullptr);
    KVAppRibbonCategory* shownBefore = ribbon->GetActiveCategory();

    ASSERT_TRUE(KVAppStagePrintSource::StartPreview(*tour));
    KVAppRibbonCategory* previewCategory = ribbon->GetActiveCategory();
    ASSERT_NE(previewCategory, nullptr);
    EXPECT_EQ(previewCategory->GetName(), QStringLiteral("Print Preview"));
    for (int i = 0; i < ribbon->GetCategoryCount(); ++i) {
        if (ribbon->GetCategory(i) != previewCategory) {
            EXPECT_FALSE(ribbon->GetCategory(i)->IsVisible()) << i;
        }
    }
    auto* first = dynamic_cast<KVAppPrintPreviewView*>(tour->GetFrame()->GetActiveView());
    ASSERT_NE(first, nullptr);

    // A second preview does not switch the ribbon again; closing the first leaves it in preview.
    ASSERT_TRUE(KVAppStagePrintSource::StartPreview(*tour));
    auto* second = dynamic_cast<KVAppPrintPreviewView*>(tour->GetFrame()->GetActiveView());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(KVAppPrintPreviewView::GetOpenCount(), 2);
    first->ClosePreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ribbon->GetActiveCategory(), previewCategory);
    EXPECT_TRUE(previewCategory->IsVisible());

    // The pages button's picture follows the pages shown at the next update.
    auto* pages = ribbon->FindElement<KVAppRibbonButton>(KVAppPrintPreviewView::kOneTwoPages,
                                                         KVAppRibbonElement::Kind::Button);
    ASSERT_NE(pages, nullptr);
    second->SetPagesShown(2);
    EXPECT_EQ(pages->GetLargeImage(), KVAppPrintPreviewView::kTwoPagesImage);
    second->SetPagesShown(1);
    EXPECT_EQ(pages->GetLargeImage(), KVAppPrintPreviewView::kOnePageImage);

    second->ClosePreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(previewCategory->IsVisible());
    EXPECT_EQ(ribbon->GetActiveCategory(), shownBefore);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
} // namespace kvtest
