// The recent-file detail window and the process-wide tour preview it plays.
#include "app/KVAppRecentFileWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "app/KVAppCommandIds.h"
#include "app/KVAppGradients.h"
#include "app/KVAppVisualManager.h"
#include "app/KVOstrandApp.h"
#include "core/undo/KVUndoManager.h"
#include "document/model/KVTourPreview.h"
#include "panes/KVPreviewHostCallbacks.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/VirtualKeys.h"
#include "player/core/KVRenderer.h"
#include "player/surface/KVRenderBitmap.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

// What plays the one preview of the process: the player, the tour read from its file and the
// window whose play button started it.
struct PreviewState {
    std::unique_ptr<KVPresentationRenderer> player;
    KVTourPreview tour;
    KVAppRecentFileWindow* active = nullptr;
};

PreviewState& Preview()
{
    static PreviewState state;
    return state;
}

// The face of the host the window lies on: the application look's, else the toolkit's.
QColor FaceColor()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    if (const auto* manager = app ? dynamic_cast<const KVAppVisualManager*>(&app->GetLooks().Get()) : nullptr)
        return ColorFromRef(manager->GetFaceColor());
    return QApplication::palette().button().color();
}

// The snapshot's background colour is stored RGBA; the scaler pads with a 0x00BBGGRR word.
uint32_t PadColor(uint32_t rgba)
{
    const uint32_t r = (rgba >> 24) & 0xFF;
    const uint32_t g = (rgba >> 16) & 0xFF;
    const uint32_t b = (rgba >> 8) & 0xFF;
    return r | (g << 8) | (b << 16);
}

} // namespace

KVAppRecentFileWindow::KVAppRecentFileWindow(QWidget* parent)
    : kvp::SurfaceWidget(parent), m_timers(this, [this](uint32_t) { OnTimer(); })
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    SetBlend(true);
    CreateMovie();
    m_flags |= kFlagExists;
}

KVAppRecentFileWindow::~KVAppRecentFileWindow()
{
    m_timers.KillAll();
    if (Preview().active == this)
        StopActivePreview(false);
    SetSurface(nullptr);
    m_movieRoot = nullptr;
    m_movie.reset();
}

void KVAppRecentFileWindow::CreateMovie()
{
    KVUndoSuppressor quiet;
    m_movie = std::make_unique<KVRenderer>(PreviewHostTime());
    KVRendererHostCallbacks& host = m_movie->GetHostCallbacks();
    host.context = this;
    host.time = &PreviewHostTime;
    host.keyState = &PreviewKeyState;
    host.cursorVisibility = &KVAppRecentFileWindow::ShowCursorCallback;
    KVRect frame(0, 0, 0, 0);
    m_movie->LoadMovieFromResource(frame, kMovieResource, KVString(KVAppIds::kMovieType), 0, &m_movieRoot, false);
    // The stage has no colour of its own: the player draws it in the colour the card lies on,
    // with alpha 0, so the space around the card shows the host's face.
    const QColor face = FaceColor();
    SetBackground(face);
    m_movie->SetBackgroundColor(static_cast<uint32_t>(face.red()) << 24 | static_cast<uint32_t>(face.green()) << 16 |
                                    static_cast<uint32_t>(face.blue()) << 8,
                                true);
    m_movie->Play();
    m_movie->Tick(PreviewHostTime(), true);
    // The card makes no sound of its own.
    m_movie->m_suppressSoundStart = true;
    SetMovieFileName();
    SetSurface(&m_movie->GetRasterizer().GetOutput());
}

void KVAppRecentFileWindow::SetMovieFileName()
{
    if (!m_movie || !m_movieRoot)
        return;
    m_movieRoot->SetMember(KVString(u"mFileName"), KVRenderActionObject(m_title));
    // The card shows the name from its next frame on.
    Repaint(m_movie->Tick(PreviewHostTime(), true), false);
}

void KVAppRecentFileWindow::resizeEvent(QResizeEvent* event)
{
    kvp::SurfaceWidget::resizeEvent(event);
    if (m_movie && width() > 0 && height() > 0) {
        m_movie->SetViewRect(KVRect(0, 0, width(), height()));
        m_movie->RedrawAll();
        SetSurface(&m_movie->GetRasterizer().GetOutput());
    }
}

