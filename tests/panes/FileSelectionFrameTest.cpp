// The start-page frame: picked files, new tours, the recent-file list and its activation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>

#include "app/KVAppCommandIds.h"
#include "app/KVOstrandApp.h"
#include "panes/KVAppFileSelectionFrame.h"
#include "panes/KVAppRecentFileList.h"
#include "panes/KVAppStartPageView.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/PrivateMessage.h"

namespace {

// A tour that opens when its path does not say "missing"; "dirty" ones ask to be saved.
struct Tour : kvp::Document {
    bool OnOpenDocument(const std::string& path) override
    {
        if (path.find("missing") != std::string::npos)
            return false;
        SetPathName(path);
        SetModifiedFlag(path.find("dirty") != std::string::npos);
        return true;
    }
};

// The view the frame holds, counting what the frame asks of it.
struct CountingView : KVAppStartPageView {
    using KVAppStartPageView::KVAppStartPageView;
    int layouts = 0;
    int stops = 0;
    void LayoutButtons() override { ++layouts; }
    void StopPreviews() override { ++stops; }
};

class FileSelectionFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.SetDocTemplate(std::make_unique<kvp::DocTemplate>([] { return std::make_unique<Tour>(); },
                                                                [](kvp::Document&) { return nullptr; }));
        m_recent.Add("/tours/missing.kvos");
        m_recent.Add("/tours/b.kvos");
        m_frame = std::make_unique<KVAppFileSelectionFrame>(&m_recent, [this](QWidget* parent) {
            m_view = new CountingView(parent);
            return m_view;
        });
    }
    void TearDown() override { m_frame.reset(); }

    int64_t Open(const std::string& path)
    {
        return kvp::SendPrivateMessage(m_frame.get(), {KVAppFileSelectionFrame::kMsgOpenFile, 0, path});
    }
    size_t OpenCount() const { return m_app.GetDocTemplate()->GetDocuments().size(); }

    KVOstrandApp m_app;
    KVAppRecentFileList m_recent;
    CountingView* m_view = nullptr;
    std::unique_ptr<KVAppFileSelectionFrame> m_frame;
};

TEST_F(FileSelectionFrameTest, TheFrameHoldsItsViewWithTheRecentFiles)
{
    ASSERT_EQ(m_frame->GetView(), m_view);
    EXPECT_EQ(m_view->GetRecentFileList(), &m_recent);
    EXPECT_EQ(m_view->layouts, 1) << "the initial update lays the buttons out";
    EXPECT_EQ(kvp::SendPrivateMessage(m_frame.get(), {KVAppFileSelectionFrame::kMsgDocumentClosed, 0, {}}), 1);
    EXPECT_EQ(m_view->layouts, 2);
    EXPECT_EQ(m_frame->GetActiveView(), m_view);
    EXPECT_EQ(KVAppFileSelectionFrame::LayoutSection(),
              m_app.GetData().GetFullProfilePath() + "Workspace\\Presentation\\File\\");
}

TEST_F(FileSelectionFrameTest, PickingFilesOpensOneTourAtATime)
{
    EXPECT_EQ(Open(""), 0);
    EXPECT_EQ(Open("/tours/a.kvos"), 1);
    EXPECT_EQ(OpenCount(), 1u);
    EXPECT_GE(m_view->stops, 1) << "previews stop before a tour opens";
    kvp::Document* first = m_app.FindOpenDocument("/tours/a.kvos");
    ASSERT_NE(first, nullptr);

    EXPECT_EQ(Open("/tours/a.kvos"), 1) << "the open tour is brought up";
    EXPECT_EQ(m_app.FindOpenDocument("/tours/a.kvos"), first) << "nothing closed";

    EXPECT_EQ(Open("/tours/b.kvos"), 1);
    EXPECT_EQ(OpenCount(), 1u) << "the other tour was closed first";
    EXPECT_NE(m_app.FindOpenDocument("/tours/b.kvos"), nullptr);
    EXPECT_TRUE(m_frame->GetPendingPath().empty());
}

TEST_F(FileSelectionFrameTest, AFileThatCannotBeOpenedLeavesTheRecentList)
{
    const int layouts = m_view->layouts;
    EXPECT_EQ(Open("/tours/missing.kvos"), 1);
    EXPECT_EQ(m_recent.Find("/tours/missing.kvos"), -1);
    EXPECT_EQ(m_recent.GetSize(), 1u);
    EXPECT_EQ(m_view->layouts, layouts + 1);
}

TEST_F(FileSelectionFrameTest, CancellingTheSavePromptKeepsTheCurrentTour)
{
    ASSERT_EQ(Open("/tours/dirty.kvos"), 1);
    int asked = 0;
    kvp::ModalAnswerer cancel([&](QDialog& dialog) {
        ++asked;
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->text().remove(u'&') == QStringLiteral("Cancel"))
                button->click();
        return 2;
    });
    EXPECT_EQ(Open("/tours/b.kvos"), 0);
    EXPECT_TRUE(m_frame->RouteCommand(KVAppIds::kFileNew));
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(OpenCount(), 1u);
    EXPECT_NE(m_app.FindOpenDocument("/tours/dirty.kvos"), nullptr);
}

TEST_F(FileSelectionFrameTest, NewTourClosesTheOpenOneAndLeavingTheStartPageStopsPreviews)
{
    ASSERT_EQ(Open("/tours/a.kvos"), 1);
    EXPECT_TRUE(m_frame->RouteCommand(KVAppIds::kFileNew));
    ASSERT_EQ(OpenCount(), 1u);
    EXPECT_EQ(m_app.FindOpenDocument("/tours/a.kvos"), nullptr);

    m_frame->show();
    EXPECT_TRUE(m_view->isVisible());
    const int stops = m_view->stops;
    m_frame->hide();
    EXPECT_EQ(m_view->stops, stops + 1);
    EXPECT_FALSE(m_view->isVisibleTo(m_frame.get()));

    kvp::CommandUI scene;
    scene.id = KVAppIds::kScenePane;
    m_frame->RouteUpdate(scene);
    EXPECT_EQ(scene.text.value_or("x"), "");
}

TEST(RecentFileListTest, NewestFirstAtMostEightAndFoundExactly)
{
    KVAppRecentFileList list;
    for (int i = 0; i < 10; ++i)
        list.Add("/t/" + std::to_string(i) + ".kvos");
    ASSERT_EQ(list.GetSize(), 8u);
    EXPECT_EQ(list[0], "/t/9.kvos");
    EXPECT_EQ(list.Find("/t/2.kvos"), 7);
    EXPECT_EQ(list.Find("/t/1.kvos"), -1);
    EXPECT_EQ(list.Find("/T/2.kvos"), -1) << "case-sensitive";
    list.Add("/t/5.kvos");
    EXPECT_EQ(list[0], "/t/5.kvos");
    EXPECT_EQ(list.GetSize(), 8u);
}

} // namespace
