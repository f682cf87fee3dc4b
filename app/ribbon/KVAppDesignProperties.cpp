// The property description of a theme asset, read from its design values.
#include "app/ribbon/KVAppDesignProperties.h"

#include <cmath>

#include "assets/base/KVOAsset.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/library/KVRenderActionColor.h"
#include "script/library/KVRenderActionDate.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

QString Text(const KVString& text)
{
    return QString::fromUtf16(text.GetString(), text.GetLength());
}

// The member with references followed; null when absent or undefined.
KVRenderActionObject* Member(KVRenderActionObject* object, const char16_t* name, KVRenderActionObject& holder)
{
    if (!object || !object->GetMember(KVString(name), holder))
        return nullptr;
    KVRenderActionObject* target = holder.Dereference();
    return target && !target->IsUndefined() ? target : nullptr;
}

std::optional<QString> TextMember(KVRenderActionObject* object, const char16_t* name)
{
    KVRenderActionObject holder;
    KVRenderActionObject* value = Member(object, name, holder);
    if (!value)
        return std::nullopt;
    return Text(value->ToString(8));
}

std::optional<int> IntegerMember(KVRenderActionObject* object, const char16_t* name)
{
    KVRenderActionObject holder;
    KVRenderActionObject* value = Member(object, name, holder);
    if (!value)
        return std::nullopt;
    return value->AsInteger(8);
}

KVRenderActionArray* AsArray(KVRenderActionObject* value)
{
    return value && value->GetType() == kActionArray ? dynamic_cast<KVRenderActionArray*>(value) : nullptr;
}

// The colour word of a Color value: red, green and blue in bytes 3, 2 and 1.
int32_t OffsetColorWord(const KVRenderActionObject& value)
{
    const auto* color = dynamic_cast<const KVRenderActionColor*>(&value);
    if (!color)
        return 0;
    const std::array<uint8_t, 4> bytes = color->GetOffsetColor();
    const uint32_t word = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                          uint32_t{bytes[3]} << 24;
    return static_cast<int32_t>(word);
}

KVAppPropertyEntry::Kind KindOf(const KVRenderActionObject& value)
{
    using Kind = KVAppPropertyEntry::Kind;
    switch (value.GetType()) {
    case kActionNull: return Kind::Null;
    case kActionBoolean: return Kind::Boolean;
    case kActionDate: return Kind::Date;
    case kActionColor: return Kind::Color;
    case kActionTextFormat: return Kind::TextFormat;
    case kActionString: return Kind::String;
    case kActionArray: return Kind::Array;
    default: return value.IsNumeric() ? Kind::Number : Kind::Other;
    }
}

} // namespace

KVAppPropertyEntry KVAppDesignProperties::ReadEntry(KVRenderActionObject& entry)
{
    using Kind = KVAppPropertyEntry::Kind;
    KVAppPropertyEntry out;
    out.title = TextMember(&entry, u"KVTitle");
    out.variable = TextMember(&entry, u"KVVariableName");
    KVRenderActionObject holder;
    KVRenderActionObject* value = Member(&entry, u"KVValue", holder);
    if (!value)
        return out;
    out.kind = KindOf(*value);
    if (out.kind == Kind::Null)
        return out;
    out.valueText = Text(value->ToString(8));
    out.editWidth = IntegerMember(&entry, u"KVEditWidth");
    out.descriptionTitle = TextMember(&entry, u"KVDescriptionTitle").value_or(QString());
    out.description = TextMember(&entry, u"KVDescription").value_or(QString());
    switch (out.kind) {
    case Kind::Boolean:
        out.boolean = value->ToBoolean(8);
        break;
    case Kind::Number: {
        out.number = value->ToNumber(8);
        KVRenderActionObject sliderHolder;
        KVRenderActionObject* slider = Member(&entry, u"KVUseSlider", sliderHolder);
        out.useSlider = slider && slider->ToBoolean(8);
        out.minimum = IntegerMember(&entry, u"KVMinimumValue");
        out.maximum = IntegerMember(&entry, u"KVMaximumValue");
        out.sliderWidth = IntegerMember(&entry, u"KVSliderWidth");
        break;
    }
    case Kind::Date:
        if (auto* date = dynamic_cast<KVRenderActionDate*>(value))
            out.date = QDateTime::fromMSecsSinceEpoch(date->GetDateTime().GetTime(), Qt::UTC);
        out.dateTimeMode = TextMember(&entry, u"KVDateTimeMode").value_or(QString());
        break;
    case Kind::Color: {
        // The button shows 0x00BBGGRR; the word holds red, green and blue in its high bytes.
        const uint32_t word = static_cast<uint32_t>(OffsetColorWord(*value));
        out.color = (word >> 24 & 0xFF) | (word >> 16 & 0xFF) << 8 | (word >> 8 & 0xFF) << 16;
        break;
    }
    case Kind::TextFormat:
        out.textFormatMode = TextMember(&entry, u"KVTextFormatMode").value_or(QString());
        out.textBlockPanelName = TextMember(&entry, u"KVTextBlockPanelName").value_or(QString());
        break;
    case Kind::Array:
        if (KVRenderActionArray* array = AsArray(value))
            for (int32_t i = 0; i < array->GetCount(); ++i) {
                // A hole reads as its text form, like any other item.
                KVRenderActionObject* item = array->GetAt(i);
                const KVRenderActionObject* target = item ? item->Dereference() : nullptr;
                out.items << (target ? Text(target->ToString(8)) : QStringLiteral("undefined"));
            }
        break;
    default:
        break;
    }
    return out;
}

