// The presentation player: the product's natives, the presentation clip and the actors on it, and
// the presentation it shows handling time, keys and mouse first.
#include "presentation/player/KVPresentationRenderer.h"

#include <algorithm>
#include <vector>

#include "presentation/extensions/KVScriptExtensions.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/player/KVActorNatives.h"
#include "presentation/player/KVActorScript.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVStageMovieState.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/text/KVRenderActionTextFormatBlock.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

const char16_t* kClipSymbol = u"__KVPresentationMovieClip";
const char16_t* kClipName = u"mPresentationMovieClip";
constexpr int32_t kPropertyAlpha = 6;

} // namespace

KVPresentationRenderer::KVPresentationRenderer(uint64_t startTime) : KVRenderer(startTime)
{
    InstallExtensions();
    SetFlag(kMovieReadyFlag, true);
}

KVPresentationRenderer::~KVPresentationRenderer()
{
    m_transforms.Clear();
    SetPresentation(nullptr);
}

namespace {

// The script objects a presentation keeps belong to this player's world: they go with it.
void ForgetScriptObjects(KVPresentation& presentation)
{
    KVPresentationPlayState& state = presentation.GetPlayState();
    state.picker = nullptr;
    state.variables.clear();
    state.stopObjects.clear();
    state.deferredAdds.clear();
}

} // namespace

void KVPresentationRenderer::InstallExtensions()
{
    // Theme movies of either version group see the extensions.
    KVActionRuntime& runtime = GetRuntime();
    runtime.ForEachRealm([&runtime] {
        InstallScriptExtensions(runtime);
        if (KVRenderActionObject* movieClip = runtime.GetClassPrototype(KVString(u"MovieClip"))) {
            KVActorNatives::RegisterActorMethods(*movieClip);
            KVActorNatives::RegisterPresentationMethods(*movieClip);
        }
        KVActorNatives::DefineActorClasses(runtime);
        DefineExtensionClasses(runtime);
        // The stops' script objects inherit this prototype while a presentation plays.
        KVActionRef stopPrototype = NewClassPrototype(runtime);
        DefineGlobalClass(runtime, u"__KVPresentationPoint", nullptr, *stopPrototype);
    });
}

void KVPresentationRenderer::SetSoundMuted(bool muted)
{
    m_suppressSoundStart = muted;
    if (muted)
        StopAllSounds();
}

KVRenderActionObject* KVPresentationRenderer::GetActorObject()
{
    KVRenderActionObject actor;
    if (!GetRuntime().GetGlobal()->GetMember(KVString(u"__KVActor"), actor))
        return nullptr;
    // Only a reference designates an object that outlives this local copy; a primitive is none.
    KVRenderActionObject* target = actor.Dereference();
    return target != &actor ? target : nullptr;
}

bool KVPresentationRenderer::NotifySequenceObserver(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables)
{
    if (!m_sequenceObserver)
        return false;
    // A copy: the observer may replace itself.
    SequenceObserver observer = m_sequenceObserver;
    if (clip)
        observer(clip, variables);
    return true;
}

void KVPresentationRenderer::SetPresentation(KVPresentation* presentation)
{
    if (presentation && presentation == m_presentation.get())
        return;
    if (m_presentation)
        ForgetScriptObjects(*m_presentation);
    m_presentation = KVRef<KVPresentation>(presentation);
}

