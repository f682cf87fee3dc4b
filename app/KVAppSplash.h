// The splash window shown during start-up: the first frames of the built-in splash movie with
// the version texts, rendered once into a picture the size of a part of the screen.
#pragma once

#include <QImage>
#include <QWidget>

#include "document/settings/KVAppVersion.h"

class KVMemoryDIB;

class KVAppSplash : public QWidget {
public:
    // The screen width is divided by this for the splash's width.
    static constexpr double kScreenFraction = 3.85;

    // The size of the picture for a movie of that frame size (pixels) on a screen of that width;
    // a movie of height 0 keeps its own size.
    static QSize PictureSize(int screenWidth, int movieWidth, int movieHeight);

    // Renders the splash movie into a picture for a screen of that size (logical pixels) and
    // device pixel ratio: the picture holds device pixels and carries the ratio. False when there
    // is nothing to show.
    static bool RenderPicture(const KVAppVersion& version, const QSize& screen, qreal pixelRatio, QImage& picture,
                              bool& transparent);

    // The show-splash flag of the command line.
    static void SetShowSplash(bool show);
    // Shows the splash when allowed and none is shown.
    static void ShowSplash(const KVAppVersion& version);
    // Closes the splash (nothing when none is shown) and updates the main window.
    static void CloseSplash(QWidget* mainWindow);
    // The splash shown now, or null.
    static KVAppSplash* GetSplash();

    const QImage& GetPicture() const { return m_picture; }
    bool HasTransparency() const { return m_transparent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KVAppSplash(QImage picture, bool transparent);

    QImage m_picture;
    bool m_transparent;
};
