// A theme asset's contextual category read from its design values: the controls of the entries,
// the ids written back into the description, the id kept across rebuilds, and the cases that
// give no category.
#include <gtest/gtest.h>

#include "app/ribbon/KVAppContextCategories.h"
#include "app/ribbon/KVAppRibbonColorButton.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "core/undo/KVUndoManager.h"
#include "script/library/KVRenderActionColor.h"
#include "script/builtins/KVRenderActionArray.h"
#include "tests/app/ribbon/RibbonFixture.h"

namespace {

using Kind = KVAppRibbonElement::Kind;

struct DesignCategory : ::testing::Test {
    RibbonFixture ribbon;
    KVAppContextCategories contexts{ribbon.bar};
    KVUndoSuppressor quiet;
    KVRef<KVOAssetTheme> theme{new KVOAssetTheme};
    KVRef<KVOAssetDesignElement> element{new KVOAssetDesignElement};
    KVRef<KVOAssetSequenceAction> action{new KVOAssetSequenceAction};

    void SetUp() override
    {
        theme->EnableUndo();
        theme->CreateRenderers();
        element->EnableUndo();
        element->SetName(KVString(u"Banner"));
        theme->AddChild(element.get(), true);
        action->EnableUndo();
        action->SetName(KVString(u"KVAddActor"));
        element->AddChild(action.get(), true);
    }
    void TearDown() override { theme->ReleaseScriptValues(); }

    KVActionRuntime& Runtime() { return theme->GetInspectionRenderer()->GetRuntime(); }
    KVActionRef Object(std::initializer_list<std::pair<const char16_t*, KVRenderActionObject>> members)
    {
        KVActionRef object = Runtime().NewObject();
        for (const auto& [name, value] : members)
            object->SetMember(KVString(name), value);
        return object;
    }
    static KVRenderActionObject Ref(const KVActionRef& object) { return KVRenderActionObject::Reference(object.get()); }
    KVActionRef Array(std::initializer_list<KVRenderActionObject> items)
    {
        KVActionRef array = Runtime().NewArray();
        auto* list = dynamic_cast<KVRenderActionArray*>(array.get());
        int32_t i = 0;
        for (const KVRenderActionObject& item : items)
            list->SetAtGrow(i++, item);
        return array;
    }
    // Design values with one panel of the entries.
    void Describe(const char16_t* category, const char16_t* panelName, std::initializer_list<KVRenderActionObject> entries)
    {
        KVActionRef panel = Array(entries);
        if (panelName)
            panel->SetMember(KVString(u"KVPanelName"), KVRenderActionObject(panelName));
        KVActionRef design = Object({{u"KVPanels", Ref(Array({Ref(panel)}))}});
        if (category)
            design->SetMember(KVString(u"KVCategoryName"), KVRenderActionObject(category));
        const KVRenderActionObject value = Ref(design);
        action->ApplyDesignValue(&value);
    }
    static int32_t CommandIdOf(const KVActionRef& entry)
    {
        KVRenderActionObject id;
        return entry->GetMember(KVString(u"KVCommandID"), id) ? id.Dereference()->AsInteger(8) : -2;
    }
};

TEST_F(DesignCategory, EntriesBecomeControlsAndLearnTheirIds)
{
    KVRef<KVRenderActionColor> colour = Runtime().Create<KVRenderActionColor>();
    KVActionRef shown = Object({{u"KVTitle", KVRenderActionObject(u"Shown")}, {u"KVVariableName", KVRenderActionObject(u"mShown")},
                                {u"KVValue", KVRenderActionObject(true)}});
    KVActionRef accent = Object({{u"KVTitle", KVRenderActionObject(u"Accent")}, {u"KVVariableName", KVRenderActionObject(u"mAccent")},
                                 {u"KVValue", KVRenderActionObject::Reference(colour.get())}});
    KVActionRef size = Object({{u"KVTitle", KVRenderActionObject(u"Size")}, {u"KVVariableName", KVRenderActionObject(u"mSize")},
                               {u"KVValue", KVRenderActionObject(12)}, {u"KVUseSlider", KVRenderActionObject(true)},
                               {u"KVMinimumValue", KVRenderActionObject(8)}, {u"KVMaximumValue", KVRenderActionObject(40)}});
    KVActionRef heading = Object({{u"KVTitle", KVRenderActionObject(u"Heading")}});
    KVActionRef rule = Object({{u"KVValue", KVRenderActionObject::Null()}});
    Describe(u"Banner Tools", u"Look", {Ref(heading), Ref(shown), Ref(rule), Ref(accent), Ref(size)});

    KVAppRibbonCategory* category = contexts.BuildContextCategory(*action);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(action->GetDesignMarker(), category);
    EXPECT_EQ(action->GetDesignValue(), 50000);
    EXPECT_EQ(category->GetContextId(), 50000u);
    EXPECT_EQ(category->GetName(), QStringLiteral("Banner Tools"));
    // The add-actor action of an actor without discovered children also sets the first look.
    ASSERT_EQ(category->GetPanelCount(), 2);
    EXPECT_EQ(category->GetPanel(1)->GetName(), QStringLiteral("Initial Transform"));

    const KVAppRibbonPanel& look = *category->GetPanel(0);
    std::vector<Kind> kinds;
    for (int i = 0; i < look.GetCount(); ++i)
        kinds.push_back(look.GetElement(i)->GetKind());
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Label, Kind::CheckBox, Kind::Separator, Kind::ColorButton, Kind::Label,
                                        Kind::Slider}));
    // Each control's id is written into its entry; its key text names the variable.
    EXPECT_EQ(CommandIdOf(shown), 51000);
    EXPECT_EQ(CommandIdOf(accent), 51001);
    EXPECT_EQ(CommandIdOf(size), 51002);
    EXPECT_EQ(CommandIdOf(heading), -2);
    EXPECT_EQ(look.GetElement(5)->GetKeyTip(), QStringLiteral("mSize"));
    EXPECT_EQ(look.GetElement(5)->GetCommandId(), 51002u);
    // A colour without a clip reads black; its initial colour is written into the value.
    EXPECT_EQ(static_cast<const KVAppRibbonColorButton*>(look.GetElement(3))->GetColor(), 0u);
    KVRenderActionObject initial;
    ASSERT_TRUE(colour->GetMember(KVString(u"KVInitialColor"), initial));
    EXPECT_EQ(initial.Dereference()->AsInteger(8), 255);

    // Rebuilt: the old category goes, the new one keeps the context id.
    KVAppRibbonCategory* again = contexts.BuildContextCategory(*action);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ribbon.bar.IndexOf(category == again ? nullptr : category), -1);
    EXPECT_EQ(again->GetContextId(), 50000u);
    EXPECT_EQ(CommandIdOf(shown), 51003);
}

