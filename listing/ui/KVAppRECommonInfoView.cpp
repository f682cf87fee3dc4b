// The common information form.
#include "listing/ui/KVAppRECommonInfoView.h"

#include "assets/product/KVOPresentation.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVSettingNames.h"

using namespace KVAppREFields;

KVAppRECommonInfoView::KVAppRECommonInfoView(QWidget* parent) : KVAppREFormView(parent)
{
    AddGroup(QStringLiteral(" Contact Information "), {5, 5, 189, 320});
    AddGroup(QStringLiteral(" About "), {200, 5, 294, 320});
    for (const CommonField& field : kCommonFields) {
        const DialogRect& r = field.rect;
        AddLabel(QString::fromLatin1(field.label.data(), static_cast<int>(field.label.size())),
                 {r.x, r.y - 10, r.width, 9}, Qt::AlignLeft);
        AddEdit(field.control, field.kind, r, true);
    }
    GetControl(kCountLine)->setGeometry(DialogToPixels({5, 329, 490, 11}));

    const KVAppData* data = KVAppData::Get();
    for (size_t i = 0; i < kCommonFields.size(); ++i)
        m_texts[i] = data ? data->GetSectionString(KVSettingNames::kCommonData, kCommonFields[i].settingsKey) : KVString();
    UpdateData(false);
}

void KVAppRECommonInfoView::UpdateData(bool fromControls)
{
    for (size_t i = 0; i < kCommonFields.size(); ++i) {
        if (fromControls)
            m_texts[i] = GetControlText(kCommonFields[i].control);
        else
            SetControlText(kCommonFields[i].control, m_texts[i]);
    }
}

void KVAppRECommonInfoView::LoadFields()
{
    m_changed = false;
    if (!m_presentation)
        return;
    for (size_t i = 0; i < kCommonFields.size(); ++i)
        m_texts[i] = m_presentation->GetProperty(kCommonFields[i].record).m_value;
}

bool KVAppRECommonInfoView::SaveSettings()
{
    UpdateData(true);
    KVAppData* data = KVAppData::Get();
    for (size_t i = 0; i < kCommonFields.size(); ++i) {
        // Compared in the records' form (single CR), so a multi-line text that did not change
        // does not count as changed at every save.
        const KVString record = CrLfToCr(m_texts[i]);
        KVString* value = m_presentation ? &m_presentation->GetProperty(kCommonFields[i].record).m_value : nullptr;
        if (value && *value == record)
            continue;
        if (!value && data &&
            data->GetSectionString(KVSettingNames::kCommonData, kCommonFields[i].settingsKey) == m_texts[i])
            continue;
        if (value)
            *value = record;
        if (data)
            data->WriteSectionString(KVSettingNames::kCommonData, kCommonFields[i].settingsKey, m_texts[i]);
        m_changed = true;
    }
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}