void KVAppRecentFileWindow::Repaint(const KVRect& rect, bool grow)
{
    if (rect.IsUnset() || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const int extra = grow ? 1 : 0;
    ShowDirty(QRect(rect.left, rect.top, rect.Width() + extra, rect.Height() + extra));
}

// ---- reading a file ----

void KVAppRecentFileWindow::SplitPath(const KVString& path, KVString& folder, KVString& title)
{
    const std::u16string_view text = path.View();
    const size_t slash = text.rfind(u'/');
    std::u16string_view name = text;
    folder = KVString();
    if (slash != std::u16string_view::npos) {
        folder = KVString(std::u16string(text.substr(0, slash)).c_str());
        name = text.substr(slash + 1);
    }
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string_view::npos)
        name = name.substr(0, dot);
    title = KVString(std::u16string(name).c_str());
}

KVString KVAppRecentFileWindow::FormatFileTime(int64_t seconds)
{
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&when, &local))
        return KVString();
    char buffer[128];
    const size_t length = std::strftime(buffer, sizeof buffer, "%A, %B %d, %Y - %I:%M:%S %p", &local);
    return KVString::FromUtf8(std::string_view(buffer, length));
}

bool KVAppRecentFileWindow::IsListedTour(const KVTourFileInfo& info)
{
    return info.IsListed();
}

bool KVAppRecentFileWindow::LoadFileInfo(const KVString& path, bool listingCheck)
{
    kvp::WaitCursor wait;
    StopActivePreview(true);
    m_path = path;
    if (path.IsEmpty()) {
        m_info.Clear();
        return true;
    }
    if (m_info.Read(path) != KVTourFileInfo::Result::kRead)
        return false;
    if (listingCheck && !IsListedTour(m_info))
        return false;

    const std::string native = path.ToUtf8();
    struct statx status {};
    if (statx(AT_FDCWD, native.c_str(), 0, STATX_BTIME | STATX_ATIME | STATX_MTIME, &status) == 0) {
        // File systems that keep no birth time give the last change of the file's status.
        const int64_t born = (status.stx_mask & STATX_BTIME) ? status.stx_btime.tv_sec : status.stx_ctime.tv_sec;
        m_created = FormatFileTime(born);
        m_accessed = FormatFileTime(status.stx_atime.tv_sec);
        m_modified = FormatFileTime(status.stx_mtime.tv_sec);
    }
    SplitPath(path, m_folder, m_title);
    m_toolTipTitle.LoadString(1631);
    m_toolTipTitle.Format(KVString(m_toolTipTitle).GetString(), m_title.GetString());
    KVString description;
    description.LoadString(1632);
    m_toolTipDescription.Format(description.GetString(), m_created.GetString(), m_modified.GetString());

    m_previewBackground = m_info.GetBackgroundColor();
    m_snapshot.Destroy();
    if (m_info.GetSnapshot().IsValid())
        m_snapshot.ScaleFrom(m_info.GetSnapshot(), kSnapshotWidth, kSnapshotHeight, true, false, true,
                             PadColor(m_previewBackground), KVMemoryDIB::kFilterTriangle);
    SetMovieFileName();
    UpdateExportImage();
    update();
    return true;
}

// ---- the movie's picture ----

void KVAppRecentFileWindow::UpdateExportImage()
{
    if (!m_movie || !m_snapshot.IsValid())
        return;
    KVRenderDictionary* dictionary = m_movie->GetMovie(0);
    auto* definition = dictionary ? dynamic_cast<KVRenderBitmapDef*>(dictionary->LookupName(KVString(u"KVExportImage")))
                                  : nullptr;
    const KVRenderBitmap* shown = definition ? definition->GetBitmap() : nullptr;
    if (!shown)
        return;
    PreviewState& preview = Preview();
    KVMemoryDIB* source = &m_snapshot;
    if (preview.active == this && preview.player)
        source = &preview.player->GetRasterizer().GetOutput();
    // The definition keeps the decoded pixels while the picture is placed; they are replaced in place.
    const_cast<KVRenderBitmap*>(shown)->SetFromDIB(source, true, false, false);
    m_movie->RedrawAll();
}

// ---- pointer and keys ----

std::u16string KVAppRecentFileWindow::MovieButtonAt(const QPoint& point) const
{
    if (!m_movie)
        return {};
    int32_t x = point.x();
    int32_t y = point.y();
    m_movie->WindowToStage(x, y);
    for (KVRenderActionDisplayObject* object = m_movie->HitTest(x, y); object; object = object->GetParent()) {
        const std::u16string_view name = object->GetName().View();
        if (name == u"mPlayButton" || name == u"mPauseButton")
            return std::u16string(name);
    }
    return {};
}