KVRenderActionMovieClip* KVPresentationRenderer::LoadThemeMovie(int32_t level, KVRenderDictionary* dictionary,
                                                                uint32_t frameRate, bool keepInitActionsOnly)
{
    if (!dictionary)
        return nullptr;
    if (level == 0) {
        m_transforms.Clear();
        m_presentationClip = nullptr;
    }
    // The main timeline: an empty one for a dictionary without, or one that keeps only the
    // theme's init actions.
    constexpr int32_t kRootId = KVRenderDictionary::kRootId;
    auto* root = dynamic_cast<KVRenderSpriteDef*>(dictionary->Lookup(kRootId));
    if (!root || keepInitActionsOnly) {
        auto* base = new KVRenderSpriteDef(kRootId, 1, dictionary);
        base->EnableUndo();
        KVRef<KVRenderSpriteDef> hold(base);
        base->SetExportName(KVString(u"__KVBaseMovie__"));
        if (root)
            base->TakeInitActions(root, dictionary, true, false);
        dictionary->SetAt(kRootId, base);
        root = base;
    }
    // The player runs at the given rate; a theme's own main timeline keeps its stored rate.
    const uint32_t storedRate = root->GetFrameRate();
    if (frameRate != 0)
        root->SetFrameRate(frameRate);
    KVRenderActionMovieClip* rootClip = LoadDictionary(dictionary, level);
    if (root->GetExportName() != u"__KVBaseMovie__")
        root->SetFrameRate(storedRate);
    if (!rootClip)
        return nullptr;
    SetHostTickFromRate(frameRate != 0 ? frameRate : GetFrameRate());
    KVRenderActionMovieClip* made = AttachPresentationClip(*rootClip, *dictionary, frameRate);
    if (level == 0 || !GetPresentationClip())
        m_presentationClip = KVActionRef(made);
    // The theme's first frames run; what they left on the presentation clip goes.
    RunActionQueue();
    KVRenderer::Tick(GetStartTime() + GetElapsed(), false);
    if (KVRenderActionMovieClip* clip = GetPresentationClip())
        for (const auto& child : clip->GetChildren().InDepthOrder())
            clip->RemoveChildAtDepth(child->GetDepth(), false, false);
    return GetPresentationClip();
}

KVRenderActionMovieClip* KVPresentationRenderer::AttachPresentationClip(KVRenderActionMovieClip& rootClip,
                                                                        KVRenderDictionary& dictionary,
                                                                        uint32_t frameRate)
{
    // A theme without the symbol lends an empty one for the attach only, so that loading a theme
    // into a player leaves its stored movie as it was.
    const KVString symbolName(kClipSymbol);
    KVRef<KVRenderSpriteDef> lent;
    if (!dictionary.LookupName(symbolName)) {
        constexpr int32_t kOwnSymbolId = -2;
        auto* symbol = new KVRenderSpriteDef(kOwnSymbolId, 1, &dictionary);
        symbol->EnableUndo();
        lent.reset(symbol);
        symbol->SetFrameRate(frameRate);
        dictionary.SetAt(kOwnSymbolId, symbol);
        dictionary.SetName(symbolName, kOwnSymbolId);
    }
    KVRenderActionObject result;
    AttachMovieTo(&rootClip, symbolName, KVString(kClipName), rootClip.GetNextHighestDepth(), &result);
    if (lent) {
        dictionary.RemoveName(symbolName);
        dictionary.RemoveAt(lent->GetCharacterId());
    }
    return KVActorScript::AsMovieClip(result);
}

void KVPresentationRenderer::RecreatePresentationClip()
{
    KVRenderDictionary* dictionary = GetMovie(0);
    if (!dictionary)
        return;
    KVRef<KVRenderDictionary> hold(dictionary);
    m_transforms.Clear();
    m_presentationClip = nullptr;
    const uint32_t tickInterval = GetTickInterval();
    KVRenderActionMovieClip* rootClip = LoadDictionary(dictionary, 0);
    SetTickInterval(tickInterval);
    // Only now that the old stage is unloaded: the embedded movies start afresh next time. A clip
    // of theirs that script still holds keeps its instance alive through the player.
    dictionary->ReleaseInstances();
    if (!rootClip)
        return;
    m_presentationClip = KVActionRef(AttachPresentationClip(*rootClip, *dictionary, GetFrameRate()));
    RunActionQueue();
    KVRenderer::Tick(GetStartTime() + GetElapsed(), false);
}

KVRef<KVRenderActionMovieClip> KVPresentationRenderer::CreateMovieClip(KVRenderActionDisplayObject* parent,
                                                                       const KVRenderPlaceObject* placement,
                                                                       KVRenderDictionary* dictionary)
{
    KVRef<KVRenderActionMovieClip> clip = KVRenderer::CreateMovieClip(parent, placement, dictionary);
    if (clip)
        clip->SetByteCount(kClipByteCount);
    return clip;
}

