// The running program's fixture.
#include "tests/support/RunningProgramTest.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdlib>
#include <string>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "document/settings/KVThemeCatalog.h"

namespace kvtest {

void RunningProgramTest::WithPrivateSettings(const std::function<void()>& work)
{
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    work();
    previous ? setenv("XDG_CONFIG_HOME", kept.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

bool RunningProgramTest::StartProgram()
{
    bool started = false;
    WithPrivateSettings([&] { started = m_app.InitInstance({"--no-splash"}); });
    // The offscreen screen is smaller than the frame's own size, which the tests lay out in.
    if (started && m_app.GetMainFrame())
        m_app.GetMainFrame()->resize(1100, 750);
    if (started && m_app.GetThemeCatalog().GetCount() == 0)
        m_app.ScanThemeFolder(std::filesystem::path(OW_SAMPLE_THEME_FILE).parent_path());
    return started;
}

KVAppThemeDoc* RunningProgramTest::NewSampleTour()
{
    KVAppMainFrame* main = m_app.GetMainFrame();
    if (!main || !main->RouteCommand(KVAppIds::kFileNew))
        return nullptr;
    Drain();
    auto* tour = dynamic_cast<KVAppThemeDoc*>(main->GetActiveDocument());
    if (!tour || m_app.GetThemeCatalog().GetCount() == 0)
        return nullptr;
    const KVThemeCatalogEntry& entry = m_app.GetThemeCatalog().GetEntries().front();
    return tour->ApplyTheme(entry.filePath, entry.info.themeId) ? tour : nullptr;
}

void RunningProgramTest::Drain()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void RunningProgramTest::ClickAt(QWidget& widget, const QPoint& point)
{
    QMouseEvent press(QEvent::MouseButtonPress, point, widget.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget.mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

} // namespace kvtest
