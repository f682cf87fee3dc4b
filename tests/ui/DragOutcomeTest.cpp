// A drag ended by Escape is told apart from one released where nothing takes the drop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/DragSource.h"

namespace {

enum class Step { Escape, Release };

// The outcome a watcher reports after the events of a drag reached the application.
kvp::DragOutcome EndedBy(std::initializer_list<Step> steps, Qt::DropAction action)
{
    QWidget window;
    kvp::DragEndWatcher watcher;
    qApp->installEventFilter(&watcher);
    for (Step step : steps) {
        if (step == Step::Escape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&window, &escape);
        } else {
            const QPointF at(500, 500);
            QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&window, &release);
        }
    }
    qApp->removeEventFilter(&watcher);
    return watcher.Outcome(action);
}

TEST(DragOutcomeTest, EscapeCancelsAReleaseOutsideDoesNot)
{
    struct Case {
        const char* what;
        std::initializer_list<Step> steps;
        Qt::DropAction action;
        bool cancelled;
    };
    const Case cases[] = {
        {"Escape", {Step::Escape}, Qt::IgnoreAction, true},
        {"released where nobody accepts", {Step::Release}, Qt::IgnoreAction, false},
        {"released, then Escape", {Step::Release, Step::Escape}, Qt::IgnoreAction, false},
        {"Escape, then a release", {Step::Escape, Step::Release}, Qt::IgnoreAction, true},
        {"the toolkit ended it unseen", {}, Qt::IgnoreAction, true},
        {"a drop that was taken", {Step::Release}, Qt::MoveAction, false},
    };
    for (const Case& c : cases) {
        const kvp::DragOutcome outcome = EndedBy(c.steps, c.action);
        EXPECT_EQ(outcome.action, c.action) << c.what;
        EXPECT_EQ(outcome.cancelled, c.cancelled) << c.what;
    }
}

} // namespace