void KVAppRecentFileWindow::PointerEvent(const QPoint& point, int kind, bool leftDown)
{
    (void)leftDown;
    if (!m_movie)
        return;
    m_movie->MouseEvent(point.x(), point.y(), kind);
    Repaint(m_movie->Tick(PreviewHostTime(), true), false);
    FollowHandCursor();
}

void KVAppRecentFileWindow::FollowHandCursor()
{
    if (!m_movie || !m_cursorShown)
        return;
    const QCursor wanted = kvp::CursorForPointerKind(m_movie->GetHandCursor() ? 1 : 0);
    if (cursor().shape() != wanted.shape())
        setCursor(wanted);
}

void KVAppRecentFileWindow::OnMouseMove(const QPoint& point, bool leftDown)
{
    PointerEvent(point, 3, leftDown);
}

void KVAppRecentFileWindow::OnLButtonDown(const QPoint& point)
{
    PointerEvent(point, 4, true);
}

void KVAppRecentFileWindow::OnLButtonUp(const QPoint& point)
{
    // The button is found before the release reaches the movie, which swaps play and pause.
    const std::u16string button = MovieButtonAt(point);
    PointerEvent(point, 5, false);
    m_flags &= ~kFlagMovieButton;
    if (button == u"mPlayButton") {
        kvp::WaitCursor wait;
        m_flags |= kFlagMovieButton;
        StartPreview(point);
    } else if (button == u"mPauseButton") {
        m_flags |= kFlagMovieButton;
        StopActivePreview(false);
        UpdateExportImage();
        update();
    }
}

void KVAppRecentFileWindow::StartPreview(const QPoint& point)
{
    if (!LoadPreviewPresentation())
        return;
    PreviewState& preview = Preview();
    KVPresentation* presentation = preview.tour.GetPresentation();
    if (!preview.player || !presentation)
        return;
    m_playPoint = point;
    preview.player->Play();
    KVPresentationPlayback(*presentation, *preview.player).StartPlaying(true, preview.tour.GetDictionary());
    preview.player->SetSoundMuted(false);
    preview.active = this;
    m_timers.SetTimer(kTimerId, static_cast<uint32_t>(std::max<int32_t>(preview.player->GetFramePeriod(), 1)));
    setFocus(Qt::OtherFocusReason);
}

void KVAppRecentFileWindow::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint(), (event->buttons() & Qt::LeftButton) != 0);
}

void KVAppRecentFileWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
}

void KVAppRecentFileWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
}

void KVAppRecentFileWindow::KeyEvent(QKeyEvent* event, int kind)
{
    PreviewState& preview = Preview();
    if (!preview.player)
        return;
    const QString text = event->text();
    const uint16_t character = text.size() == 1 ? text.at(0).unicode() : 0;
    preview.player->KeyEvent(kvp::VirtualKeyFromQtKey(event->key()), character, kind);
    const KVRect dirty = preview.player->Tick(PreviewHostTime(), true);
    if (!dirty.IsUnset()) {
        if (kind == 6)
            UpdateExportImage();
        update();
    }
}

void KVAppRecentFileWindow::keyPressEvent(QKeyEvent* event)
{
    KeyEvent(event, 6);
    // While the tour shows its stop picker the keys are the tour's alone.
    const KVPresentation* presentation = Preview().tour.GetPresentation();
    if (!presentation || !(presentation->GetStateFlags() & KVPresentation::kStatePickerShown))
        kvp::SurfaceWidget::keyPressEvent(event);
}

void KVAppRecentFileWindow::keyReleaseEvent(QKeyEvent* event)
{
    KeyEvent(event, 7);
}

bool KVAppRecentFileWindow::ShowCursorCallback(void* host, bool show)
{
    auto* window = static_cast<KVAppRecentFileWindow*>(host);
    return window ? ShowPreviewCursor(*window, window->m_cursorShown, show) : true;
}

// ---- the preview ----

bool KVAppRecentFileWindow::LoadPreviewPresentation()
{
    kvp::WaitCursor wait;
    StopActivePreview(true);
    if (m_path.IsEmpty())
        return false;
    PreviewState& preview = Preview();
    // A tour without a preview, or with a damaged one, keeps showing its snapshot.
    if (!preview.tour.Load(m_path))
        return false;
    m_previewBackground = preview.tour.GetBackgroundColor();
    m_previewFrameRate = preview.tour.GetFrameRate();
    ShowPreview();
    return true;
}

