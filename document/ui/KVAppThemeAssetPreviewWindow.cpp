// The theme asset preview: its renderer, the placement of each asset kind, conversion progress
// handed over from the worker thread, and the painting with the progress veil.
#include "document/ui/KVAppThemeAssetPreviewWindow.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include "app/KVOstrandApp.h"
#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/sources/KVOAssetSource.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/pixels/KVMemoryDIB.h"
#include "panes/KVPreviewHostCallbacks.h"
#include "platform/ui/SurfaceImage.h"
#include "platform/ui/VisualManager.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace {

// Asset kinds that show something.
constexpr int32_t kDesignElement = 2;
constexpr int32_t kImage = 3;
constexpr int32_t kSound = 4;
constexpr int32_t kVideo = 5;
constexpr int32_t kMovieClip = 6;
constexpr int32_t kFont = 7;

} // namespace

// The conversion worker reports through this: the window may be gone by the time the report
// reaches the UI thread.
struct KVAppThemeAssetPreviewWindow::Relay {
    QPointer<KVAppThemeAssetPreviewWindow> window;
};

KVAppThemeAssetPreviewWindow::KVAppThemeAssetPreviewWindow(QWidget* parent)
    : QWidget(parent), m_relay(std::make_shared<Relay>()), m_timers(this, [this](uint32_t id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("KVAppThemeAssetPreviewWindow"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_relay->window = this;
    RegisterCommands();
}

KVAppThemeAssetPreviewWindow::~KVAppThemeAssetPreviewWindow()
{
    DetachObserver();
    m_timers.KillAll();
    m_relay->window = nullptr;
    if (m_theme)
        m_theme->RemoveListener(this);
}

QSize KVAppThemeAssetPreviewWindow::FitPicture(int cw, int ch, int w, int h)
{
    if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0)
        return QSize(0, 0);
    const double ratio = static_cast<double>(w) / h;
    if (static_cast<double>(cw) / ch > ratio)
        return QSize(static_cast<int>(ratio * ch), ch);
    return QSize(cw, static_cast<int>(cw / ratio));
}

void KVAppThemeAssetPreviewWindow::PaintProgressVeil(QImage& target, const QImage& bar, int percent)
{
    const int done = percent * target.width() / 100;
    QPainter painter(&target);
    painter.setOpacity(kVeilAlpha / 255.0);
    const QRect strip(done + 1, 0, target.width() - done - 1, target.height());
    painter.drawImage(strip, bar, strip);
}

void KVAppThemeAssetPreviewWindow::SetAsset(KVOAssetTheme* theme)
{
    if (theme == m_theme.get())
        return;
    RebuildPreview(nullptr);
    m_timers.KillTimer(kFrameTimer);
    m_renderer.reset();
    if (m_theme)
        m_theme->RemoveListener(this);
    m_theme = KVRef<KVOAssetTheme>(theme);
    if (!theme)
        return;
    theme->AddListener(this);
    m_renderer = std::make_unique<KVPresentationRenderer>(PreviewHostTime());
    m_renderer->SetBackgroundColor(theme->GetBackgroundColor(), true);
    const KVPresentationAspect* aspect = theme->GetDefaultAspect();
    m_renderer->SetFrameRect(aspect ? KVRect(0, 0, aspect->GetWidth() - 1, aspect->GetHeight() - 1)
                                    : KVRect(0, 0, 9, 9));
    m_renderer->SetViewRect(KVRect(0, 0, std::max(width(), 1), std::max(height(), 1)));
    m_renderer->Pause();
    m_renderer->LoadThemeMovie(0, theme->GetDictionary(), 0x1E00, false);
    m_renderer->Tick(PreviewHostTime(), true);
    // The preview shows assets as a playing tour would: the theme's links and sounds work.
    m_renderer->SetPlayingFlag(true);
    // The theme's actors report the end of a sequence action to this window.
    m_renderer->SetSequenceObserver([this](KVRenderActionMovieClip*, const KVRenderActionObject& variables) {
        KVRenderActionObject* object = const_cast<KVRenderActionObject*>(variables.Dereference());
        KVRenderActionObject name;
        if (object && object->GetMember(KVString(u"__KVActionName__"), name))
            OnSequenceFinished(name.ToString(8));
        else
            OnSequenceFinished(KVString());
    });
    m_renderer->Play();
    m_state |= kRunning;
    update();
}

KVRenderActionDisplayObject* KVAppThemeAssetPreviewWindow::PlaceAsset(KVOAsset* asset, bool skipAddAction)
{
    if (!asset || !m_renderer || !m_theme)
        return nullptr;
    if (const KVPresentationAspect* aspect = m_theme->GetDefaultAspect())
        m_renderer->SetFrameRect(KVRect(0, 0, aspect->GetWidth() - 1, aspect->GetHeight() - 1));
    const int32_t kind = asset->GetKind();
    KVOAssetDesignElement* element = kind == kDesignElement ? dynamic_cast<KVOAssetDesignElement*>(asset)
                                                            : asset->GetDesignElement();
    KVRenderActionDisplayObject* placed = nullptr;
    bool placeable = true;
    if (element) {
        placed = m_renderer->CreateActorInstance(element->GetLinkageName(), 0, nullptr, !skipAddAction, false);
        if (placed && !skipAddAction) {
            m_state |= kActionRunning;
        } else if (placed) {
            KVRenderActionObject x;
            KVRenderActionObject y;
            if (placed->GetPropertyByIndex(0, x) && placed->GetPropertyByIndex(1, y)) {
                m_actorX = x.AsNumber(8);
                m_actorY = y.AsNumber(8);
            }
        }
    } else {
        switch (kind) {
        case kImage:
        case kVideo:
        case kMovieClip: placed = m_renderer->PlaceDefinition(asset->GetLinkageName(), nullptr, 100.0, 100.0); break;
        case kSound:
            // A sound plays; nothing stands on the stage for it.
            if (KVRenderDefinition* definition = asset->GetDefinition())
                m_renderer->PlaySoundDef(definition);
            else
                placeable = false;
            break;
        case kFont: placed = m_renderer->ShowFontPreview(asset->GetDefinition()); break;
        default: placeable = false; break;
        }
    }
    const bool shows = placed || (kind == kSound && placeable);
    if (!shows && (element || kind == kImage || kind == kVideo || kind == kMovieClip || kind == kFont || kind == kSound)) {
        // The other assets go on previewing; this one says it failed.
        KVString format(u"The asset \"%s\" cannot be shown.");
        m_failure.Format(format, asset->GetName().GetString());
    }
    return placed;
}

bool KVAppThemeAssetPreviewWindow::RebuildPreview(KVOAsset* asset)
{
    if (asset == m_asset)
        return false;
    m_state &= ~(kActionRunning | kDragging | kPressedOnObject);
    m_pressedObject = nullptr;
    m_timers.KillTimer(kReplaceTimer);
    DetachObserver();
    m_designElement = nullptr;
    m_customAction = nullptr;
    m_customCursor = -1;
    m_asset = asset;
    m_failure = KVString();
    m_clip = nullptr;
    if (m_renderer)
        m_renderer->ResetStage();
    m_progress.store(100);
    if (KVOAssetSource* source = asset ? asset->GetSource() : nullptr) {
        m_progress.store(source->GetProgress());
        if (m_progress.load() < 100)
            AttachObserver(source);
    }
    if (asset && m_progress.load() >= 100) {
        m_clip = PlaceAsset(asset);
    } else if (asset && m_theme) {
        const KVPoint size = m_theme->FitToDefaultAspect(KVPoint(width(), height()));
        asset->RequestPreviewSize(size.x, size.y);
    }
    StartFrameTimer(m_clip != nullptr);
    // The custom actions offered are those of the asset's design element.
    if (asset)
        m_designElement = asset->GetKind() == kDesignElement ? asset : asset->GetDesignElement();
    if (m_designElement)
        NextCustomAction();
    if (m_renderer)
        m_renderer->RedrawAll();
    update();
    return true;
}

void KVAppThemeAssetPreviewWindow::StartFrameTimer(bool run)
{
    if (run && m_renderer)
        m_timers.SetTimer(kFrameTimer, std::max<uint32_t>(m_renderer->GetTickInterval(), 1));
    else
        m_timers.KillTimer(kFrameTimer);
}

void KVAppThemeAssetPreviewWindow::AttachObserver(KVOAssetSource* source)
{
    m_observed = source;
    // The context is the relay's address; it lives as long as this window.
    source->SetProgressObserver(
        [](void* context, int32_t percent) {
            auto* relay = static_cast<Relay*>(context);
            QPointer<KVAppThemeAssetPreviewWindow> window = relay->window;
            if (window)
                window->OnSourceProgress(percent);
        },
        m_relay.get());
}

void KVAppThemeAssetPreviewWindow::DetachObserver()
{
    if (m_observed)
        m_observed->SetProgressObserver(nullptr, nullptr);
    m_observed = nullptr;
}

void KVAppThemeAssetPreviewWindow::OnSourceProgress(int32_t percent)
{
    if (percent == m_progress.load())
        return;
    m_progress.store(percent);
    // Placing and painting belong to the UI thread.
    QPointer<KVAppThemeAssetPreviewWindow> self(this);
    QMetaObject::invokeMethod(
        qApp, [self, percent] {
            if (self)
                self->ProgressOnUiThread(percent);
        },
        Qt::QueuedConnection);
}

void KVAppThemeAssetPreviewWindow::ProgressOnUiThread(int32_t percent)
{
    if (m_asset && percent >= 100 && m_observed) {
        DetachObserver();
        m_clip = PlaceAsset(m_asset);
        StartFrameTimer(m_clip != nullptr);
        if (m_renderer)
            m_renderer->RedrawAll();
    }
    update();
}

void KVAppThemeAssetPreviewWindow::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    (void)argument;
    if (!m_theme || !m_renderer || source != m_theme.get())
        return;
    switch (code) {
    case kvasset::kSourceUpdateEnd:
        // The asset shown may be gone with the old source: nothing is shown until one is chosen.
        DetachObserver();
        m_asset = nullptr;
        m_clip = nullptr;
        m_designElement = nullptr;
        m_customAction = nullptr;
        m_state &= ~(kActionRunning | kDragging | kPressedOnObject);
        m_pressedObject = nullptr;
        m_renderer->RecreatePresentationClip();
        break;
    case kvasset::kBackgroundColor: m_renderer->SetBackgroundColor(m_theme->GetBackgroundColor(), true); break;
    case kvasset::kFrameRate: StartFrameTimer(m_clip != nullptr); return;
    case kvasset::kDefaultAspect: {
        const KVPresentationAspect* aspect = m_theme->GetDefaultAspect();
        m_renderer->SetFrameRect(aspect ? KVRect(0, 0, aspect->GetWidth() - 1, aspect->GetHeight() - 1)
                                        : KVRect(0, 0, 9, 9));
        break;
    }
    default: return;
    }
    m_renderer->RedrawAll();
    update();
}

