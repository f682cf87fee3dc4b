// One tour file shown without opening it: its snapshot inside the start-page movie, its theme and
// dates, and a preview of the tour that plays in place in one process-wide preview player.
#pragma once

#include <QPoint>
#include <cstdint>
#include <memory>

#include "core/geometry/KVRect.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/string/KVString.h"
#include "document/model/KVTourFileInfo.h"
#include "platform/ui/SurfaceWidget.h"
#include "platform/ui/WindowTimers.h"

class KVPresentationRenderer;
class KVRenderActionMovieClip;
class KVRenderer;

class KVAppRecentFileWindow : public kvp::SurfaceWidget {
public:
    static constexpr uint16_t kMovieResource = 453;
    static constexpr uint32_t kTimerId = 100;
    static constexpr int kSnapshotWidth = 354;
    static constexpr int kSnapshotHeight = 200;
    // State flags: the window exists; the last release hit one of the movie's buttons.
    static constexpr uint32_t kFlagExists = 0x8;
    static constexpr uint32_t kFlagMovieButton = 0x10;

    explicit KVAppRecentFileWindow(QWidget* parent = nullptr);
    ~KVAppRecentFileWindow() override;

    // Reads the file's snapshot, theme and dates. False when the file is no tour that can be read
    // (cannot be opened, or its records are damaged) or, with the listing check, when its theme is
    // not one this program lists. An empty path only clears the window and answers true.
    bool LoadFileInfo(const KVString& path, bool listingCheck);

    // Stops the preview that plays, if any; with notify the movie's play and pause toggle of the
    // window that played it returns to play. The preview objects are released.
    static void StopActivePreview(bool notify);
    static void FreePreviewObjects();
    static KVAppRecentFileWindow* GetActivePreviewWindow();
    static KVPresentationRenderer* GetPreviewPlayer();

    // Pointer input in client pixels, from the window's own events or from the button hosting it.
    void OnMouseMove(const QPoint& point, bool leftDown);
    void OnLButtonDown(const QPoint& point);
    void OnLButtonUp(const QPoint& point);

    uint32_t GetFlags() const { return m_flags; }
    void ClearMovieButtonFlag() { m_flags &= ~kFlagMovieButton; }
    const KVString& GetPath() const { return m_path; }
    const KVString& GetTitle() const { return m_title; }
    const KVString& GetFolder() const { return m_folder; }
    const KVString& GetCreatedText() const { return m_created; }
    const KVString& GetAccessedText() const { return m_accessed; }
    const KVString& GetModifiedText() const { return m_modified; }
    const KVString& GetToolTipTitle() const { return m_toolTipTitle; }
    const KVString& GetToolTipDescription() const { return m_toolTipDescription; }
    const KVTourFileInfo& GetInfo() const { return m_info; }
    KVString GetThemeName() const { return m_info.GetTheme().name; }
    KVString GetVersionText() const { return m_info.GetVersionText(); }
    const KVMemoryDIB& GetSnapshot() const { return m_snapshot; }
    uint32_t GetPreviewBackgroundColor() const { return m_previewBackground; }
    KVRenderer* GetMoviePlayer() const { return m_movie.get(); }
    bool IsTimerRunning() const { return m_timers.IsRunning(kTimerId); }

    // The listing check: a theme record this program lists, or a theme it has installed.
    static bool IsListedTour(const KVTourFileInfo& info);
    // Splits a path into its folder and its title (the file name without its last extension).
    static void SplitPath(const KVString& path, KVString& folder, KVString& title);
    // A file time as "%A, %B %d, %Y - %I:%M:%S %p" in local time.
    static KVString FormatFileTime(int64_t seconds);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void CreateMovie();
    void SetMovieFileName();
    void Repaint(const KVRect& rect, bool grow);
    void UpdateExportImage();
    void PointerEvent(const QPoint& point, int kind, bool leftDown);
    // The name of the movie button under a window point ("mPlayButton", "mPauseButton") or empty.
    std::u16string MovieButtonAt(const QPoint& point) const;
    bool LoadPreviewPresentation();
    void ShowPreview();
    void PreparePreviewRenderer();
    void StartPreview(const QPoint& point);
    void OnTimer();
    // After every step of the card's movie: the pointing hand while a button lies under the
    // pointer, also when it moved there under a still pointer; a cursor the movie hid stays hidden.
    void FollowHandCursor();
    void KeyEvent(QKeyEvent* event, int kind);
    static bool ShowCursorCallback(void* host, bool show);

    KVString m_path;
    KVString m_title;
    KVString m_folder;
    KVString m_created;
    KVString m_accessed;
    KVString m_modified;
    KVString m_toolTipTitle;
    KVString m_toolTipDescription;
    KVTourFileInfo m_info;
    KVMemoryDIB m_snapshot;
    uint32_t m_previewBackground = 0;
    uint32_t m_previewFrameRate = 0;
    uint32_t m_flags = 0;
    bool m_cursorShown = true;
    QPoint m_playPoint;
    std::unique_ptr<KVRenderer> m_movie;
    KVRenderActionMovieClip* m_movieRoot = nullptr;
    kvp::WindowTimers m_timers;
};
