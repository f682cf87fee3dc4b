// The font box content from the font registry.
#include "app/KVAppRibbonFontComboBox.h"

#include "core/fonts/KVFontFamilyList.h"
#include "core/fonts/KVNamedObject.h"

KVAppRibbonFontComboBox::KVAppRibbonFontComboBox(uint32_t commandId, int fontTypes, int charset, int pitchAndFamily)
    : m_commandId(commandId), m_fontTypes(fontTypes), m_charset(charset), m_pitchAndFamily(pitchAndFamily)
{
}

void KVAppRibbonFontComboBox::Build(const KVFontFamilyList& families)
{
    m_names.clear();
    for (KVPOSITION pos = families.GetHeadPosition(); pos;) {
        KVPOSITION here = pos;
        families.GetNext(pos);
        if (const KVNamedObject* family = KVNamedObjectList::NamedAt(families, here))
            m_names.push_back(family->GetName());
    }
}
