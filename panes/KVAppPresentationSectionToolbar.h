// The act pane: a toolbar with the act-name edit and "Delete Current Act" above the act strip.
#pragma once

#include <QWidget>

class KVAppIntegratedToolBar;
class KVAppPresentationSectionPreviewWindow;
class QLineEdit;

class KVAppPresentationSectionToolbar : public QWidget {
public:
    explicit KVAppPresentationSectionToolbar(QWidget* parent = nullptr);

    KVAppPresentationSectionPreviewWindow* GetStrip() const { return m_strip; }
    QLineEdit* GetNameEdit() const { return m_edit; }
    KVAppIntegratedToolBar* GetToolBar() const { return m_toolBar; }
    // Room for the name edit and a column of act thumbnails when the frame first docks the pane.
    QSize sizeHint() const override { return {250, 400}; }

    static constexpr uint32_t kButtonPictures = 376;
    static constexpr int kBarHeight = 32;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    KVAppIntegratedToolBar* m_toolBar;
    QLineEdit* m_edit;
    KVAppPresentationSectionPreviewWindow* m_strip;
};
