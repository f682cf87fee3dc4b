// The publishing workspace's view.
#include "document/ui/KVAppPresentationPublishView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include "app/KVAppGradients.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppVisualManager.h"
#include "app/KVOstrandApp.h"
#include "document/publish/KVDocumentPublishing.h"
#include "document/publish/KVPublisher.h"
#include "document/publish/ui/KVAppPublishHost.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeView.h"
#include "document/ui/KVAppVelquistWindow.h"
#include "platform/ui/Cursors.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "assets/product/KVOPresentation.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

// The layout movie carries this flag in the preview.
constexpr uint32_t kPreviewMovieFlag = 0x10000;

} // namespace

KVAppPresentationPublishView::KVAppPresentationPublishView(KVAppThemeDoc& document, QWidget* parent)
    : kvp::View(&document, parent), m_theme(document)
{
    setObjectName(QStringLiteral("KVAppPresentationPublishView"));
    m_velquist = new KVAppVelquistWindow(this);
    m_velquist->setGeometry(0, 0, 100, 100);
    m_velquist->show();
}

KVAppPresentationPublishView::~KVAppPresentationPublishView()
{
    // The window and its player go before the view.
    delete m_velquist;
    m_velquist = nullptr;
}

bool KVAppPresentationPublishView::UpdateVelquistPreview()
{
    KVOPresentation* presentation = m_theme.GetDocument().GetPresentation();
    if (!m_velquist || !presentation)
        return false;
    kvp::WaitCursor wait;
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppPublishHost host(m_theme.GetDocument(), app ? app->GetMainFrame() : nullptr);
    KVPublisher publisher(MakePublishSource(m_theme.GetDocument()), host);
    uint32_t frameRate = 0;
    uint32_t background = 0;
    KVRect frame;
    KVRef<KVRenderDictionary> movie = publisher.BuildVelquistMovie(&frameRate, &background, &frame);
    if (!movie)
        return false;
    movie->SetFlags(movie->GetFlags() | kPreviewMovieFlag);
    std::unique_ptr<KVPresentationPlaybackPoint> tree(presentation->CopyPrintPlayback());
    return m_velquist->Setup(frame, movie.get(), std::move(tree), presentation->GetID(), &background, frameRate);
}

void KVAppPresentationPublishView::UpdateVelquistPreviewOf(KVAppThemeDoc& document)
{
    KVAppThemeView* tabs = document.GetTabView();
    if (auto* view = tabs ? dynamic_cast<KVAppPresentationPublishView*>(tabs->GetTabView(KVAppThemeView::kPublishTab))
                          : nullptr)
        view->UpdateVelquistPreview();
}

void KVAppPresentationPublishView::resizeEvent(QResizeEvent* event)
{
    kvp::View::resizeEvent(event);
    if (m_velquist)
        m_velquist->setGeometry(0, 0, width(), height());
}

void KVAppPresentationPublishView::paintEvent(QPaintEvent*)
{
    // The workspace background of the application's look, else the toolkit's button face.
    QPainter painter(this);
    KVOstrandApp* app = KVOstrandApp::Get();
    const auto* manager = app ? dynamic_cast<const KVAppVisualManager*>(&app->GetLooks().Get()) : nullptr;
    painter.fillRect(rect(), manager ? ColorFromRef(manager->GetFaceColor()) : palette().button().color());
}

void KVAppPresentationPublishView::keyPressEvent(QKeyEvent* event)
{
    // A key the movie leaves comes back up to this view: it is not sent down again.
    if (m_velquist && !m_forwarding) {
        m_forwarding = true;
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
        QCoreApplication::sendEvent(m_velquist, &copy);
        m_forwarding = false;
    }
    event->accept();
}

void KVAppPresentationPublishView::focusInEvent(QFocusEvent* event)
{
    kvp::View::focusInEvent(event);
    if (m_velquist)
        m_velquist->setFocus();
}

void KVAppPresentationPublishView::showEvent(QShowEvent* event)
{
    kvp::View::showEvent(event);
    // The preview is built when the workspace comes up and follows the layout choice after that.
    if (m_velquist && !m_velquist->GetRenderer())
        UpdateVelquistPreview();
}
