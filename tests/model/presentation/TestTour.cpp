// The test presentation class and the tour the model tests edit.
#include "tests/model/presentation/TestTour.h"

#include "core/undo/KVUndoManager.h"

namespace kvtest {

KV_IMPLEMENT_SERIAL(TestPresentation, KVPresentation, 0x7F00F101, kKVSchemaVersionable | 6)

KVRef<TestPresentation> TestPresentation::Make()
{
    RegisterTourTestClasses();
    auto* presentation = new TestPresentation;
    presentation->EnableUndo();
    KVRef<TestPresentation> held(presentation);
    KVUndoSuppressor quiet;
    KVPresentationSection* act = presentation->CreateSection();
    KVRef<KVPresentationLayout> layout = presentation->CreateLayout(act, true);
    presentation->SetPresentationLayout(layout.get());
    return held;
}

KVPresentationPoint* TestPresentation::CreatePoint()
{
    auto* point = new KVPresentationPoint;
    point->EnableUndo();
    return point;
}

KVPresentationPointAction* TestPresentation::AddAction(KVPresentationPoint* point, const char16_t* sequence,
                                                       int32_t actor)
{
    if (actor == 0) {
        actor = static_cast<int32_t>(TakeNextActorNumber());
        GetActorNumbers()->SetAt(static_cast<uint32_t>(actor), static_cast<uint32_t>(actor));
        GetActorFlags()->SetAt(static_cast<uint32_t>(actor), 0);
    }
    KVRenderPlaceObject placement(-4, actor, KVRenderMatrix());
    auto* action = new KVPresentationPointAction(actor, static_cast<int32_t>(TakeNextActionID()), KVString(sequence),
                                                 nullptr, &placement);
    action->EnableUndo();
    KVRef<KVPresentationPointAction> hold(action);
    action->SetActorTarget(KVString(u"_root.mStage.") + KVPresentationPointAction::FormatActorClipName(actor));
    action->SetActorName(KVString(u"PhotoActor"));
    point->AddAction(action);
    return action;
}

void RegisterTourTestClasses()
{
    RegisterRuntimeClass(KV_RUNTIME_CLASS(TestPresentation));
}

Tour MakeTour()
{
    Tour tour;
    tour.presentation = TestPresentation::Make();
    TestPresentation& p = *tour.presentation;
    KVUndoSuppressor quiet;
    p.KVNamedUndoObject::SetName(u"Lighthouse");
    // The ids a stored presentation gets for its first records.
    constexpr int32_t kIds[25] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, -1, -1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 25; ++i)
        p.GetProperty(i).m_id = kIds[i];
    p.GetProperty(0).m_key = u"mCaption";
    p.GetProperty(0).m_caption = u"Title";
    tour.layout = p.GetPresentationLayout();
    tour.act = tour.layout->GetSection();
    tour.act->SetName(u"Harbour");
    for (KVPresentationPoint*& point : tour.points)
        point = tour.act->AddPoint();
    tour.points[0]->KVNamedUndoObject::SetName(u"Quay");

    tour.sound = p.AddAction(tour.layout, u"KVAddSound");
    auto* music = new KVActionSoundData;
    music->EnableUndo();
    music->KVNamedUndoObject::SetName(u"mMusic");
    music->SetSoundName(KVString(u"Waves"));
    tour.sound->AddActionData(music);

    tour.add = p.AddAction(tour.points[0], u"KVAddActor");
    tour.actor = tour.add->GetActorInstanceID();
    tour.add->SetDuration(1500);
    auto* photo = new KVActionGeneralData;
    photo->EnableUndo();
    photo->KVNamedUndoObject::SetName(u"mPhoto");
    photo->SetMedia(KVString(u"Beacon"));
    photo->SetMediaRect(KVRect(0, 0, 4000, 3000));
    tour.add->AddActionData(photo);
    tour.photo = photo;
    auto* caption = new KVActionTextFieldData;
    caption->EnableUndo();
    caption->KVNamedUndoObject::SetName(u"mCaption");
    KVRenderActionTextFormatBlockList text;
    text.m_text = u"Harbour light";
    text.m_backgroundColor = 0x336699FF;
    KVRenderActionTextFormatBlock* run = text.AddTail();
    run->m_begin = 0;
    run->m_end = 13;
    run->GetFormat().SetRaw(KVRenderActionTextFormat::kSize, KVRenderActionObject(14.0));
    run->GetFormat().SetRaw(KVRenderActionTextFormat::kFont, KVRenderActionObject(u"DejaVu Sans"));
    run->GetFormat().SetRaw(KVRenderActionTextFormat::kLetterSpacing, KVRenderActionObject(40.0));
    caption->SetText(text);
    tour.add->AddActionData(caption);
    tour.caption = caption;

    tour.move = p.AddAction(tour.points[1], u"KVTransformActor", tour.actor);
    auto* tween = new KVActionTransformData;
    tween->EnableUndo();
    tween->KVNamedUndoObject::SetName(u"mTween");
    tween->SetX(120);
    tour.move->AddActionData(tween);
    tour.tween = tween;
    p.AddAction(tour.points[2], u"KVRemoveActor", tour.actor);

    p.RebuildPlayback(nullptr, nullptr, 0);
    return tour;
}

Bytes SaveTagged(KVObject* object)
{
    return StoreBytes([&](KVArchive& ar) { ar.WriteObject(object); });
}

std::string DescribeDifference(const Bytes& a, const Bytes& b)
{
    if (a == b)
        return "same";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return "first difference at byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size());
}

KVObject* LoadTagged(const Bytes& bytes)
{
    KVObject* object = nullptr;
    LoadBytes(bytes, [&](KVArchive& ar) { object = ar.ReadObject(); });
    return object;
}

} // namespace kvtest