TEST_F(DesignCategory, DescriptionsThatGiveNoCategory)
{
    KVActionRef entry = Object({{u"KVTitle", KVRenderActionObject(u"Shown")}, {u"KVVariableName", KVRenderActionObject(u"mShown")},
                                {u"KVValue", KVRenderActionObject(true)}});
    // A panel without a name cancels the category.
    Describe(u"Banner Tools", nullptr, {Ref(entry)});
    EXPECT_EQ(contexts.BuildContextCategory(*action), nullptr);
    EXPECT_EQ(action->GetDesignMarker(), nullptr);
    // No category name: nothing, and no context id is used up.
    Describe(nullptr, u"Look", {Ref(entry)});
    const int before = action->GetDesignValue();
    EXPECT_EQ(contexts.BuildContextCategory(*action), nullptr);
    EXPECT_EQ(action->GetDesignValue(), before);
    // An asset outside a theme gets nothing at all.
    KVRef<KVOAssetSequenceAction> loose(new KVOAssetSequenceAction);
    loose->EnableUndo();
    EXPECT_EQ(contexts.BuildContextCategory(*loose), nullptr);
}

TEST_F(DesignCategory, AnAddActorWithoutDescriptionGetsTheInitialTransformUnderTheActorsName)
{
    KVAppRibbonCategory* category = contexts.BuildContextCategory(*action);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->GetName(), QStringLiteral("Banner"));
    ASSERT_EQ(category->GetPanelCount(), 1);
    EXPECT_EQ(category->GetPanel(0)->GetName(), QStringLiteral("Initial Transform"));
    ASSERT_EQ(category->GetPanel(0)->GetCount(), 3);
    EXPECT_EQ(category->GetPanel(0)->GetElement(1)->GetCommandId(), 25001u);

    // Resetting the actor's own category keeps the id it has, or gives it one.
    EXPECT_EQ(element->GetDesignValue(), -1);
    contexts.ResetContextCategory(*element);
    EXPECT_EQ(element->GetDesignValue(), 50001);
    element->SetDesignMarker2(category);
    contexts.ResetContextCategory(*element);
    EXPECT_EQ(ribbon.bar.IndexOf(category), -1);
    EXPECT_EQ(element->GetDesignMarker2(), nullptr);
    EXPECT_EQ(element->GetDesignValue(), 50001);
}

} // namespace
