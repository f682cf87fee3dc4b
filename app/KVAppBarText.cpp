// The colour of text that lies directly on a bar's background under the current look.
#include "app/KVAppBarText.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "platform/ui/VisualManager.h"

QColor ReadableBarTextColor(const kvp::VisualManager& look, const QWidget& bar, const QRect& area)
{
    // White as the dark looks write on their bars, and the light looks' own text colour.
    static const QColor kLight(0xFF, 0xFF, 0xFF);
    static const QColor kDark(0x20, 0x20, 0x20);
    const QRect sample = area.isEmpty() ? QRect(0, 0, 200, 22) : area;
    QImage image(sample.size(), QImage::Format_ARGB32_Premultiplied);
    // What the fill leaves open shows the window's own face.
    image.fill(bar.palette().color(QPalette::Window));
    {
        QPainter painter(&image);
        painter.translate(-sample.topLeft());
        look.FillBarBackground(painter, sample, bar);
    }
    long long total = 0;
    long long count = 0;
    // Every fourth pixel each way is enough for gradients and pictures.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            total += QColor::fromRgb(image.pixel(x, y)).lightness();
            ++count;
        }
    return count > 0 && total / count < 128 ? kLight : kDark;
}

void FollowBarTextColor(const kvp::VisualManager& look, QWidget& bar)
{
    const QColor text = ReadableBarTextColor(look, bar, bar.rect());
    QPalette colours = bar.palette();
    if (colours.color(QPalette::WindowText) == text && colours.color(QPalette::ButtonText) == text)
        return;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        colours.setColor(role, text);
    bar.setPalette(colours);
}
