// The tour document's print options: the "Print Options" category, the print fields it edits
// and the operations that show those fields in its controls.
#include <QApplication>
#include <QComboBox>

#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppContextCategories.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCaption.h"
#include "app/ribbon/KVAppRibbonColorButton.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/ribbon/KVAppRibbonGallery.h"
#include "assets/product/KVOPresentation.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "core/undo/KVUndoManager.h"
#include "document/ui/KVAppThemeDoc.h"
#include "platform/ui/Cursors.h"

namespace {

using Kind = KVAppRibbonElement::Kind;

constexpr uint32_t kPrintOptions = 33647;
constexpr uint32_t kPrintOptionsDone = 33651;
constexpr uint32_t kLayouts = 33645;
constexpr uint32_t kTitle = 32704;
constexpr uint32_t kTitleFace = 32700;
constexpr uint32_t kTitleSize = 32701;
constexpr uint32_t kBodyFace = 32702;
constexpr uint32_t kBodySize = 32703;
constexpr uint32_t kTitleColor = 33655;
constexpr uint32_t kBodyColor = 33659;
constexpr uint32_t kPrintContext = 0xC5;

struct ToggleCommand {
    uint32_t id;
    uint32_t bit;
    uint32_t needs;  // availability bit, 0 when always available
};
constexpr ToggleCommand kToggles[] = {
    {33648, KVAppThemeDoc::kPrintTitle, 0},
    {33649, KVAppThemeDoc::kPrintPageNumbers, 0},
    {33650, KVAppThemeDoc::kPrintLabels, 0},
    {33652, KVAppThemeDoc::kTitleBold, KVAppThemeDoc::kTitleHasBold},
    {33653, KVAppThemeDoc::kTitleItalic, KVAppThemeDoc::kTitleHasItalic},
    {33654, KVAppThemeDoc::kTitleUnderline, 0},
    {33656, KVAppThemeDoc::kBodyBold, KVAppThemeDoc::kBodyHasBold},
    {33657, KVAppThemeDoc::kBodyItalic, KVAppThemeDoc::kBodyHasItalic},
    {33658, KVAppThemeDoc::kBodyUnderline, 0},
};

KVAppMainFrame* Main()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

template <typename T>
T* Element(uint32_t id, Kind kind)
{
    KVAppMainFrame* frame = Main();
    KVAppRibbonBar* ribbon = frame ? frame->GetRibbonBar() : nullptr;
    return ribbon ? ribbon->FindElement<T>(id, kind) : nullptr;
}

KVString FromQ(const QString& text)
{
    return KVString::FromUtf8(text.toStdString());
}

QString Q(const KVString& text)
{
    return QString::fromStdString(text.ToUtf8());
}

// The script runtime's reading of a text as an integer: a number, truncated; 0 otherwise.
int32_t TextToInteger(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value != value || value > 2147483647.0 || value < -2147483648.0)
        return 0;
    return static_cast<int32_t>(value);
}

} // namespace

uint32_t KVAppThemeDoc::FaceAvailability(const KVString& face, bool title)
{
    const KVFontFamily* family = FindFontFamily(face);
    const uint32_t hasBold = title ? kTitleHasBold : kBodyHasBold;
    const uint32_t hasItalic = title ? kTitleHasItalic : kBodyHasItalic;
    uint32_t bits = 0;
    if (family && family->GetFace(KVFontFamily::kBold))
        bits |= hasBold;
    if (family && family->GetFace(KVFontFamily::kItalic))
        bits |= hasItalic;
    return bits;
}

