// One recent tour on the start page: a large button holding the tour's detail window (its
// snapshot movie with play and pause) and its title. A click outside the movie's buttons opens it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "core/string/KVString.h"

class KVAppRecentFileWindow;

class KVAppRecentFileButton : public QWidget {
public:
    // State flags.
    static constexpr uint32_t kFlagCaptured = 0x1;
    static constexpr uint32_t kFlagHover = 0x2;
    static constexpr uint32_t kFlagPushed = 0x4;
    static constexpr uint32_t kFlagExists = 0x8;
    static constexpr uint32_t kFlagActiveDocument = 0x10;
    // The detail window's place, and the widest folder text the tooltip shows.
    static constexpr int kDetailInset = 4;
    static constexpr int kTitleBand = 29;
    static constexpr int kMaxLocationWidth = 330;

    KVAppRecentFileButton(int id, QWidget* parent = nullptr);
    ~KVAppRecentFileButton() override;

    // Shows the file; false without a detail window or when the file cannot be read or is not
    // listed. An empty path clears the button.
    virtual bool SetFile(const KVString& path);

    uint32_t GetFlags() const { return m_flags; }
    int GetId() const { return m_id; }
    KVAppRecentFileWindow* GetDetailWindow() const { return m_detail; }
    // The folder shortened to fit the tooltip, and the tooltip's title and description.
    QString GetLocation() const;
    QString GetToolTipTitle() const;
    QString GetToolTipDescription() const;

    // The folder cut to at most maxWidth as measured: leading folders, "/.../", the last folder,
    // dropping as few as needed.
    static QString ShortenLocation(const QString& folder, const std::function<int(const QString&)>& measure,
                                   int maxWidth = kMaxLocationWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SetFlag(uint32_t flag, bool on);
    // The point in the detail window's coordinates when it lies inside it.
    bool InDetail(const QPoint& point, QPoint& inner) const;
    void OpenFile();

    int m_id;
    uint32_t m_flags = 0;
    KVAppRecentFileWindow* m_detail = nullptr;
};
