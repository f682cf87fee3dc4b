// The tour windows' fixture.
#include "tests/docwin/DocWindowsFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include "core/undo/KVUndoManager.h"
#include "document/settings/KVThemeCatalog.h"
#include "platform/ui/DocTemplate.h"

namespace kvtest {

std::filesystem::path SampleThemeFile()
{
    return OW_SAMPLE_THEME_FILE;
}

void DocWindowsTest::SetUp()
{
    m_app = std::make_unique<KVOstrandApp>();
    m_app->GetData().OpenProfile(m_folder / "profile.ini");
    m_app->ScanThemeFolder(SampleThemeFile().parent_path());
    ASSERT_EQ(m_app->GetThemeCatalog().GetCount(), 1) << "the sample theme is catalogued";
    m_app->SetDocTemplate(KVAppThemeDoc::MakeDocTemplate());
}

void DocWindowsTest::TearDown()
{
    if (m_app->GetDocTemplate())
        m_app->GetDocTemplate()->CloseAllDocuments();
    Drain();
    BindUndoDocument(nullptr, nullptr, nullptr);
    m_app.reset();
}

void DocWindowsTest::Drain()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

KVAppThemeDoc* DocWindowsTest::NewTour()
{
    return dynamic_cast<KVAppThemeDoc*>(m_app->OpenDocumentFile(std::string()));
}

KVAppThemeDoc* DocWindowsTest::SampleTour()
{
    KVAppThemeDoc* tour = NewTour();
    if (!tour)
        return nullptr;
    const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
    EXPECT_TRUE(tour->ApplyTheme(entry.filePath, entry.info.themeId));
    return tour;
}

} // namespace kvtest
