// The "Common Information" form: the contact and company texts every tour shares, kept in the
// "CommonData" settings and in the presentation's property records 14 to 24.
#pragma once

#include <array>

#include "listing/ui/KVAppREFormView.h"

class KVOPresentation;

class KVAppRECommonInfoView : public KVAppREFormView {
public:
    static constexpr int kTemplateId = 9684;

    // Reads the eleven texts from the settings.
    explicit KVAppRECommonInfoView(QWidget* parent = nullptr);

    // The presentation whose records LoadFields and SaveSettings use (the document's; may be null).
    void SetPresentation(KVOPresentation* presentation) { m_presentation = presentation; }

    // The presentation's records into the form's texts (not yet into the controls).
    void LoadFields();
    // The controls' texts into the presentation and the settings; true when a field changed.
    bool SaveSettings();

    // Data exchange: true takes the controls' texts into the form, false puts the form's texts
    // into the controls.
    void UpdateData(bool fromControls);
    const KVString& GetText(int index) const { return m_texts[static_cast<size_t>(index)]; }

private:
    std::array<KVString, KVAppREFields::kCommonFields.size()> m_texts;
    KVOPresentation* m_presentation = nullptr;
    bool m_changed = false;
};
