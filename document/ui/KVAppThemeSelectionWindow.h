// One card of the theme selection: a theme file's information record, its type, and the button
// that binds the theme to the tour.
#pragma once

#include <cstdint>
#include <string>

#include <QWidget>

#include "core/object/KVUniqueID.h"
#include "core/string/KVString.h"

class KVAppThemeCardPreview;
class KVAppThemeDoc;
class QLabel;
class QPushButton;

class KVAppThemeSelectionWindow : public QWidget {
public:
    // State bits.
    static constexpr uint32_t kPressed = 0x1;
    static constexpr uint32_t kHover = 0x2;
    static constexpr uint32_t kCurrent = 0x4;
    static constexpr uint32_t kCreated = 0x8;
    static constexpr uint32_t kActiveDocument = 0x10;
    static constexpr uint32_t kThemeTypeCommand = 33753;
    static constexpr uint32_t kApplyCommand = 33639;

    KVAppThemeSelectionWindow(KVAppThemeDoc& document, int id, QWidget* parent);

    // Reads the theme file's information record (every stored version) into the card.
    virtual void SetThemeFile(const KVString& path);
    void SetCurrent(bool current);

    uint32_t GetState() const { return m_state; }
    const KVUniqueID& GetThemeID() const { return m_themeId; }
    const KVString& GetThemeName() const { return m_name; }
    const KVString& GetFilePath() const { return m_path; }
    uint32_t GetVersionMajor() const { return m_major; }
    uint32_t GetVersionMinor() const { return m_minor; }
    uint32_t GetBuild() const { return m_build; }
    bool IsInteractive() const { return (m_flags & 1) != 0; }
    const KVString& GetDefaultPresentation() const { return m_defaultPresentation; }
    QPushButton* GetApplyButton() const { return m_apply; }
    QPushButton* GetTypeButton() const { return m_type; }
    QRect GetPreviewRect() const;
    KVAppThemeCardPreview* GetPreview() const { return m_preview; }

    void OnThemeType();
    // Binds the card's theme to the tour, its sample filling the tour; false when nothing changed.
    bool OnBindThemeWithSample();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    KVAppThemeDoc& m_document;
    uint32_t m_state = 0;
    KVString m_path;
    KVUniqueID m_themeId;
    KVUniqueID m_secondId;
    KVString m_name, m_designer, m_company, m_contact, m_notes;
    uint32_t m_major = 0, m_minor = 0, m_build = 0, m_flags = 0;
    KVString m_defaultPresentation;
    QPushButton* m_type;
    QPushButton* m_apply;
    QLabel* m_notesLabel;
    KVAppThemeCardPreview* m_preview;
};
