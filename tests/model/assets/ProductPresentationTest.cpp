// The product presentation: defaults, acts and points of the product classes, actor actions and
// their numbers, listing and contact texts, the workspace mode, undoable layout choices and the
// stored versions; the product point action's duration and the act's clone.
#include <gtest/gtest.h>

#include "assets/base/KVOAsset.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPoint.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/product/KVOPresentationSection.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "tests/model/assets/AssetTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace {

class ProductPresentationTest : public kvtest::AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        m_tour.reset(new KVOPresentation);
        m_tour->EnableUndo();
    }

    KVRef<KVOPresentation> m_tour;
};

TEST_F(ProductPresentationTest, ANewTourHasOneDefaultActWithItsFirstPointCurrent)
{
    KVOPresentation& tour = *m_tour;
    ASSERT_EQ(tour.GetSectionList()->GetCount(), 1);
    ASSERT_EQ(tour.GetLayoutList()->GetCount(), 1);
    KVPresentationLayout* layout = tour.GetPresentationLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetSection()->GetName(), u"Default Act");
    EXPECT_NE(dynamic_cast<KVOPresentationSection*>(layout->GetSection()), nullptr);
    ASSERT_EQ(layout->GetSection()->GetPointCount(), 1);
    EXPECT_NE(dynamic_cast<KVOPresentationPoint*>(layout->GetSection()->GetPointAt(0)), nullptr);
    EXPECT_EQ(tour.GetCurrentPoint(), layout->GetSection()->GetPointAt(0));
    EXPECT_EQ(tour.GetOptions() & 0x180u, 0x180u);
    EXPECT_EQ(tour.GetPrintOptions(), 0x3100u);
    EXPECT_EQ(tour.GetTitleFont(), u"Times New Roman");
    EXPECT_EQ(tour.GetTitleFontSize(), 18);
    EXPECT_EQ(tour.GetBodyFont(), u"Arial");
    EXPECT_EQ(tour.GetBodyFontSize(), 12);
    EXPECT_EQ(tour.GetTitleColor(), 0x000000FFu);
    EXPECT_EQ(tour.GetBodyColor(), 0x000000FFu);
    EXPECT_EQ(tour.GetWorkspaceMode(), 10);
    EXPECT_EQ(tour.GetVelquistLayout(), 1);
}

TEST_F(ProductPresentationTest, ActsAreNamedByTheFormatAndNewSectionsSortByName)
{
    m_tour->SetActNameText(u"Scene %d");
    KVPresentationLayout* second = m_tour->AddAct();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetSection()->GetName(), u"Scene 2");
    EXPECT_EQ(second->GetSection()->GetPointCount(), 1);
    EXPECT_EQ(m_tour->GetLayoutList()->GetCount(), 2);
    KVPresentationSection* bare = m_tour->CreateSection();
    EXPECT_EQ(bare->GetName(), u"Scene 3") << "numbered by the act count";
    EXPECT_EQ(bare->GetPointCount(), 0);
    EXPECT_EQ(m_tour->GetLayoutList()->GetCount(), 2) << "no layout of its own";
    EXPECT_EQ(m_tour->GetSectionList()->GetTail(), bare);
}

TEST_F(ProductPresentationTest, ActionsOfOneNewActorShareItsNumberAndDependOnItsEntrance)
{
    const uint32_t nextActor = m_tour->GetNextActorNumber();
    KVOPresentationPointAction* add = m_tour->AddActorAction(900, nullptr, KVString(u"KVAddActor"), nullptr, nullptr);
    KVOPresentationPointAction* move =
        m_tour->AddActorAction(900, nullptr, KVString(u"KVTransformActor"), nullptr, nullptr);
    KVOPresentationPointAction* other = m_tour->AddActorAction(901, nullptr, KVString(u"KVTransformActor"), nullptr, nullptr);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(add->GetDepth(), static_cast<int32_t>(nextActor));
    EXPECT_EQ(move->GetDepth(), add->GetDepth());
    EXPECT_EQ(other->GetDepth(), add->GetDepth() + 1);
    EXPECT_EQ(move->GetActionID(), add->GetActionID() + 1);
    EXPECT_EQ(m_tour->GetNextActorNumber(), nextActor + 2);
    EXPECT_EQ(move->GetDependentAction(), add);
    EXPECT_EQ(other->GetDependentAction(), nullptr);
    EXPECT_EQ(m_tour->GetCurrentPoint()->GetActionList()->GetHead(), other) << "new actions go first";
}