bool KVAppDesignProperties::Read(KVOAsset& asset)
{
    m_description = {};
    m_sources.clear();
    auto* theme = dynamic_cast<KVOAssetTheme*>(asset.GetTheme());
    m_dictionary = theme ? theme->GetDictionary() : nullptr;
    if (!m_dictionary)
        return false;

    auto* sequence = dynamic_cast<KVOAssetSequenceAction*>(&asset);
    KVOAssetDesignElement* element = sequence ? asset.GetDesignElement() : nullptr;
    // The add-actor action of an actor without discovered children also sets the first look.
    const bool addActor = element && sequence->GetName() == KVString(u"KVAddActor") && !theme->HasChildMatching();

    KVRenderActionObject* design = asset.GetDesignValues().Dereference();
    if (design && !design->IsUndefined()) {
        if (!ReadPanels(*design))
            return true;
        m_description.addInitialTransform = addActor;
        return true;
    }
    if (addActor) {
        m_description.categoryName = Text(element->GetName());
        m_description.addInitialTransform = true;
    }
    return true;
}

bool KVAppDesignProperties::ReadPanels(KVRenderActionObject& design)
{
    KVRenderActionObject nameHolder, panelsHolder;
    KVRenderActionObject* name = Member(&design, u"KVCategoryName", nameHolder);
    KVRenderActionObject* panelsValue = Member(&design, u"KVPanels", panelsHolder);
    KVRenderActionArray* panels = AsArray(panelsValue);
    if (!name || !panels)
        return false;
    m_description.categoryName = Text(name->ToString(8));
    for (int32_t p = 0; p < panels->GetCount(); ++p) {
        KVRenderActionObject* item = panels->GetAt(p);
        KVRenderActionArray* panel = AsArray(item ? item->Dereference() : nullptr);
        if (!panel)
            continue;
        KVAppPropertyPanel out;
        out.name = TextMember(panel, u"KVPanelName");
        for (int32_t e = 0; e < panel->GetCount(); ++e) {
            KVRenderActionObject* entryItem = panel->GetAt(e);
            KVRenderActionObject* entry = entryItem ? entryItem->Dereference() : nullptr;
            if (!entry || !entry->IsScriptObject())
                continue;
            out.entries.push_back(ReadEntry(*entry));
            // Only an object value outlives the holder; colours, the one kind written to, are.
            KVRenderActionObject holder;
            KVRenderActionObject* value = Member(entry, u"KVValue", holder);
            m_sources.push_back({entry, value != &holder ? value : nullptr});
        }
        m_description.panels.push_back(std::move(out));
    }
    return true;
}

KVAppThemeBitmapLookup KVAppDesignProperties::GetBitmaps() const
{
    KVRenderDictionary* dictionary = m_dictionary;
    return [dictionary](const QString& name) -> QImage {
        if (!dictionary)
            return {};
        const std::u16string text = name.toStdU16String();
        auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(dictionary->LookupName(KVString(text.c_str())));
        if (!bitmap)
            return {};
        // Decoded while held, copied out, and let go again.
        bitmap->AttachInstance();
        const KVRenderBitmap* pixels = bitmap->GetBitmap();
        QImage image;
        if (pixels && pixels->GetWidth() > 0 && pixels->GetHeight() > 0 && pixels->GetPixels()) {
            image = QImage(pixels->GetWidth(), pixels->GetHeight(), QImage::Format_ARGB32_Premultiplied);
            for (int32_t y = 0; y < pixels->GetHeight(); ++y) {
                const KVSpanPixel* row = pixels->GetRow(y);
                auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int32_t x = 0; x < pixels->GetWidth(); ++x)
                    out[x] = qRgba(row[x].R() & 0xFF, row[x].G() & 0xFF, row[x].B() & 0xFF, row[x].A() & 0xFF);
            }
        }
        bitmap->DetachInstance();
        return image;
    };
}

void KVAppDesignProperties::WriteBack()
{
    size_t index = 0;
    for (const KVAppPropertyPanel& panel : m_description.panels)
        for (const KVAppPropertyEntry& entry : panel.entries) {
            const Source& source = m_sources[index++];
            if (!entry.commandAssigned)
                continue;
            source.entry->SetMember(KVString(u"KVCommandID"), KVRenderActionObject(static_cast<int32_t>(entry.commandId)));
            if (entry.formatCommandId && source.value)
                source.value->SetMember(KVString(u"KVCommandID"), KVRenderActionObject(static_cast<int32_t>(*entry.formatCommandId)));
            if (entry.kind == KVAppPropertyEntry::Kind::Color && source.value)
                source.value->SetMember(KVString(u"KVInitialColor"), KVRenderActionObject(OffsetColorWord(*source.value)));
        }
}
