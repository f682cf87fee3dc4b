// The picture on a theme card: the stored first-stop snapshot of a tour file (the theme's default
// presentation) on its stage colour, or the file's title where the file keeps no snapshot (a
// theme file).
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "core/string/KVString.h"

class KVAppThemeCardPreview : public QWidget {
public:
    explicit KVAppThemeCardPreview(QWidget* parent = nullptr);

    // Reads the file's snapshot; false when the file cannot be opened as a storage. A file without
    // a snapshot (or with a damaged one) shows its title.
    bool LoadFileInfo(const KVString& path);

    const KVString& GetPath() const { return m_path; }
    const KVString& GetTitle() const { return m_title; }
    const QImage& GetSnapshot() const { return m_snapshot; }
    uint32_t GetBackgroundColor() const { return m_background; }

    // The file name without its folder and its last extension.
    static KVString TitleOf(const KVString& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KVString m_path;
    KVString m_title;
    QImage m_snapshot;
    uint32_t m_background = 0;
};
