// The about box.
#include "app/KVAboutDlg.h"

#include <QPushButton>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMovieText.h"
#include "app/KVAppMovieWindow.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/ModalRunner.h"
#include "player/core/KVRenderer.h"

KVAboutDlg::KVAboutDlg(QWidget* parent, const KVAppVersion& version)
    : QDialog(parent), m_movie(new KVAppMovieWindow(this)), m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    kvp::WaitCursor wait;
    setWindowTitle(QStringLiteral("About Ostrand 2011"));
    m_movie->LoadMovie(KVAppIds::kMovieAbout);
    KVString major;
    major.LoadString(101);
    SetRootText(m_movie->GetPlayer(), KVString(u"mMajorVersion"), major + KVString::FromUtf8(version.majorText));
    KVString build;
    build.LoadString(102);
    SetRootText(m_movie->GetPlayer(), KVString(u"mBuild"), build + KVString::FromUtf8(version.buildText));

    const QSize movie = m_movie->GetMovieSize();
    m_movie->setGeometry(0, 0, movie.width(), movie.height());
    m_movie->SetViewSize(movie);
    m_movie->Step();
    const int buttonHeight = m_ok->sizeHint().height();
    m_ok->setGeometry(0, movie.height(), movie.width(), buttonHeight);
    m_ok->setDefault(true);
    QObject::connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(movie.width(), movie.height() + buttonHeight);
    m_movie->Start();
}

int KVAboutDlg::DoModal()
{
    return kvp::RunModal(*this);
}