void KVAppRecentFileWindow::ShowPreview()
{
    PreviewState& preview = Preview();
    preview.active = this;
    PreparePreviewRenderer();
    KVPresentation* presentation = preview.tour.GetPresentation();
    if (presentation && preview.player) {
        preview.player->SetSoundMuted(true);
        KVPresentationPlayback playback(*presentation, *preview.player);
        playback.Rewind(false);
        playback.BuildScene(false);
        UpdateExportImage();
        preview.player->Pause();
        if (m_movie)
            m_movie->RedrawAll();
        SetMovieFileName();
    }
    update();
}

void KVAppRecentFileWindow::PreparePreviewRenderer()
{
    PreviewState& preview = Preview();
    KVPresentation* presentation = preview.tour.GetPresentation();
    KVRenderDictionary* dictionary = preview.tour.GetDictionary();
    if (!presentation || !dictionary)
        return;
    if (!preview.player) {
        KVUndoSuppressor quiet;
        const KVPresentationLayout* layout = presentation->GetPresentationLayout();
        const KVPresentationAspect* aspect = layout ? layout->GetAspect() : presentation->GetOwnAspect();
        const int32_t stageWidth = aspect ? aspect->GetWidth() : 0;
        const int32_t stageHeight = aspect ? aspect->GetHeight() : 0;
        // The presentation player counts its stops' time from the start it was made with: its
        // clock restarts at that same time, so the two clocks agree and the movie's frames run.
        const uint64_t start = PreviewHostTime();
        auto player = std::make_unique<KVPresentationRenderer>(start);
        KVAppRecentFileWindow* host = preview.active;
        player->SetBackgroundColor(host ? host->m_previewBackground : 0, true);
        player->SetFrameRect(KVRect(0, 0, std::max(stageWidth - 1, 0), std::max(stageHeight - 1, 0)));
        player->SetViewRect(KVRect(0, 0, kSnapshotWidth, kSnapshotHeight));
        KVRendererHostCallbacks& callbacks = player->GetHostCallbacks();
        callbacks.context = host;
        callbacks.time = &PreviewHostTime;
        callbacks.keyState = &PreviewKeyState;
        callbacks.cursorVisibility = &KVAppRecentFileWindow::ShowCursorCallback;
        player->Pause();
        player->ResetClock(start);
        // The stored root's class definitions run; its own frame scripts do not.
        player->LoadThemeMovie(0, dictionary, host ? host->m_previewFrameRate : 0x0C00, true);
        player->Tick(start, true);
        player->Pause();
        player->SetSoundMuted(true);
        player->SetPresentation(presentation);
        player->Play();
        preview.player = std::move(player);
    }
    KVPresentationPlayback(*presentation, *preview.player).Rewind(false);
}

void KVAppRecentFileWindow::StopActivePreview(bool notify)
{
    PreviewState& preview = Preview();
    if (!preview.player)
        return;
    if (KVAppRecentFileWindow* window = std::exchange(preview.active, nullptr)) {
        window->m_timers.KillTimer(kTimerId);
        if (notify && window->m_movie) {
            // A click at the play point lets the movie's own toggle return to play.
            const QPoint point = window->m_playPoint;
            window->m_movie->MouseEvent(point.x(), point.y(), 3);
            window->m_movie->MouseEvent(point.x(), point.y(), 4);
            window->m_movie->MouseEvent(point.x(), point.y(), 5);
            window->m_movie->Tick(PreviewHostTime(), true);
        }
        window->UpdateExportImage();
        window->update();
    }
    preview.player->SetSoundMuted(true);
    if (KVPresentation* presentation = preview.tour.GetPresentation())
        KVPresentationPlayback(*presentation, *preview.player).StopPlaying(preview.tour.GetDictionary(), false);
    preview.player->Pause(true);
    FreePreviewObjects();
}

void KVAppRecentFileWindow::FreePreviewObjects()
{
    PreviewState& preview = Preview();
    if (preview.player) {
        preview.player->ResetStage();
        preview.player.reset();
    }
    preview.tour.Clear();
    preview.active = nullptr;
}

KVAppRecentFileWindow* KVAppRecentFileWindow::GetActivePreviewWindow()
{
    return Preview().active;
}

KVPresentationRenderer* KVAppRecentFileWindow::GetPreviewPlayer()
{
    return Preview().player.get();
}

void KVAppRecentFileWindow::OnTimer()
{
    if (!m_movie)
        return;
    PreviewState& preview = Preview();
    const uint64_t now = PreviewHostTime();
    KVRect dirty = m_movie->Tick(now, true);
    FollowHandCursor();
    if (preview.active == this && preview.player) {
        const KVRect frame = preview.player->Tick(now, true);
        if (!frame.IsUnset()) {
            UpdateExportImage();
            update();
            dirty = KVRect();
        }
    }
    Repaint(dirty, true);
}