void KVAppThemeDoc::SetPrintFace(const KVString& face, bool title)
{
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation)
        return;
    if (title)
        presentation->SetTitleFont(face);
    else
        presentation->SetBodyFont(face);
    const uint32_t bits = FaceAvailability(face, title);
    const uint32_t hasBold = title ? kTitleHasBold : kBodyHasBold;
    const uint32_t hasItalic = title ? kTitleHasItalic : kBodyHasItalic;
    uint32_t options = presentation->GetPrintOptions() & ~(hasBold | hasItalic);
    options |= bits;
    // A face without a bold or italic style turns that style off.
    if (!(bits & hasBold))
        options &= ~(title ? kTitleBold : kBodyBold);
    if (!(bits & hasItalic))
        options &= ~(title ? kTitleItalic : kBodyItalic);
    presentation->SetPrintOptions(options);
}

void KVAppThemeDoc::ChangePrintField(const std::function<void(KVOPresentation&)>& change)
{
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation)
        return;
    change(*presentation);
    // The print fields are saved with the tour: a change is a change to save.
    m_document.SetModifiedFlag(true);
}

void KVAppThemeDoc::TogglePrintOption(uint32_t bit, uint32_t needs)
{
    ChangePrintField([&](KVOPresentation& presentation) {
        if (needs && !(presentation.GetPrintOptions() & needs))
            return;
        presentation.SetPrintOptions(presentation.GetPrintOptions() ^ bit);
    });
}

void KVAppThemeDoc::RegisterPrintCommands()
{
    OnCommand(kPrintOptions, [this](uint32_t) { OnPrintOptions(); });
    OnCommand(kPrintOptionsDone, [this](uint32_t) { OnPrintOptionsDone(); });
    OnCommand(kLayouts, [this](uint32_t) {
        auto* gallery = Element<KVAppRibbonGallery>(kLayouts, Kind::Gallery);
        KVOPresentation* presentation = m_document.GetPresentation();
        if (!gallery || !presentation || gallery->GetSelection() == presentation->GetPrintLayout())
            return;
        BeginUndoGroupById(12006);
        presentation->SetPrintLayout(gallery->GetSelection());
        EndUndoGroup();
    });
    OnCommand(kTitle, [this](uint32_t) {
        if (auto* edit = Element<KVAppRibbonEdit>(kTitle, Kind::Edit))
            ChangePrintField([&](KVOPresentation& p) { p.SetPrintTitle(FromQ(edit->GetEditText())); });
    });
    for (const auto& [id, title] : {std::pair{kTitleFace, true}, std::pair{kBodyFace, false}}) {
        OnCommand(id, [this, title = title](uint32_t command) {
            auto* combo = Element<KVAppRibbonComboBox>(command, Kind::FontComboBox);
            if (!combo || combo->GetCurSel() < 0)
                return;
            const KVString face = FromQ(combo->GetItem(combo->GetCurSel()));
            ChangePrintField([&](KVOPresentation&) { SetPrintFace(face, title); });
        });
    }
    for (const auto& [id, title] : {std::pair{kTitleSize, true}, std::pair{kBodySize, false}}) {
        OnCommand(id, [this, title = title](uint32_t command) {
            auto* combo = Element<KVAppRibbonComboBox>(command, Kind::ComboBox);
            if (!combo)
                return;
            const int32_t size = TextToInteger(combo->GetEditText());
            ChangePrintField([&](KVOPresentation& p) { title ? p.SetTitleFontSize(size) : p.SetBodyFontSize(size); });
        });
    }
    for (const auto& [id, title] : {std::pair{kTitleColor, true}, std::pair{kBodyColor, false}}) {
        OnCommand(id, [this, title = title](uint32_t command) {
            auto* button = Element<KVAppRibbonColorButton>(command, Kind::ColorButton);
            if (!button)
                return;
            const uint32_t word = ModelColorFromButton(button->GetColor());
            ChangePrintField([&](KVOPresentation& p) { title ? p.SetTitleColor(word) : p.SetBodyColor(word); });
        });
    }
    for (const ToggleCommand& toggle : kToggles) {
        OnCommand(toggle.id, [this, toggle](uint32_t) { TogglePrintOption(toggle.bit, toggle.needs); });
        OnUpdate(toggle.id, [this, toggle](kvp::CommandUI& state) {
            const KVOPresentation* presentation = m_document.GetPresentation();
            const uint32_t options = presentation ? presentation->GetPrintOptions() : 0;
            state.Enable(presentation && (!toggle.needs || (options & toggle.needs)));
            state.SetCheck((options & toggle.bit) != 0);
        });
    }
}

