// The shared main of the window tests: the toolkit on its offscreen platform with a private
// runtime folder and no sound device, then GoogleTest.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/ui/ModalRunner.h"
#include "tests/support/TestMain.h"

namespace kvtest {

// `prepare` runs once the toolkit exists (the program's resources, for instance); `name` names
// the runtime folder.
inline int RunWindowTests(int argc, char** argv, const char* name,
                          std::initializer_list<RegisterFunction> registrations, void (*prepare)() = nullptr)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The toolkit checks its runtime folder when it starts: a private one from the outset.
    std::string runtime = (std::filesystem::temp_directory_path() / (std::string("ow-") + name + "-XXXXXX")).string();
    if (mkdtemp(runtime.data()))
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    QApplication toolkit(argc, argv);
    if (prepare)
        prepare();
    // Offscreen, nobody answers a dialog: one that no test expected fails that test at once
    // instead of waiting forever.
    const kvp::ModalAnswerer unexpected([](QDialog& dialog) {
        QString text = dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            text += QStringLiteral(" | ") + label->text();
        ADD_FAILURE() << "a dialog nobody expected: " << text.toStdString();
        return int(QDialog::Rejected);
    });
    const int result = RunAllTests(argc, argv, registrations);
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
    return result;
}

} // namespace kvtest
