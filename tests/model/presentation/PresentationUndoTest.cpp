// Every kind of edit of a tour, undone and redone: the stored bytes return exactly.
#include <functional>

#include <gtest/gtest.h>

#include "core/undo/KVUndoManager.h"
#include "tests/model/presentation/TestTour.h"
#include "tests/model/presentation/UndoDocument.h"

namespace kvtest {
namespace {

struct Edit {
    const char* name;
    std::function<void(Tour&)> apply;
};

const Edit kEdits[] = {
    {"rename presentation", [](Tour& t) { t.presentation->SetName(u"Beacon Walk"); }},
    {"rename act", [](Tour& t) { t.act->SetName(u"Old Harbour"); }},
    {"add point", [](Tour& t) { t.act->AddPoint(); }},
    {"remove point", [](Tour& t) { t.act->RemovePoint(t.points[1]); }},
    {"auto-play", [](Tour& t) { t.points[0]->SetAutoPlay(2500); }},
    {"action duration", [](Tour& t) { t.add->SetDuration(900); }},
    {"action start", [](Tour& t) { t.add->SetStartTime(300); }},
    {"action position", [](Tour& t) { t.add->SetPosition(200, -100); }},
    {"action matrix", [](Tour& t) { t.add->SetMatrix(KVRenderMatrix(0x8000, 0, 0, 0x8000, 40, 60)); }},
    {"action alpha", [](Tour& t) { t.add->SetAlpha(40); }},
    {"media", [](Tour& t) { t.photo->SetMedia(KVString(u"Lamp")); }},
    {"media rectangle", [](Tour& t) { t.photo->SetMediaRect(KVRect(20, 20, 60, 80)); }},
    {"sound volume", [](Tour& t) { t.photo->SetSoundVolume(55); }},
    {"sound name", [](Tour& t) { t.photo->SetSoundName(KVString(u"Gulls")); }},
    {"link", [](Tour& t) { t.photo->SetContainerURL(KVString(u"https://example.org/")); }},
    {"text", [](Tour& t) {
         KVRenderActionTextFormatBlockList text;
         text.m_text = u"Lamp room";
         t.caption->SetText(text);
     }},
    {"text-field flags", [](Tour& t) { t.caption->SetFieldFlags(3); }},
    {"tween rotation", [](Tour& t) { t.tween->SetRotation(-90); }},
    {"tween duration", [](Tour& t) { t.tween->SetDuration(750); }},
    {"effect duration", [](Tour& t) {
         auto* music = static_cast<KVActionSoundData*>(t.sound->FindActionData(KVString(u"mMusic")));
         music->SetEffectDuration(500);
     }},
    {"background", [](Tour& t) { t.layout->SetBackgroundColor(0x336699FF); }},
    {"aspect", [](Tour& t) {
         KVPresentationAspect wide;
         wide.SetSize(19200, 10800);
         t.presentation->SetAspect(wide);
     }},
    {"layout value", [](Tour& t) { t.layout->SetLayoutValue(7); }},
    {"print flag", [](Tour& t) { t.layout->LookupContext(t.points[0])->TogglePrint(); }},
    {"context value", [](Tour& t) { t.layout->LookupContext(t.points[2])->SetContextValue(4); }},
    {"new variation", [](Tour& t) {
         KVRef<KVPresentationLayout> variation = t.presentation->CreateLayout(t.act, true);
         t.presentation->SetPresentationLayout(variation.get());
     }},
    {"nested layout", [](Tour& t) {
         KVPresentationSection* act = t.presentation->CreateSection();
         t.layout->CreateNestedLayout(t.points[1], act);
     }},
    {"cascade layout", [](Tour& t) { t.layout->CreateCascadeLayout(t.presentation->CreateSection()); }},
    {"copy of layout nested", [](Tour& t) { t.layout->NestCopyOfLayout(t.layout, t.points[2], false); }},
    {"copy of act as cascade", [](Tour& t) { t.layout->NestCopyOfSection(t.act, nullptr, true); }},
    {"layout with a copied act nested", [](Tour& t) { t.layout->NestLayout(t.layout, t.points[0], false); }},
    {"new layout beside", [](Tour& t) { t.layout->NestNewLayout(t.presentation->CreateSection(), nullptr, false); }},
    {"remove variation", [](Tour& t) {
         KVRef<KVPresentationLayout> variation = t.presentation->CreateLayout(t.act, true);
         t.presentation->RemoveLayout(variation.get());
         t.presentation->CreateSection();
     }},
    {"remove unused act", [](Tour& t) {
         KVPresentationSection* act = t.presentation->CreateSection();
         KVRef<KVPresentationSection> hold(act);
         t.presentation->RemoveUnusedSection(act);
         t.presentation->SetName(u"Pruned");
     }},
    {"insert points", [](Tour& t) {
         KVRef<KVPresentationPoint> first(t.presentation->CreatePoint());
         KVRef<KVPresentationPoint> second(t.presentation->CreatePoint());
         t.layout->InsertPointAfter(t.layout, first.get());
         t.layout->InsertPointBefore(t.points[2], second.get());
     }},
    {"remove point of the current layout", [](Tour& t) {
         t.presentation->SetCurrentPoint(t.points[1]);
         t.presentation->RemovePointFromCurrentLayout(t.points[1]);
     }},
    {"move action", [](Tour& t) { t.points[2]->MoveActionHere(t.points[1], t.move); }},
    {"actor flags", [](Tour& t) { t.presentation->ToggleActorFlags(t.actor, 0x3); }},
    {"stacking", [](Tour& t) { t.presentation->MoveActorInStack(t.actor, -1); }},
    {"current stop", [](Tour& t) { t.presentation->GoToEnd(); }},
};

void PrintTo(const Edit& edit, std::ostream* out)
{
    *out << edit.name;
}

class PresentationUndoTest : public ::testing::TestWithParam<Edit> {};

TEST_P(PresentationUndoTest, UndoAndRedoRestoreTheStoredBytes)
{
    ModelUndoDocument document;
    Tour tour = MakeTour();
    // A stacking change needs a second actor to move past.
    {
        KVUndoSuppressor quiet;
        tour.presentation->AddAction(tour.points[0], u"KVAddActor");
        tour.presentation->UpdatePlaybackStates(0);
    }
    const Bytes before = SaveTagged(tour.presentation.get());

    {
        KVUndoGroup group(u"Edit");
        GetParam().apply(tour);
    }
    const Bytes after = SaveTagged(tour.presentation.get());
    ASSERT_NE(DescribeDifference(before, after), "same") << "the edit changed nothing";

    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(DescribeDifference(SaveTagged(tour.presentation.get()), before), "same");
    ASSERT_TRUE(RedoLastAction());
    EXPECT_EQ(DescribeDifference(SaveTagged(tour.presentation.get()), after), "same");
}

INSTANTIATE_TEST_SUITE_P(Edits, PresentationUndoTest, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
} // namespace kvtest
