// The thumbnail cell of a preview palette: the preview picture of one asset, drawn for the cell
// by the shared preview renderer in the background, with selection, conversion progress,
// tooltip and dragging.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <atomic>
#include <cstdint>

#include "app/ribbon/KVAppDropWindow.h"
#include "core/string/KVString.h"
#include "core/undo/KVChangeListener.h"

class KVOAsset;
class KVAppPreviewPaletteWindow;
class QMenu;

class KVAppPreviewWindow : public KVAppDropWindow, public KVChangeListener {
public:
    static constexpr uint32_t kButtonDown = 0x4;
    static constexpr uint32_t kDragRuns = 0x8;
    static constexpr uint32_t kSelected = 0x10;
    static constexpr uint32_t kEditable = 0x10000000;

    explicit KVAppPreviewWindow(QWidget* parent = nullptr);
    ~KVAppPreviewWindow() override;

    // Shows the asset (null: nothing) and asks for its picture.
    virtual void SetPreviewObject(KVOAsset* object);
    virtual void StartDrag(QPoint at);
    KVOAsset* GetPreviewObject() const { return m_object; }
    void SetTexts(const KVString& name, const KVString& description);
    const KVString& GetName() const { return m_name; }
    const KVString& GetDescription() const { return m_description; }

    bool IsSelected() const { return (m_flags & kSelected) != 0; }
    void SetSelected(bool selected);
    void SetEditable(bool editable) { m_flags = editable ? (m_flags | kEditable) : (m_flags & ~kEditable); }
    uint32_t GetFlags() const { return m_flags; }
    int GetProgress() const { return m_progress.load(); }
    // The last picture the renderer delivered (null before the first) and how many came.
    const QImage& GetPicture() const { return m_picture; }
    int GetPictureCount() const { return m_pictureCount; }

    // The cell's menu over its imported source (null without an object, source or the editable
    // flag); choosing an entry carries it out.
    static constexpr uint16_t kAssetMenu = 512;
    static constexpr uint32_t kCmdUpdateAssets = 33314;
    static constexpr uint32_t kCmdRemoveAssets = 33340;
    static constexpr uint32_t kCmdAddCategory = 33270;
    static constexpr uint32_t kCmdDeleteCategory = 33271;
    QMenu* PrepareContextMenu();
    bool IsCommandEnabled(uint32_t id) const;
    bool RunCommand(uint32_t id);

    // Asks the shared renderer for a new picture of the shown object at the cell's size.
    void RequestPicture();
    // A conversion's progress; safe from any thread.
    static void OnConversionProgress(void* cell, int32_t percent);

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static void OnPreviewRebuilt(void* cell);
    KVAppPreviewPaletteWindow* Palette() const;
    void Detach();

    KVOAsset* m_object = nullptr;
    KVString m_name;
    KVString m_description;
    std::atomic<int> m_progress{100};
    uint32_t m_flags = 0;
    QPoint m_pressPoint;
    bool m_dragStarted = false;
    QImage m_picture;
    int m_pictureCount = 0;
    uint64_t m_requestSerial = 0;
};
