// The three-act tour of the sample theme that the generator and player tests play.
#include "tests/model/presentation/generator/SampleTour.h"

#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVPresentationSection.h"

namespace kvtest {
namespace {

KVPresentationPointAction* Add(TestPresentation& p, KVPresentationPoint* point, const char16_t* sequence,
                               const char16_t* symbol, int32_t actor, int32_t x, int32_t y)
{
    KVPresentationPointAction* action = p.AddAction(point, sequence, actor);
    action->SetActorName(KVString(symbol));
    action->SetActorTarget(KVPresentationPointAction::FormatActorClipName(action->GetActorInstanceID()));
    action->SetPosition(x * 20, y * 20);
    return action;
}

KVActionTextFieldData* Text(KVPresentationPointAction* action, const char16_t* name, const char16_t* content)
{
    auto* data = new KVActionTextFieldData;
    data->EnableUndo();
    data->KVNamedUndoObject::SetName(name);
    KVRenderActionTextFormatBlockList text;
    text.m_text = content;
    text.m_backgroundColor = 0xFFFFFFFF;
    KVRenderActionTextFormatBlock* run = text.AddTail();
    run->m_begin = 0;
    run->m_end = static_cast<int32_t>(text.m_text.GetLength());
    run->GetFormat().SetRaw(KVRenderActionTextFormat::kSize, KVRenderActionObject(20.0));
    run->GetFormat().SetRaw(KVRenderActionTextFormat::kBold, KVRenderActionObject(true));
    data->SetText(text);
    action->AddActionData(data);
    return data;
}

} // namespace

SampleTour MakeSampleTour(int32_t delay)
{
    SampleTour tour;
    tour.presentation = TestPresentation::Make();
    TestPresentation& p = *tour.presentation;
    KVUndoSuppressor quiet;
    p.KVNamedUndoObject::SetName(u"Harbour walk");
    KVPresentationLayout* harbour = p.GetPresentationLayout();
    harbour->GetSection()->SetName(u"Harbour");
    KVPresentationSection* market = p.CreateSection();
    market->SetName(u"Market");
    KVPresentationSection* lighthouse = p.CreateSection();
    lighthouse->SetName(u"Lighthouse");
    tour.acts[0] = harbour;
    tour.acts[1] = harbour->CreateCascadeLayout(market);
    tour.acts[2] = tour.acts[1]->CreateCascadeLayout(lighthouse);

    KVPresentationPoint* h1 = harbour->GetSection()->AddPoint();
    KVPresentationPoint* h2 = harbour->GetSection()->AddPoint();
    KVPresentationPoint* m1 = market->AddPoint();
    KVPresentationPoint* l1 = lighthouse->AddPoint();
    for (KVPresentationPoint* point : {static_cast<KVPresentationPoint*>(harbour), h1, h2,
                                       static_cast<KVPresentationPoint*>(tour.acts[1]), m1,
                                       static_cast<KVPresentationPoint*>(tour.acts[2]), l1})
        point->SetAutoPlay(delay);

    KVPresentationPointAction* title = Add(p, harbour, u"KVAddActor", u"SampleTitle", 0, 400, 80);
    tour.title = title->GetActorInstanceID();
    Text(title, u"mTitle", u"Ostrand Harbour");
    KVPresentationPointAction* music = Add(p, harbour, u"KVAddSound", u"KVSoundActor", 0, 0, 0);
    auto* waves = new KVActionSoundData;
    waves->EnableUndo();
    waves->KVNamedUndoObject::SetName(u"mMusic");
    waves->SetSoundName(KVString(u"Waves"));
    music->AddActionData(waves);
    KVString soundClip;
    soundClip.Format(u"KVSA%d", music->GetActorInstanceID());
    music->SetActorTarget(soundClip);

    KVPresentationPointAction* picture = Add(p, h1, u"KVAddActor", u"SamplePicture", 0, 220, 330);
    picture->SetDuration(500);
    tour.picture = picture->GetActorInstanceID();
    Text(picture, u"mCaption", u"The old quay");
    KVPresentationPointAction* bullet = Add(p, h2, u"KVAddActor", u"SamplePoint", 0, 560, 300);
    tour.point = bullet->GetActorInstanceID();
    Text(bullet, u"mText", u"Fresh fish every morning");

    Add(p, tour.acts[1], u"KVRemoveActor", u"SamplePicture", tour.picture, 220, 330);
    KVPresentationPointAction* move = Add(p, m1, u"KVTransformActor", u"SamplePoint", tour.point, 560, 300);
    auto* tween = new KVActionTransformData;
    tween->EnableUndo();
    tween->KVNamedUndoObject::SetName(u"mPoint");
    tween->SetX(300);
    tween->SetY(200);
    tween->SetDuration(400);
    move->AddActionData(tween);

    Add(p, tour.acts[2], u"KVRemoveActor", u"SamplePoint", tour.point, 300, 200);
    Add(p, l1, u"KVRemoveActor", u"SampleTitle", tour.title, 400, 80);

    p.RebuildPlayback(nullptr, nullptr, 0);
    return tour;
}

} // namespace kvtest
