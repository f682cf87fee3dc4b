// The view of the tour's publishing workspace: its whole client area is the self-running layout's
// preview window, which the document asks to rebuild when the layout choice changes.
#pragma once

#include "platform/ui/View.h"

class KVAppThemeDoc;
class KVAppVelquistWindow;

class KVAppPresentationPublishView : public kvp::View {
public:
    explicit KVAppPresentationPublishView(KVAppThemeDoc& document, QWidget* parent = nullptr);
    ~KVAppPresentationPublishView() override;

    // The tour builds the layout movie for its layout choice into the view's window; false when
    // there is nothing to show.
    bool UpdateVelquistPreview();

    KVAppVelquistWindow* GetVelquistWindow() const { return m_velquist; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    KVAppThemeDoc& m_theme;
    KVAppVelquistWindow* m_velquist = nullptr;
};
