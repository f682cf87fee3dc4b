// The whole program started as the user starts it, on a settings folder of the test's own, with
// the sample theme catalogued; tours are made through its File New command.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <QPoint>

#include "app/KVOstrandApp.h"
#include "document/ui/KVAppThemeDoc.h"
#include "tests/support/TempDir.h"

class QWidget;

namespace kvtest {

class RunningProgramTest : public ::testing::Test {
protected:
    // Starts the program with its main frame (no splash); false when it did not start.
    bool StartProgram();
    // File New, then the sample theme applied through the catalogue; null when either failed.
    KVAppThemeDoc* NewSampleTour();
    // Runs the work with the program's settings folder pointing at the test's folder.
    void WithPrivateSettings(const std::function<void()>& work);
    // Runs the toolkit's pending events (deferred deletes included).
    static void Drain();
    // A left click at a point of the widget.
    static void ClickAt(QWidget& widget, const QPoint& point);

    TempDir m_folder;
    KVOstrandApp m_app;
};

} // namespace kvtest