KVRenderActionMovieClip* KVPresentationRenderer::GetPresentationClip() const
{
    auto* clip = static_cast<KVRenderActionMovieClip*>(m_presentationClip.get());
    return clip && !clip->IsRemoved() ? clip : nullptr;
}

void KVPresentationRenderer::SetHostTickFromRate(uint32_t frameRate)
{
    if (frameRate != 0)
        SetTickInterval(std::max<uint32_t>(128000 / frameRate, 1));
}

int32_t KVPresentationRenderer::GetNextDepth() const
{
    KVRenderActionMovieClip* clip = GetPresentationClip();
    if (!clip || clip->GetChildren().IsEmpty())
        return 1;
    const int32_t highest = clip->GetChildren().GetMaxDepth();
    return highest < 0 ? 1 : highest + 1;
}

void KVPresentationRenderer::ResetStage()
{
    StopAllSounds();
    m_transforms.Clear();
    // The actors the variables went to leave with the stage; entries of actions an edit has
    // since deleted would otherwise stay for good.
    if (m_presentation)
        m_presentation->GetPlayState().variables.clear();
    KVRenderActionMovieClip* clip = GetPresentationClip();
    if (!clip)
        return;
    RemoveAllIntervals();
    // Embedded movies get fresh instances: their class definitions must run again there.
    ForgetInitActionsOutside(clip->GetDictionary());
    for (const auto& child : clip->GetChildren().InDepthOrder())
        clip->RemoveChildAtDepth(child->GetDepth(), false, false);
    // The removed clips are gone after a step: the embedded movies they played let go of the
    // instances made for them.
    RunActionQueue();
    ReleaseUnusedMoviesLater();
    KVRenderer::Tick(GetStartTime() + GetElapsed(), false);
    if (KVRenderDictionary* dictionary = clip->GetDictionary())
        dictionary->ReleaseInstances();
    InvalidateAll();
}

KVRenderActionMovieClip* KVPresentationRenderer::AttachMovieTo(KVRenderActionMovieClip* parent, const KVString& linkage,
                                                               const KVString& name, int32_t depth,
                                                               KVRenderActionObject* result,
                                                               const KVRenderActionObject* init)
{
    if (!parent)
        return nullptr;
    std::vector<KVRenderActionObject> arguments = {KVRenderActionObject(linkage), KVRenderActionObject(name),
                                                   KVRenderActionObject(depth)};
    if (init)
        arguments.push_back(*init);
    KVRenderActionObject value;
    GetRuntime().CallMethodByName(*parent, KVString(u"attachMovie"), arguments, &value);
    if (result)
        *result = value;
    return KVActorScript::AsMovieClip(value);
}

KVRenderActionMovieClip* KVPresentationRenderer::CreateActorInstance(const KVString& linkage, int32_t actorNumber,
                                                                     const KVPoint* point, bool addActor, bool jump,
                                                                     const KVRenderActionObject* init)
{
    const bool suppressed = m_suppressSoundStart;
    m_suppressSoundStart = true;
    KVString name;
    name.Format(u"KVA%d", actorNumber);
    KVRenderActionMovieClip* clip = AttachMovie(linkage, name, GetNextDepth(), init);
    if (clip) {
        KVActionRef hold(clip);
        clip->SetMember(KVString(u"KVActor"), KVRenderActionObject(true));
        clip->SetMember(KVString(u"mUniqueInstanceID"), KVRenderActionObject(actorNumber));
        RunActionQueue();
        KVActorScript::AnalyzeAction(GetRuntime(), *clip, KVString(addActor ? u"KVAddActor" : u"KVPreview"), jump);
        DrawTick();
        CentreOn(*clip, point);
        DrawTick();
    }
    if (!suppressed)
        m_suppressSoundStart = false;
    return clip;
}