void KVAppThemeAssetPreviewWindow::ToggleSound()
{
    if (!m_theme)
        return;
    // The bit is kept with the theme and applies to every preview of it; muting silences what plays.
    m_theme->SetPreviewState(m_theme->GetPreviewState() ^ 1);
    if (m_renderer && (m_theme->GetPreviewState() & 1)) {
        m_renderer->Pause(true);
        m_renderer->Play();
    }
}

void KVAppThemeAssetPreviewWindow::OnTimer(uint32_t id)
{
    if (id == kReplaceTimer) {
        m_timers.KillTimer(kReplaceTimer);
        ReplaceActor(true);
        return;
    }
    if (id != kFrameTimer || !m_renderer)
        return;
    if (!m_renderer->Tick(PreviewHostTime(), true).IsUnset())
        update();
}

void KVAppThemeAssetPreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_renderer && width() > 0 && height() > 0)
        m_renderer->SetViewRect(KVRect(0, 0, width(), height()));
}

QImage KVAppThemeAssetPreviewWindow::ProgressBarImage(int percent) const
{
    QImage bar(size(), QImage::Format_ARGB32_Premultiplied);
    bar.fill(palette().window().color());
    QPainter painter(&bar);
    KVOstrandApp* app = KVOstrandApp::Get();
    // The empty trough of the bar: the veil shows what is still to come.
    if (app)
        app->GetLooks().Get().DrawProgressBar(painter, bar.rect(), 0, 100, 0);
    else
        kvp::VisualManager().DrawProgressBar(painter, bar.rect(), 0, 100, 0);
    (void)percent;
    return bar;
}

void KVAppThemeAssetPreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_renderer) {
        painter.fillRect(rect(), palette().base());
        return;
    }
    const int percent = m_progress.load();
    const uint32_t background = m_renderer->GetBackgroundColor();
    const QColor face(background >> 24, (background >> 16) & 0xFF, (background >> 8) & 0xFF);
    if (m_asset && percent < 100) {
        const KVMemoryDIB* surface = m_asset->GetPreviewSurface();
        if (!surface || !surface->IsValid())
            return;
        QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(face);
        const QImage source = kvp::CopySurface(*surface);
        const QSize drawn = FitPicture(width(), height(), source.width(), source.height());
        {
            QPainter onto(&picture);
            const QImage scaled = drawn == source.size() ? source : source.scaled(drawn, Qt::KeepAspectRatio,
                                                                                   Qt::SmoothTransformation);
            onto.drawImage(QPoint((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), scaled);
        }
        PaintProgressVeil(picture, ProgressBarImage(percent), percent);
        painter.drawImage(0, 0, picture);
        return;
    }
    KVMemoryDIB& output = m_renderer->GetRasterizer().GetOutput();
    painter.fillRect(rect(), face);
    kvp::PaintSurface(painter, output, QRect(0, 0, output.GetWidth(), output.GetHeight()), false);
    if (!m_failure.IsEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QString::fromStdString(m_failure.ToUtf8()));
    }
}