TEST_F(ProductPresentationTest, ListingTextsAreCutAndFreeOfColons)
{
    struct Case {
        std::u16string value;
        std::u16string expected;
    };
    const std::u16string long151(151, u'a');
    const std::u16string exact150(150, u'b');
    const Case cases[] = {
        {long151, std::u16string(146, u'a') + u" ..."},
        {exact150, exact150},
        {u"Harbour: view: sea", u"Harbour- view- sea"},
    };
    for (const Case& c : cases) {
        m_tour->GetProperty(3).m_key = u"KVRETitle";
        m_tour->GetProperty(3).m_value = KVString(c.value.c_str());
        m_tour->GetProperty(4).m_key = u"KVREDescription";
        m_tour->GetProperty(4).m_value = KVString(c.value.c_str());
        m_tour->UpdateListingTexts();
        EXPECT_EQ(m_tour->GetSharingTitle(), KVString(c.expected.c_str()));
        EXPECT_EQ(m_tour->GetSharingDescription(), KVString(c.expected.c_str()));
    }
}

TEST_F(ProductPresentationTest, ContactValuesFillTheirRecordsWithCarriageReturnLineEnds)
{
    m_tour->LoadContactInfo([](const char16_t* key) {
        return std::u16string(key) == u"ContactAddress" ? KVString(u"1 Quay\r\nPort") : KVString();
    });
    EXPECT_EQ(m_tour->GetProperty(15).m_value, u"1 Quay\rPort");
    EXPECT_EQ(m_tour->GetProperty(14).m_value, u"");
}

TEST_F(ProductPresentationTest, PublishingRemembersTheStopAndComesBackToIt)
{
    m_tour->AddPoint();
    m_tour->AddPoint();
    ASSERT_TRUE(m_tour->GoToEnd());
    KVPresentationPlaybackPoint* before = m_tour->GetCurrentPlaybackPoint();
    m_tour->SetWorkspaceMode(KVOPresentation::kModePresentation);
    m_tour->SetWorkspaceMode(KVOPresentation::kModePublish);
    EXPECT_NE(m_tour->GetStateFlags() & KVOPresentation::kStatePublishMode, 0u);
    EXPECT_EQ(m_tour->GetStateFlags() & KVOPresentation::kStateEditMode, 0u);
    EXPECT_NE(m_tour->GetCurrentPlaybackPoint(), before);
    m_tour->SetWorkspaceMode(KVOPresentation::kModePresentation);
    EXPECT_EQ(m_tour->GetCurrentPlaybackPoint(), before);
    EXPECT_EQ(m_tour->GetStateFlags() & KVOPresentation::kStatePublishMode, 0u);
}

TEST_F(ProductPresentationTest, LayoutChoicesUndoAndRedo)
{
    BeginUndoGroup(u"same");
    m_tour->SetPrintLayout(0);
    EndUndoGroup();
    EXPECT_EQ(m_undoStack.GetCount(), 0) << "an unchanged value records nothing";
    BeginUndoGroup(u"print");
    m_tour->SetPrintLayout(2);
    EndUndoGroup();
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(m_tour->GetPrintLayout(), 0);
    ASSERT_TRUE(RedoLastAction());
    EXPECT_EQ(m_tour->GetPrintLayout(), 2);
}

TEST_F(ProductPresentationTest, OlderStoredVersionsLoad)
{
    m_tour->SetWorkspaceMode(KVOPresentation::kModePublish);
    const kvtest::Bytes v3 = kvtest::StoreBytes([&](KVArchive& ar) { m_tour->Serialize(ar); });
    KVUniqueID none;
    none.SetNull();
    const size_t idSize = kvtest::StoreBytes([&](KVArchive& ar) { none.Serialize(ar); }).size();
    const size_t textSize = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteString(KVString()); }).size();
    auto version = [&](uint8_t number, size_t dropped) {
        kvtest::Bytes bytes(v3.begin(), v3.end() - static_cast<long>(dropped));
        bytes[0] = number;
        return bytes;
    };
    struct Case {
        uint8_t number;
        size_t dropped;
    };
    for (const Case& c : {Case{3, 0}, Case{2, 2 * textSize}, Case{1, 2 * textSize + idSize}}) {
        KVRef<KVOPresentation> back(new KVOPresentation);
        back->EnableUndo();
        back->ModifyStateFlags(KVOPresentation::kStatePublishMode, 0);
        KVUndoSuppressor quiet;
        EXPECT_EQ(kvtest::LoadBytesUnread(version(c.number, c.dropped), [&](KVArchive& ar) { back->Serialize(ar); }), 0u)
            << int(c.number);
        EXPECT_EQ(back->GetWorkspaceMode(), KVOPresentation::kModePublish);
        EXPECT_NE(back->GetStateFlags() & KVOPresentation::kStatePublishMode, 0u) << int(c.number);
        if (c.number == 2) {
            EXPECT_EQ(back->GetRememberedStop(), back->GetCurrentPlaybackPoint()) << "a null id remembers the current stop";
        }
    }
    KVRef<KVOPresentation> back(new KVOPresentation);
    back->EnableUndo();
    EXPECT_EQ(kvtest::ArchiveCause([&] { kvtest::LoadBytes(version(4, 0), [&](KVArchive& ar) { back->Serialize(ar); }); }),
              KVArchiveException::badSchema);
}