namespace {

KVRenderActionMovieClip* FindByInstanceID(KVRenderDisplayList& list, int32_t id)
{
    for (const auto& object : list.InDepthOrder()) {
        KVRenderActionMovieClip* clip = object->AsMovieClip();
        if (!clip)
            continue;
        KVRenderActionObject value;
        if (clip->GetMember(KVString(u"mUniqueInstanceID"), value) && value.AsInteger(8) == id)
            return clip;
        if (KVRenderActionMovieClip* inner = FindByInstanceID(clip->GetChildren(), id))
            return inner;
    }
    return nullptr;
}

} // namespace

KVRenderActionMovieClip* KVPresentationRenderer::FindClipByInstanceID(int32_t id)
{
    return FindByInstanceID(GetLevels(), id);
}

KVRenderActionMovieClip* KVPresentationRenderer::FindClipByPath(const KVString& path)
{
    KVRenderActionMovieClip* clip = GetLevelClip(0);
    if (!clip)
        return nullptr;
    const int dot = path.Find(u'.');
    const KVString first = dot <= 0 ? path : path.Left(dot);
    if (first != clip->GetName())
        return nullptr;
    KVString rest = dot <= 0 ? KVString() : path.Mid(dot + 1);
    while (clip && !rest.IsEmpty()) {
        const int next = rest.Find(u'.');
        KVRenderActionDisplayObject* child = clip->FindChildByName(next < 0 ? rest : rest.Left(next));
        clip = child ? child->AsMovieClip() : nullptr;
        rest = next < 0 ? KVString() : rest.Mid(next + 1);
    }
    return clip;
}

KVRenderActionMovieClip* KVPresentationRenderer::PlaceRootCharacter(KVRenderDictionary*, const KVString& exportName)
{
    return AttachMovieTo(GetPresentationClip(), exportName, exportName, GetNextDepth());
}

bool KVPresentationRenderer::IsEditingPresentation() const
{
    return !m_presentation || (m_presentation->GetStateFlags() & KVPresentation::kStateEditing) != 0;
}

bool KVPresentationRenderer::IsPlayingPresentation() const
{
    if (!m_presentation)
        return m_playing;
    return (m_presentation->GetStateFlags() & (KVPresentation::kStateAutoMode | KVPresentation::kStatePlayWorkspace)) != 0;
}

void KVPresentationRenderer::IgnoreMouseClick()
{
    if (m_presentation && (m_presentation->GetStateFlags() & KVPresentation::kStateAutoMode))
        m_presentation->ModifyStateFlags(0, KVPresentation::kStateIgnoreClick);
}

void KVPresentationRenderer::ExecuteAddActor(KVRenderActionMovieClip* clip)
{
    if (m_presentation && clip)
        KVPresentationPlayback(*m_presentation, *this).ExecuteAddActor(clip);
}

void KVPresentationRenderer::RunAddActorInterval(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables,
                                                 bool jump)
{
    if (m_presentation && clip)
        KVPresentationPlayback(*m_presentation, *this).RunAddActorInterval(clip, variables, jump);
}

void KVPresentationRenderer::OnSequenceCallback(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables)
{
    if (m_presentation && clip)
        KVPresentationPlayback(*m_presentation, *this).OnSequenceCallback(clip, variables);
}

bool KVPresentationRenderer::ShowsEmptyTextPlaceholder() const
{
    return !IsPlayingPresentation() ||
           (IsEditingPresentation() && m_presentation && m_presentation->PlaybackShowsLayoutPoint());
}

void KVPresentationRenderer::SetTextProperties(KVRenderActionTextField& field, const KVRenderActionObject& text)
{
    const KVRenderActionObject* value = text.Dereference();
    if (!value || value->IsUndefinedOrNull())
        return;
    if (m_presentation) {
        // The preview's handle of a container, resolved through the actions of the current stop;
        // else a container's text as a string, whose runs are the container's own when it has some.
        KVPresentationPlayback playback(*m_presentation, *this);
        const KVRenderActionTextFormatBlockList* formatted = playback.FindFormattedText(*value);
        if (formatted && formatted->m_text.IsEmpty() && ShowsEmptyTextPlaceholder()) {
            // An empty container the user edits shows where it is, half transparent.
            KVRenderActionTextFormatBlockList placeholder(*formatted);
            placeholder.m_text = KVString(u"<empty>");
            field.SetPropertyByIndex(kPropertyAlpha, KVRenderActionObject(50));
            field.SetFormattedText(placeholder);
            return;
        }
        if (!formatted && value->IsString())
            formatted = playback.FindFormattedTextOf(field, value->ToString(8));
        if (formatted) {
            field.SetFormattedText(*formatted);
            return;
        }
    }
    if (value->IsString()) {
        field.SetText(value->ToString(8));
        return;
    }
    KVRenderActionObject plain;
    if (const_cast<KVRenderActionObject*>(value)->GetMember(KVString(u"mText"), plain) && plain.Dereference())
        field.SetText(plain.Dereference()->ToString(8));
}

