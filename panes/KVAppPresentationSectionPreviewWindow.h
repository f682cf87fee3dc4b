// The act strip: the tour's acts as a column of act panes under a toolbar with the act-name edit
// and "Delete Current Act"; the selected act is the one renamed and deleted.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "core/string/KVString.h"
#include "core/undo/KVChangeListener.h"
#include "core/undo/KVRef.h"

class KVAppPresentationSectionWindow;
class KVPresentation;
class KVPresentationSection;
class QScrollBar;

class KVAppPresentationSectionPreviewWindow : public QWidget, public KVChangeListener {
public:
    static constexpr uint32_t kCmdDeleteAct = 33370;
    static constexpr uint32_t kCmdActName = 33371;

    explicit KVAppPresentationSectionPreviewWindow(QWidget* parent = nullptr);
    ~KVAppPresentationSectionPreviewWindow() override;

    bool SetPresentation(KVPresentation* presentation);
    void SetNameEdit(QLineEdit* edit) { m_nameEdit = edit; }
    // Messages shown to the user (an empty name, an act still in use); none: counted only.
    void SetMessageHandler(std::function<void(uint32_t textId)> handler) { m_message = std::move(handler); }

    KVPresentationSection* GetCurrentAct() const { return m_current.get(); }
    int GetActCount() const { return m_actCount; }
    KVAppPresentationSectionWindow* GetPane(int index) const;
    QSize GetCellSize() const { return m_cell; }

    void RebuildPanes();
    void LayoutPanes();
    void AssignActs();
    void UpdateSelection();
    void OnPaneClicked(KVAppPresentationSectionWindow* pane);
    // The act-name command: renames the current act to the edit's text.
    bool RenameCurrentAct();
    // "Delete Current Act": false when the act is still used by a layout (and the user is told).
    bool DeleteCurrentAct();
    bool IsCommandEnabled(uint32_t id) const;

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CalcCellSize();
    void SetCurrentAct(KVPresentationSection* act);
    void SetEditText(const KVString& text);

    KVRef<KVPresentation> m_presentation;
    KVRef<KVPresentationSection> m_current;
    int m_actCount = 0;
    std::vector<std::unique_ptr<KVAppPresentationSectionWindow>> m_panes;
    QSize m_cell{1, 1};
    int m_extent = 0;
    QScrollBar* m_scrollBar = nullptr;
    // Owned by the pane's toolbar, which may go first.
    QPointer<QLineEdit> m_nameEdit;
    std::function<void(uint32_t)> m_message;
};
