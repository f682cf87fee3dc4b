// The stage ribbon with the standard controls of the stage's tools: the transform, sound and
// link sliders and edits, set in every copy a contextual category repeats and read from the one
// the user sees.
#pragma once

#include "app/KVAppStageRibbon.h"

class KVAppStageControls : public KVAppStageRibbon {
public:
    KVAppStageControls(KVAppRibbonBar& bar, kvp::CommandActions& commands);

    void SetSliderPositions(uint32_t id, int32_t position) override;
    void SetEditTexts(uint32_t id, const KVString& text) override;
    bool GetShownSlider(uint32_t id, int32_t& position, bool& thumbHeld) override;
    bool GetShownEditText(uint32_t id, KVString& text) override;
    KVString GetShownKeyTip(uint32_t id) override;

private:
    KVAppRibbonBar& m_controlsBar;
};