void KVPresentationRenderer::Notify(KVRenderActionMovieClip* clip, const char16_t* method,
                                    const KVRenderActionObject& value, bool flag)
{
    if (clip)
        KVActorScript::CallMethod(GetRuntime(), *clip, KVString(method), value, flag);
}

void KVPresentationRenderer::NotifyBeginTextEditing(KVRenderActionMovieClip* clip, const KVString& text)
{
    Notify(clip, u"KVNotifyBeginTextEditing", KVRenderActionObject(text), false);
}

void KVPresentationRenderer::NotifyEndTextEditing(KVRenderActionMovieClip* clip, const KVString& text, bool flag)
{
    Notify(clip, u"KVNotifyEndTextEditing", KVRenderActionObject(text), flag);
}

void KVPresentationRenderer::NotifyDropMedia(KVRenderActionMovieClip* clip, const KVString& text, bool flag)
{
    Notify(clip, u"KVNotifyDropMedia", KVRenderActionObject(text), flag);
}

void KVPresentationRenderer::NotifyContainerChange(KVRenderActionMovieClip* clip, const KVString& text, bool flag)
{
    Notify(clip, u"KVNotifyContainerChange", KVRenderActionObject(text), flag);
}

void KVPresentationRenderer::NotifyBeginDragMedia()
{
    KVRenderActionMovieClip* stage = GetPresentationClip();
    if (!stage)
        return;
    for (const auto& object : stage->GetChildren().InDepthOrder())
        if (KVRenderActionMovieClip* clip = object->AsMovieClip(); clip && clip->HasMember(KVString(u"KVActor")))
            Notify(clip, u"KVNotifyBeginDragMedia", KVRenderActionObject(), false);
}

void KVPresentationRenderer::SimulateClick(int32_t x, int32_t y, bool clearFocus)
{
    MouseEvent(x, y, 3);
    MouseEvent(x, y, 4);
    MouseEvent(x, y, 5);
    if (!clearFocus)
        return;
    KVRenderActionObject selection;
    KVRenderActionObject ignored;
    if (GetRuntime().GetGlobal()->GetMember(KVString(u"Selection"), selection) && selection.Dereference())
        GetRuntime().CallMethodByName(*selection.Dereference(), KVString(u"setFocus"), {KVRenderActionObject::Null()},
                                      &ignored);
}

KVRect KVPresentationRenderer::Tick(uint64_t now, bool draw)
{
    if (m_presentation && now != 0) {
        KVPresentationPlayback(*m_presentation, *this).OnTick(now - GetStartTime());
        RunActionQueue();
    }
    return KVRenderer::Tick(now, draw);
}

bool KVPresentationRenderer::MouseEvent(int32_t x, int32_t y, int kind)
{
    if (m_presentation && (m_presentation->GetStateFlags() & KVPresentation::kStateAutoMode) &&
        KVPresentationPlayback(*m_presentation, *this).OnMouseEvent(kind))
        return false;
    return KVRenderer::MouseEvent(x, y, kind);
}

bool KVPresentationRenderer::KeyEvent(uint16_t code, uint16_t character, int kind)
{
    if (m_presentation && KVPresentationPlayback(*m_presentation, *this).OnKeyEvent(code, character, kind))
        return true;
    return KVRenderer::KeyEvent(code, character, kind);
}

double KVPresentationRenderer::GetTime()
{
    if (m_presentation)
        return KVPresentationPlayback(*m_presentation, *this).GetPlayTime();
    return KVRenderer::GetTime();
}
