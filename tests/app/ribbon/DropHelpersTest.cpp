// The drop window's defaults, the asset drag's cursors and when the drag stops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "app/ribbon/KVAppAssetListDropSource.h"
#include "app/ribbon/KVAppDropWindow.h"

namespace {

TEST(DropWindow, OneThatOverridesNothingRefusesEveryDrop)
{
    KVAppDropWindow window;
    QMimeData data;
    data.setText(QStringLiteral("asset"));
    EXPECT_EQ(window.OnDragEnter(data, {}, {}), KVAppDropWindow::kNone);
    EXPECT_EQ(window.OnDragOver(data, {}, {}), KVAppDropWindow::kNone);
    EXPECT_FALSE(window.OnDrop(data, KVAppDropWindow::kCopy, {}));
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enter);
    EXPECT_FALSE(enter.isAccepted());

    struct Taker : KVAppDropWindow {
        int OnDragEnter(const QMimeData&, Qt::KeyboardModifiers, const QPoint&) override { return kMove; }
    } taker;
    QDragEnterEvent again(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&taker, &again);
    EXPECT_TRUE(again.isAccepted());
    EXPECT_EQ(again.dropAction(), Qt::MoveAction);
}

TEST(AssetDragSource, CursorsAndTheEndOfTheDrag)
{
    const std::pair<int, int> cursors[] = {{0, 0}, {1, 538}, {4, 538}, {2, 539}, {3, -1}, {5, -1}};
    for (const auto& [effect, cursor] : cursors)
        EXPECT_EQ(KVAppAssetListDropSource::FeedbackCursor(effect), cursor) << effect;

    using Next = KVAppAssetListDropSource::Next;
    const struct {
        bool escape;
        Qt::MouseButtons buttons;
        Next next;
    } steps[] = {
        {false, Qt::LeftButton, Next::Continue},
        {false, Qt::NoButton, Next::Drop},
        {true, Qt::LeftButton, Next::Cancel},
        {false, Qt::LeftButton | Qt::RightButton, Next::Cancel},
        {false, Qt::MiddleButton, Next::Cancel},
    };
    for (const auto& s : steps)
        EXPECT_EQ(KVAppAssetListDropSource::QueryContinueDrag(s.escape, s.buttons), s.next);

    // The right button during a drag cancels it and takes the drag image away.
    KVAppAssetListDropSource source;
    std::vector<std::string> image;
    source.SetDragImage({[&] { image.push_back("begin"); }, [&] { image.push_back("move"); },
                         [&] { image.push_back("end"); }});
    source.OnBeginDrag();
    EXPECT_EQ(source.Step(false, Qt::LeftButton), Next::Continue);
    EXPECT_EQ(source.Step(false, Qt::LeftButton | Qt::RightButton), Next::Cancel);
    EXPECT_EQ(image, (std::vector<std::string>{"begin", "move", "end"}));
}

TEST(AssetDragSource, WhileTheDragRunsAnotherButtonOrEscapeCancelsItOnce)
{
    struct Case {
        const char* what;
        QEvent::Type type;
        Qt::MouseButtons buttons;
        int key;
        bool cancels;
    };
    const Case cases[] = {
        {"moving with the left button", QEvent::MouseMove, Qt::LeftButton, 0, false},
        {"the right button pressed", QEvent::MouseButtonPress, Qt::LeftButton | Qt::RightButton, 0, true},
        {"the middle button pressed", QEvent::MouseButtonPress, Qt::LeftButton | Qt::MiddleButton, 0, true},
        {"Escape", QEvent::KeyPress, Qt::NoButton, Qt::Key_Escape, true},
        {"another key", QEvent::KeyPress, Qt::NoButton, Qt::Key_A, false},
    };
    for (const Case& c : cases) {
        KVAppAssetListDropSource source;
        std::vector<std::string> image;
        source.SetDragImage({[&] { image.push_back("begin"); }, [&] { image.push_back("move"); },
                             [&] { image.push_back("end"); }});
        source.OnBeginDrag();
        int cancels = 0;
        KVAppAssetListDropSource::Watcher watcher(source, [&] { ++cancels; });
        QWidget window;
        window.installEventFilter(&watcher);
        for (int repeat = 0; repeat < 2; ++repeat) {
            if (c.type == QEvent::KeyPress) {
                QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
                QApplication::sendEvent(&window, &key);
            } else {
                const QPointF at(5, 5);
                const Qt::MouseButton button = c.buttons & Qt::RightButton    ? Qt::RightButton
                                               : c.buttons & Qt::MiddleButton ? Qt::MiddleButton
                                                                               : Qt::NoButton;
                QMouseEvent mouse(c.type, at, at, button, c.buttons, Qt::NoModifier);
                QApplication::sendEvent(&window, &mouse);
            }
        }
        EXPECT_EQ(cancels, c.cancels ? 1 : 0) << c.what;
        EXPECT_EQ(source.WasCancelled(), c.cancels) << c.what;
        EXPECT_EQ(!image.empty() && image.back() == "end", c.cancels) << c.what << ": the drag image goes";
    }
}

} // namespace