TEST_F(ProductPresentationTest, ThePointActionTakesItsDataDurationOverTheDefault)
{
    KVRef<KVOAsset> element(new KVOAsset);
    element->EnableUndo();
    element->SetName(u"Boat");
    auto* sequence = new KVOAssetSequenceAction;
    sequence->EnableUndo();
    sequence->SetName(u"KVTransformActor");
    element->AddChild(sequence, true);
    {
        KVUndoSuppressor quiet;
        sequence->SetDefaultDuration(1000);
    }
    struct Case {
        int32_t dataDuration;  // -1: no data; data with a duration replaces the default
        uint32_t expected;
    };
    for (const Case& c : {Case{-1, 1000}, Case{1500, 1500}, Case{500, 500}}) {
        KVRef<KVOPresentationPointAction> action(
            new KVOPresentationPointAction(element.get(), 5, 1, KVString(u"KVTransformActor"), nullptr, nullptr));
        action->EnableUndo();
        EXPECT_EQ(action->GetDuration(), 1000u);
        if (c.dataDuration >= 0) {
            auto* data = new KVActionTransformData;
            data->EnableUndo();
            data->SetDuration(static_cast<uint32_t>(c.dataDuration));
            ASSERT_TRUE(action->AddActionData(data));
        }
        action->UpdateDuration();
        EXPECT_EQ(action->GetDuration(), c.expected) << c.dataDuration;
        EXPECT_EQ(action->GetActorName(), u"Boat");
    }
    element->RemoveChild(sequence);
}

TEST_F(ProductPresentationTest, ClonedActsKeepTheirFormatWordAndOptionallyThePoints)
{
    auto* act = dynamic_cast<KVOPresentationSection*>(m_tour->GetPresentationLayout()->GetSection());
    ASSERT_NE(act, nullptr);
    for (bool copyPoints : {false, true}) {
        KVRef<KVPresentationSection> copy = act->CloneAct(copyPoints, nullptr);
        auto* clone = dynamic_cast<KVOPresentationSection*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetClipboardFormatWord(), act->GetClipboardFormatWord());
        EXPECT_NE(clone->GetClipboardFormatWord(), 0);
        EXPECT_EQ(clone->GetPointCount(), copyPoints ? act->GetPointCount() : 0);
    }
}

TEST_F(ProductPresentationTest, ResetToDefaultsStartsAgainWithOneActAndKeepsTheUsersTexts)
{
    m_tour->SetActNameText(u"Scene %d");
    m_tour->AddAct();
    m_tour->GetPresentationLayout()->SetBackgroundColor(0x336699FF);
    m_tour->SetPrintTitle(u"Harbour walk");
    m_tour->SetPrintOptions(0x4000);
    m_tour->SetTimelineScroll(10);
    m_tour->SetWorkspaceMode(KVOPresentation::kModePublish);
    m_tour->ResetToDefaults();
    ASSERT_EQ(m_tour->GetLayoutList()->GetCount(), 1);
    KVPresentationLayout* layout = m_tour->GetPresentationLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetBackgroundColor(), 0x336699FFu) << "the first layout's colour carries over";
    EXPECT_EQ(m_tour->GetCurrentPoint(), layout->GetSection()->GetPointAt(0));
    EXPECT_EQ(m_tour->GetPrintOptions(), 0x3100u);
    EXPECT_EQ(m_tour->GetTimelineScroll(), 260);
    EXPECT_EQ(m_tour->GetWorkspaceMode(), 10);
    EXPECT_EQ(m_tour->GetPrintTitle(), u"Harbour walk");
    EXPECT_EQ(m_tour->GetOptions(), 0x790u);
}

