// One stop pane of the stop strip: the stop's snapshot, its name, and the scene commands
// (add, delete, print, the three auto-play timings, the pause time).
#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

#include "core/string/KVString.h"
#include "core/undo/KVChangeListener.h"
#include "core/undo/KVRef.h"
#include "presentation/model/KVPresentationPoint.h"

class KVPresentation;
class KVPresentationLayout;
class KVPresentationPoint;
class KVAppIntegratedToolBar;
class QLineEdit;
class QMenu;

class KVAppPresentationPointWindow : public QWidget, public KVChangeListener {
public:
    static constexpr uint32_t kSelected = 0x4;
    // Private messages to the stage: go to a stop, add a scene after it, delete it (wParam: the
    // layout, lParam: the KVPresentationPoint*).
    static constexpr uint32_t kGoToStop = 0x5FF;
    static constexpr uint32_t kAddScene = 0x600;
    static constexpr uint32_t kDeleteScene = 0x602;
    // Scene commands.
    static constexpr uint32_t kCmdAddScene = 33312;
    static constexpr uint32_t kCmdDeleteScene = 33313;
    static constexpr uint32_t kCmdPrintScene = 33646;
    static constexpr uint32_t kCmdAutoPlay = 33303;
    static constexpr uint32_t kCmdStop = 33304;
    static constexpr uint32_t kCmdPause = 33305;

    // The button pictures of the toolbars of the layout's own stop and of the other stops.
    static constexpr uint32_t kLayoutStopPictures = 462;
    static constexpr uint32_t kStopPictures = 373;

    // The pane of a layout's own stop (stop 0) has a toolbar of its own.
    KVAppPresentationPointWindow(QWidget* strip, KVPresentation* presentation, bool layoutStop = false);
    ~KVAppPresentationPointWindow() override;

    void SetPoint(KVPresentationLayout* layout, KVPresentationPoint* point);
    KVPresentationLayout* GetLayout() const { return m_layout; }
    KVPresentationPoint* GetPoint() const { return m_point; }
    void SetPresentation(KVPresentation* presentation) { m_presentation = presentation; }
    void SetName(const KVString& name) { m_name = name; }
    const KVString& GetName() const { return m_name; }
    bool IsSelected() const { return (m_flags & kSelected) != 0; }
    void SetSelected(bool selected);
    const QImage& GetThumbnail() const { return m_thumbnail; }
    void RebuildThumbnail();

    // Enabled and checked states of a scene command, and running it.
    bool IsCommandEnabled(uint32_t id) const;
    bool IsCommandChecked(uint32_t id) const;
    bool RunCommand(uint32_t id);
    // The scene commands again as a menu of the pane (the toolbar shows only under the pointer);
    // null without a stop. The caller owns it.
    QMenu* PrepareContextMenu();
    // The pause edit: its text taken as seconds when it loses the focus.
    QLineEdit* GetPauseEdit() const { return m_pauseEdit; }
    KVAppIntegratedToolBar* GetToolBar() const { return m_toolBar; }
    void CommitPauseTime();

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool InPlayback() const;
    bool IsStopZero() const;
    void UpdatePauseEdit();
    void SendToStage(uint32_t message);

    KVString m_name;
    KVPresentation* m_presentation = nullptr;
    KVPresentationLayout* m_layout = nullptr;
    KVPresentationPoint* m_point = nullptr;
    // Held so that a stop removed by an undo stays valid until the strip rebuilds.
    KVRef<KVPresentationPoint> m_hold;
    KVRef<KVPresentationPoint> m_holdLayout;
    QImage m_thumbnail;
    uint32_t m_flags = 0;
    QLineEdit* m_pauseEdit = nullptr;
    KVAppIntegratedToolBar* m_toolBar = nullptr;
};
