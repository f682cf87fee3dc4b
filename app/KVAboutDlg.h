// The about box: the built-in about movie playing above an OK button as wide as the movie.
#pragma once

#include <QDialog>

#include "document/settings/KVAppVersion.h"

class KVAppMovieWindow;
class QPushButton;

class KVAboutDlg : public QDialog {
public:
    KVAboutDlg(QWidget* parent, const KVAppVersion& version);

    int DoModal();
    KVAppMovieWindow* GetMovieWindow() const { return m_movie; }
    QPushButton* GetOkButton() const { return m_ok; }

private:
    KVAppMovieWindow* m_movie;
    QPushButton* m_ok;
};
