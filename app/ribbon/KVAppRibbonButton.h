// A ribbon button: large (image over text), intermediate (small image and text) or compact
// (small image only); also the tab row's icon buttons, the undo buttons and menu buttons.
#pragma once

#include <memory>

#include "app/ribbon/KVAppRibbonElement.h"

class QMenu;

class KVAppRibbonButton : public KVAppRibbonElement {
public:
    KVAppRibbonButton(uint32_t commandId, const QString& text, int smallImage = -1, int largeImage = -1,
                      Kind kind = Kind::Button);
    ~KVAppRibbonButton() override;

    // A drop-down menu; the button opens it in place of sending its command. The button owns it.
    void SetMenu(std::unique_ptr<QMenu> menu);
    QMenu* GetMenu() const { return m_menu.get(); }
    // A drop-down menu of the program's menu resources whose items send their commands; made
    // when the bar binds its commands.
    void SetMenuResource(uint16_t id) { m_menuResource = id; }
    void BindFurtherCommands(kvp::CommandActions& commands) override;
    // An icon of its own (tab row buttons) in place of the category's image lists.
    void SetIcon(const QImage& icon);

    QSize GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const override;
    bool CanShrink() const override { return m_largeImage >= 0 || (m_smallImage >= 0 && !m_text.isEmpty()); }
    bool IsLarge(Form form) const override { return form == Form::Large && m_largeImage >= 0; }
    void Draw(QPainter& painter, const KVAppRibbonBar& bar) const override;
    void OnClick(const QPoint& point) override;

    static constexpr int kMargin = 3;

private:
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QImage> m_icon;
    uint16_t m_menuResource = 0;
};
