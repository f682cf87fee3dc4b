// A theme card's picture: the snapshot stream of a tour file, read without opening the tour.
#include "document/ui/KVAppThemeCardPreview.h"

#include <QPainter>

#include "core/file/KVArchive.h"
#include "core/file/KVStorage.h"
#include "core/object/KVException.h"
#include "core/pixels/KVMemoryDIB.h"
#include "document/model/KVDocumentStreams.h"
#include "platform/ui/SurfaceImage.h"

namespace {

// Snapshots are stage pictures; anything larger than this is not one.
constexpr int32_t kLargestSide = 8192;

} // namespace

KVAppThemeCardPreview::KVAppThemeCardPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KVAppThemeCardPreview"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

KVString KVAppThemeCardPreview::TitleOf(const KVString& path)
{
    int cut = path.ReverseFind(u'\\');
    cut = std::max(cut, path.ReverseFind(u'/'));
    KVString title = cut >= 0 ? path.Mid(cut + 1) : path;
    if (const int dot = title.ReverseFind(u'.'); dot >= 0)
        title = title.Left(dot);
    return title;
}

bool KVAppThemeCardPreview::LoadFileInfo(const KVString& path)
{
    m_path = path;
    m_title = TitleOf(path);
    m_snapshot = QImage();
    m_background = 0;
    update();
    if (path.IsEmpty())
        return true;
    KVStorage storage;
    if (!storage.Open(path, KVFile::modeRead | KVFile::shareDenyWrite))
        return false;
    try {
        KVArchive ar(&storage, KVArchive::modeLoad);
        if (ar.OpenStream(KVDocumentStreams::kPreviewSnapshot, KVFile::modeRead)) {
            KVMemoryDIB picture;
            picture.Serialize(ar);
            m_background = ar.ReadDWord();
            if (picture.IsValid() && picture.GetWidth() > 0 && picture.GetHeight() != 0 &&
                picture.GetWidth() <= kLargestSide && std::abs(picture.GetHeight()) <= kLargestSide)
                m_snapshot = kvp::CopySurface(picture);
        }
    } catch (KVException* e) {
        // A damaged stream shows the title, as a file without a snapshot does.
        KVCaughtException guard(e);
        m_snapshot = QImage();
    }
    update();
    return true;
}

void KVAppThemeCardPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor stage = m_snapshot.isNull()
                             ? palette().mid().color()
                             : QColor(m_background >> 24, (m_background >> 16) & 0xFF, (m_background >> 8) & 0xFF);
    painter.fillRect(rect(), stage);
    if (!m_snapshot.isNull()) {
        const QSize drawn = m_snapshot.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_snapshot);
    } else if (!m_title.IsEmpty()) {
        painter.setPen(palette().base().color());
        painter.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(m_title.ToUtf8()));
    }
    painter.setPen(palette().dark().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