TEST_F(ProductPresentationTest, ActorsLeaveWhereACascadedActStarts)
{
    KVRef<KVOAssetDesignElement> boat(new KVOAssetDesignElement);
    boat->EnableUndo();
    boat->SetName(u"Boat");
    ASSERT_NE(m_tour->AddActorAction(900, boat.get(), KVString(u"KVAddActor"), nullptr, nullptr), nullptr);
    ASSERT_NE(m_tour->AddActorAction(901, nullptr, KVString(u"KVAddActor"), nullptr, nullptr), nullptr);
    KVPresentationLayout* first = m_tour->GetPresentationLayout();
    KVPresentationSection* act = m_tour->CreateSection();
    act->AppendPoint(m_tour->CreatePoint());
    KVPresentationLayout* cascade = first->NestNewLayout(act, nullptr, true);
    ASSERT_NE(cascade, nullptr);
    m_tour->RebuildPlayback(nullptr, nullptr, 0);
    m_tour->UpdatePlaybackStates(0);
    m_tour->RemoveActorsAtLayoutStart(first, true);
    int removals = 0;
    for (KVPOSITION pos = cascade->GetActionList()->GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = cascade->GetActionList()->GetNextAction(pos);
        if (action->GetSequenceActionName() == u"KVRemoveActor") {
            ++removals;
            EXPECT_EQ(action->GetActorInstanceID(), 900) << "only actors of design elements";
        }
    }
    EXPECT_EQ(removals, 1);

    m_tour->SetOptions(m_tour->GetOptions() & ~KVOPresentation::kOptionRemoveActorsWithActs);
    m_tour->RemoveActorsAtLayoutStart(cascade, false);
    EXPECT_EQ(cascade->GetActionList()->GetCount(), removals) << "the option is off";
}

TEST_F(ProductPresentationTest, APastedActorChainBecomesANewActor)
{
    const uint32_t firstNumber = m_tour->GetNextActorNumber();
    KVOPresentationPointAction* add = m_tour->AddActorAction(900, nullptr, KVString(u"KVAddActor"), nullptr, nullptr);
    ASSERT_NE(add, nullptr);
    // An actor whose id is the one the paste would take next (ids of actors placed from the
    // gallery come from another counter): the pasted actor passes over it.
    const auto other = static_cast<int32_t>(m_tour->GetNextActionID() + 1);
    ASSERT_NE(m_tour->AddActorAction(other, nullptr, KVString(u"KVAddActor"), nullptr, nullptr), nullptr);
    m_tour->RebuildPlayback(nullptr, nullptr, 0);
    const kvtest::Bytes copied = kvtest::StoreBytes([&](KVArchive& ar) { m_tour->SerializeActorActions(ar, 900); });
    std::unique_ptr<KVPresentationPlaybackPoint> chain;
    kvtest::LoadBytes(copied, [&](KVArchive& ar) { chain = m_tour->SerializeActorActions(ar, 900); });
    ASSERT_NE(chain, nullptr);
    ASSERT_TRUE(m_tour->InsertActorChain(chain.get()));
    KVPresentationPointActionList* actions = m_tour->GetPresentationLayout()->GetSection()->GetPointAt(0)->GetActionList();
    ASSERT_EQ(actions->GetCount(), 3);
    int32_t pasted = 0;
    for (KVPOSITION pos = actions->GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = actions->GetNextAction(pos);
        if (action->GetActorInstanceID() != 900 && action->GetActorInstanceID() != other)
            pasted = action->GetActorInstanceID();
    }
    EXPECT_NE(pasted, 0) << "the pasted actor is an actor of its own";
    uint32_t number = 0;
    ASSERT_TRUE(m_tour->GetActorNumbers()->Lookup(static_cast<uint32_t>(pasted), number));
    EXPECT_EQ(number, firstNumber + 2) << "the pasted actor gets the next actor number";
    EXPECT_EQ(m_tour->GetStateFlags() & KVPresentation::kStateNoRebuild, 0u);
}

TEST_F(ProductPresentationTest, PrintPointsAreLabelledByActAndSceneNumber)
{
    m_tour->AddPoint();
    m_tour->AddPoint();
    m_tour->RebuildPlayback(nullptr, nullptr, 0);
    KVPresentationOrderPointList list;
    m_tour->CollectPrintPoints(list, m_tour->GetPlaybackRoot(), 0, KVString(u"%s, scene %d"));
    std::vector<std::u16string> captions;
    for (const auto& entry : list.GetPoints())
        captions.emplace_back(entry->m_caption.GetString());
    // The layout's own stop is no print point but counts as scene 1 of its act.
    const std::vector<std::u16string> expected = {u"Default Act, scene 2", u"Default Act, scene 3",
                                                  u"Default Act, scene 4"};
    EXPECT_EQ(captions, expected);
    for (const auto& entry : list.GetPoints())
        EXPECT_EQ(entry->m_words[0], 0u);
}

} // namespace
