// The frame window: docking layouts kept per mode in the profile, closing, dropped files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "platform/profile/Profile.h"
#include "platform/ui/FrameWindow.h"
#include "tests/support/TempDir.h"

namespace {

struct Frame : kvp::FrameWindow {
    Frame()
    {
        for (const char* name : {"Gallery", "Timeline"}) {
            auto* pane = new QDockWidget(QString::fromUtf8(name), this);
            pane->setObjectName(QString::fromUtf8(name));
            pane->setWidget(new QWidget(pane));
            AddPane(pane, Qt::LeftDockWidgetArea);
        }
        resize(800, 600);
    }
    QDockWidget* Pane(const char* name) { return findChild<QDockWidget*>(QString::fromUtf8(name)); }
    void OnDropFiles(const std::vector<std::string>& paths) override { dropped = paths; }
    bool OnClose() override { return allowClose; }
    std::vector<std::string> dropped;
    bool allowClose = true;
};

TEST(FrameWindowTest, DockingLayoutsAreKeptPerModeInTheProfile)
{
    kvtest::TempDir folder;
    kvp::Profile profile(folder / "settings.conf");
    {
        Frame frame;
        frame.show();
        frame.addDockWidget(Qt::BottomDockWidgetArea, frame.Pane("Timeline"));
        EXPECT_TRUE(frame.SaveLayout(profile, "Workspace\\Authoring"));
        frame.addDockWidget(Qt::RightDockWidgetArea, frame.Pane("Timeline"));
        EXPECT_TRUE(frame.SaveLayout(profile, "Workspace\\Publish"));
    }
    kvp::Profile reread(folder / "settings.conf");
    Frame frame;
    frame.show();
    EXPECT_FALSE(frame.LoadLayout(reread, "Workspace\\Nothing"));
    ASSERT_TRUE(frame.LoadLayout(reread, "Workspace\\Authoring"));
    EXPECT_EQ(frame.dockWidgetArea(frame.Pane("Timeline")), Qt::BottomDockWidgetArea);
    ASSERT_TRUE(frame.LoadLayout(reread, "Workspace\\Publish"));
    EXPECT_EQ(frame.dockWidgetArea(frame.Pane("Timeline")), Qt::RightDockWidgetArea);
}

TEST(FrameWindowTest, CloseAsksTheFrame)
{
    Frame frame;
    frame.show();
    frame.allowClose = false;
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    frame.allowClose = true;
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(frame.isVisible());
}

TEST(FrameWindowTest, DroppedLocalFilesReachTheFrameOtherAddressesAreRefused)
{
    Frame frame;
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/b c.kvot"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    EXPECT_EQ(frame.dropped, (std::vector<std::string>{"/tmp/a.png", "/tmp/b c.kvot"}));

    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a.png"))});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QApplication::sendEvent(&frame, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