void KVAppThemeDoc::OnPrintOptions()
{
    KVAppMainFrame* frame = Main();
    if (!m_tabView || !frame)
        return;
    {
        kvp::WaitCursor wait;
        if (KVAppContextCategories* contexts = frame->GetContextCategories())
            contexts->CreatePrintOptionsCategory();
    }
    frame->ShowContextCategory(kPrintContext, true);
    if (KVAppRibbonCaption* caption = frame->GetRibbonCaption())
        caption->DisableCategoryButtons();
    FillPrintControls();
}

void KVAppThemeDoc::OnPrintOptionsDone()
{
    KVAppMainFrame* frame = Main();
    if (!m_tabView || !frame)
        return;
    const KVOPresentation* presentation = m_document.GetPresentation();
    frame->SetRibbonMode(presentation && presentation->ShowsLayoutPoint() ? 6 : 5);
    frame->HideContextCategory(kPrintContext);
    if (KVAppRibbonBar* ribbon = frame->GetRibbonBar())
        ribbon->repaint();
    if (KVAppRibbonCaption* caption = frame->GetRibbonCaption())
        caption->EnableCategoryButtons();
}

void KVAppThemeDoc::FillPrintControls()
{
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation)
        return;
    if (auto* edit = Element<KVAppRibbonEdit>(kTitle, Kind::Edit))
        edit->SetEditText(Q(presentation->GetPrintTitle()));
    // Showing a face computes which of its styles exist.
    SetPrintFace(presentation->GetTitleFont(), true);
    SetPrintFace(presentation->GetBodyFont(), false);
    auto showFace = [](uint32_t id, const KVString& face) {
        auto* combo = Element<KVAppRibbonComboBox>(id, Kind::FontComboBox);
        if (!combo)
            return;
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItem(i) == Q(face)) {
                combo->SelectItem(i);
                break;
            }
    };
    showFace(kTitleFace, presentation->GetTitleFont());
    showFace(kBodyFace, presentation->GetBodyFont());
    auto showSize = [](uint32_t id, int32_t size) {
        auto* combo = Element<KVAppRibbonComboBox>(id, Kind::ComboBox);
        if (!combo)
            return;
        const QString text = QString::number(size);
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItem(i) == text) {
                combo->SelectItem(i);
                return;
            }
        combo->SelectItem(-1);
        if (QComboBox* window = combo->GetComboWindow())
            window->setEditText(text);
    };
    showSize(kTitleSize, presentation->GetTitleFontSize());
    showSize(kBodySize, presentation->GetBodyFontSize());
    auto showColor = [](uint32_t id, uint32_t word) {
        auto* button = Element<KVAppRibbonColorButton>(id, Kind::ColorButton);
        if (button && button->GetColor() != ButtonColorFromModel(word))
            button->SetColor(ButtonColorFromModel(word));
    };
    showColor(kTitleColor, presentation->GetTitleColor());
    showColor(kBodyColor, presentation->GetBodyColor());
    UpdatePrintLayoutGallery();
}

void KVAppThemeDoc::UpdatePrintLayoutGallery()
{
    const KVOPresentation* presentation = m_document.GetPresentation();
    if (auto* gallery = Element<KVAppRibbonGallery>(kLayouts, Kind::Gallery); gallery && presentation) {
        gallery->SetSelection(presentation->GetPrintLayout());
        if (KVAppMainFrame* frame = Main(); frame && frame->GetRibbonBar())
            frame->GetRibbonBar()->update();
    }
}
