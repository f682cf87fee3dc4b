// The main frame's ribbon as the stage view reads and fills it: elements found by command id
// (among the shown categories when asked), their key texts and values, and the text mini toolbar.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "editor/KVStageRibbon.h"

class KVAppRibbonBar;
class KVAppRibbonElement;
class KVAppTextMiniToolbar;
class KVAppThemeSampleView;
namespace kvp {
class CommandActions;
}

class KVAppStageRibbon : public KVStageRibbon {
public:
    KVAppStageRibbon(KVAppRibbonBar& bar, kvp::CommandActions& commands);
    ~KVAppStageRibbon() override;

    // The view reads and fills this ribbon until it goes or this ribbon does.
    void Attach(KVAppThemeSampleView* view);

    Kind GetKind(uint32_t id, bool visibleOnly) override;
    uint32_t FindByKeyTip(const KVString& keyTip) override;
    KVString GetKeyTip(uint32_t id) override;
    KVString GetMenuKeyTip(uint32_t id) override;
    int32_t GetSelectedIndex(uint32_t id) override;
    void SetSelectedIndex(uint32_t id, int32_t index) override;
    KVString GetText(uint32_t id) override;
    void SetText(uint32_t id, const KVString& text) override;
    std::vector<KVString> GetListItems(uint32_t id) override;
    uint32_t GetColor(uint32_t id) override;
    void SetColor(uint32_t id, uint32_t colorRef) override;
    int32_t GetSliderPosition(uint32_t id, bool& thumbPressed) override;
    void SetSliderPosition(uint32_t id, int32_t position) override;
    bool GetDateTime(uint32_t id, KVSystemTime& time) override;
    void SetDateTime(uint32_t id, const KVSystemTime& time) override;
    void ShowMiniToolbar(const std::vector<uint32_t>& commands, const KVPoint& screenPoint) override;
    void HideMiniToolbar() override;

    // The element of the id: a shown one first, else (unless visibleOnly) any.
    KVAppRibbonElement* Find(uint32_t id, bool visibleOnly) const;
    KVAppTextMiniToolbar* GetMiniToolbar() const;

private:
    // The first element of a shown category that the test accepts, or null.
    KVAppRibbonElement* FindShown(const std::function<bool(const KVAppRibbonElement&)>& accepts) const;

    KVAppRibbonBar& m_bar;
    kvp::CommandActions& m_commands;
    std::vector<QPointer<KVAppThemeSampleView>> m_views;
    QPointer<KVAppTextMiniToolbar> m_miniToolbar;
};
