// KVRenderer: construction and teardown, the script host, levels and movie loading.
#include "player/core/KVRenderer.h"
#include "player/core/KVRendererSound.h"
#include "player/core/KVUrlVariables.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>

#include "media/codec/KVLoadedSound.h"
#include "platform/codepage/AnsiCodePage.h"
#include "script/button/KVRenderActionButton.h"
#include "script/library/KVRenderActionKey.h"
#include "script/library/KVRenderActionMouse.h"
#include "script/library/KVRenderActionSelection.h"
#include "script/library/KVRenderActionStage.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/sound/KVRenderActionSound.h"
#include "script/value/KVRenderActionVariable.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"

namespace {

// A clip between two movies shows one of no frames: so its old content's unload events see it.
void ShowNoFrames(KVRenderActionMovieClip& clip, KVRenderDictionary* empty)
{
    clip.SetDictionary(empty);
    clip.SetDefinition(empty->Lookup(KVRenderDictionary::kRootId));
}

// A movie without a frame rate plays at 12 frames a second.
constexpr uint32_t kDefaultFrameRate = 12 << 8;

// The index of _visible among the display properties.
constexpr int32_t kVisibleProperty = 7;

// A relative path without parent steps, schemes or absolute roots: a file inside the base folder.
bool IsPlainRelativePath(const KVString& url)
{
    if (url.IsEmpty() || url[0] == u'/' || url[0] == u'\\' || url.Find(u':') >= 0)
        return false;
    KVString path = url;
    path.Replace(u'\\', u'/');
    int start = 0;
    while (start <= path.GetLength()) {
        int end = path.Find(u'/', start);
        KVString segment = path.Mid(start, (end < 0 ? path.GetLength() : end) - start);
        if (segment == KVString(u".."))
            return false;
        if (end < 0)
            break;
        start = end + 1;
    }
    return true;
}

// The movie's length as its SWF header states it (the whole file, uncompressed); the reader counts
// the header's eight bytes on top of that field.
uint32_t MovieLength(const KVRenderSWFFilter& filter)
{
    constexpr uint32_t kHeaderBytes = 8;
    return filter.GetDeclaredLength() > kHeaderBytes ? filter.GetDeclaredLength() - kHeaderBytes : 0;
}

// The built-in objects of every version group that keep listeners for the player's events (but
// where a script replaced one).
std::vector<KVRenderActionListenerObject*> ListenerOwners(KVActionRuntime& runtime)
{
    std::vector<KVRenderActionListenerObject*> owners;
    for (uint32_t type : {kActionKey, kActionMouse, kActionStage, kActionSelection})
        for (KVRenderActionListenerObject* owner : KVRenderActionListenerObject::InEveryGroup(runtime, type))
            owners.push_back(owner);
    return owners;
}

// The dotted path under which _global holds an object ("Base", "com.site.Base"): packages are
// plain objects, searched breadth first a few levels deep; false when it is not there.
bool FindGlobalPath(KVRenderActionObject& global, const KVRenderActionObject* target, KVString& path)
{
    constexpr int kMaxPackageDepth = 8;
    struct Package {
        KVRenderActionObject* object;
        KVString path;
    };
    std::vector<Package> level{{&global, KVString()}};
    std::set<const KVRenderActionObject*> seen{&global};
    for (int depth = 0; depth < kMaxPackageDepth && !level.empty(); ++depth) {
        std::vector<Package> next;
        for (const Package& package : level) {
            for (KVRenderActionVariable* member = package.object->GetFirstMember(); member;
                 member = member->GetNext()) {
                KVRenderActionObject* value = member->GetValue().Dereference();
                KVString name = member->GetName();
                if (!package.path.IsEmpty())
                    name = package.path + KVString(u".") + name;
                if (value == target) {
                    path = name;
                    return true;
                }
                if (value != &member->GetValue() && value->GetType() == kActionObject && seen.insert(value).second)
                    next.push_back(Package{value, name});
            }
        }
        level.swap(next);
    }
    return false;
}

} // namespace

KVRenderer::KVRenderer(uint64_t startTime) : m_startTime(startTime)
{
    m_runtime = std::make_unique<KVActionRuntime>(this, 8);
    m_runtime->ForEachRealm([this] {
        InstallMovieClipClass(*this);
        InstallButtonClass(*this);
    });
    m_rasterizer.SetSupersampling(kSupersampling);
    UpdateViewMatrix();
}

KVRenderer::~KVRenderer()
{
    // Every holder of script objects lets go before the script world is destroyed.
    m_sound.reset();
    m_queue.clear();
    m_intervals.clear();
    m_pendingLoads.clear();
    m_pointer.Clear();
    m_pendingSounds.clear();
    m_dragTarget = nullptr;
    m_overlay = nullptr;
    m_executionList.clear();
    for (auto& root : m_levels.TakeAll())
        root->RemoveFromStage(true, false);
    m_removed.clear();
    for (auto& builtIns : m_builtInGlobals)
        builtIns.clear();
    m_runtime.reset();
    m_timers.clear();
}

// ---- the script host ----

void KVRenderer::Trace(const KVString& text)
{
    if (m_callbacks.trace)
        m_callbacks.trace(m_callbacks.context, text);
}

double KVRenderer::GetTime()
{
    if (m_callbacks.time && !(m_flags & kPaused))
        return static_cast<double>(m_callbacks.time() - m_startTime);
    return static_cast<double>(m_elapsed);
}

KVRenderActionObject* KVRenderer::GetLevel(int32_t level)
{
    return m_levels.FindDepth(level);
}

KVRenderActionMovieClip* KVRenderer::GetLevelClip(int32_t level)
{
    KVRenderActionDisplayObject* root = m_levels.FindDepth(level);
    return root ? root->AsMovieClip() : nullptr;
}

void KVRenderer::GetURL(const KVString& url, const KVString& target, KVRenderActionObject* clip, uint32_t flags)
{
    const bool intoTarget = (flags & 0x40) != 0;
    const bool variables = (flags & 0x80) != 0;
    // loadMovie or loadVariables into a clip, or into a level named "_levelN".
    auto* targetClip = intoTarget && clip ? dynamic_cast<KVRenderActionMovieClip*>(clip->Dereference()) : nullptr;
    int32_t level = -1;
    if (!targetClip && target.GetLength() > 6 && target.Left(6) == KVString(u"_level")) {
        level = 0;
        for (int i = 6; i < target.GetLength() && level >= 0; ++i) {
            char16_t c = target[i];
            level = c >= u'0' && c <= u'9' && level < 100000 ? level * 10 + (c - u'0') : -1;
        }
    }
    if (variables && (targetClip || level >= 0)) {
        m_pendingLoads.push_back(PendingLoad{url, KVActionRef(targetClip), std::max(level, 0), true});
        return;
    }
    if (!variables && targetClip) {
        m_pendingLoads.push_back(PendingLoad{url, KVActionRef(targetClip), 0});
        targetClip->Invalidate();
        targetClip->SetDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading, true);
        return;
    }
    if (!variables && level >= 0) {
        GetURLIntoLevel(url, level);
        return;
    }
    // Everything else belongs to the host: a page to open, variables to fetch. What no callback
    // takes waits for the host to ask, the latest requests only (a movie may ask every frame).
    if (m_callbacks.openURL) {
        m_callbacks.openURL(m_callbacks.context, url, target);
        return;
    }
    if (m_requests.size() >= kMaxKeptRequests)
        m_requests.erase(m_requests.begin());
    m_requests.push_back(Request{url, target, flags});
}

KVRenderActionObject* KVRenderer::GetRegisteredClass(const KVRenderDefinition* definition)
{
    // Classes are registered by symbol name, in the group of the movie that exports the symbol.
    if (!definition || definition->GetExportName().IsEmpty())
        return nullptr;
    return m_runtime->GetRegisteredClass(definition->GetExportName(), GetMovieVersion(definition->GetDictionary()));
}

void KVRenderer::StopDrag()
{
    if (KVRenderActionDisplayObject* dragged = GetDragTarget())
        dragged->SetDisplayFlag(KVRenderActionDisplayObject::kDragging, false);
    m_dragTarget = nullptr;
}

KVRenderActionDisplayObject* KVRenderer::GetDragTarget() const
{
    return dynamic_cast<KVRenderActionDisplayObject*>(m_dragTarget.get());
}

void KVRenderer::ApplyScriptLimits(const KVRenderSWFFilter& filter)
{
    if (filter.GetMaxRecursionDepth() > 0)
        m_runtime->SetMaxCallDepth(filter.GetMaxRecursionDepth());
    if (filter.GetScriptTimeoutSeconds() > 0)
        m_runtime->SetScriptTimeout(filter.GetScriptTimeoutSeconds());
}

void KVRenderer::OnExtends(KVRenderActionObject* subClass, KVRenderActionObject* superClass,
                           KVRenderActionObject* runningClip)
{
    auto* clip = dynamic_cast<KVRenderActionDisplayObject*>(runningClip ? runningClip->Dereference() : nullptr);
    KVRenderDictionary* movie = clip ? clip->GetDictionary() : nullptr;
    if (!movie || !subClass || !superClass)
        return;
    KVString subName, superName;
    if (!FindGlobalPath(*m_runtime->GetGlobal(), subClass->Dereference(), subName) ||
        !FindGlobalPath(*m_runtime->GetGlobal(), superClass->Dereference(), superName))
        return;
    const KVString prefix(KVRenderDoInitAction::kPackagesPrefix);
    auto* subSprite = dynamic_cast<KVRenderSpriteDef*>(movie->LookupName(prefix + subName));
    auto* superSprite = dynamic_cast<KVRenderSpriteDef*>(movie->LookupName(prefix + superName));
    if (subSprite && superSprite && subSprite->GetInitAction())
        subSprite->GetInitAction()->SetDependencyName(superName);
}

void KVRenderer::ReportScriptError(const KVString& message)
{
    if (m_scriptErrors.size() >= kMaxKeptScriptErrors)
        m_scriptErrors.erase(m_scriptErrors.begin());
    m_scriptErrors.push_back(message);
}

void KVRenderer::GetClientSize(int32_t& width, int32_t& height)
{
    width = m_viewRect.Width();
    height = m_viewRect.Height();
}

void KVRenderer::GetFrameSize(int32_t& width, int32_t& height)
{
    width = m_frameRect.Width() / 20;
    height = m_frameRect.Height() / 20;
}

bool KVRenderer::GetKeyState(uint16_t virtualKey, bool& down, bool& toggled)
{
    if (m_callbacks.keyState) {
        uint8_t d = 0, t = 0;
        bool answer = m_callbacks.keyState(virtualKey, &d, &t);
        down = d != 0;
        toggled = t != 0;
        return answer;
    }
    down = IsKeyDown(virtualKey);
    toggled = false;
    return true;
}

bool KVRenderer::SetPointerVisible(bool show, bool& answer)
{
    if (!m_callbacks.cursorVisibility || !m_callbacks.context)
        return false;
    answer = m_callbacks.cursorVisibility(m_callbacks.context, show);
    return true;
}

// ---- display objects ----

KVRef<KVRenderActionMovieClip> KVRenderer::CreateMovieClip(KVRenderActionDisplayObject* parent,
                                                           const KVRenderPlaceObject* placement,
                                                           KVRenderDictionary* dictionary)
{
    return m_runtime->Create<KVRenderActionMovieClip>(this, parent, placement, dictionary);
}

void KVRenderer::AddToExecutionList(KVRenderActionMovieClip* clip)
{
    m_executionList.insert(m_executionList.begin(), KVActionRef(clip));
}

void KVRenderer::AddRemovedObject(KVRenderActionDisplayObject* object)
{
    m_removed.push_back(KVActionRef(object));
}

void KVRenderer::ForgetDisplayObject(KVRenderActionDisplayObject* object)
{
    m_pointer.Forget(object);
    if (m_dragTarget.get() == object)
        m_dragTarget = nullptr;
    if (m_overlay.get() == object)
        m_overlay = nullptr;
    for (auto& [id, interval] : m_intervals)
        if (interval->thisObject.get() == object || interval->heldObject.get() == object)
            interval->cancelled = true;
    // A removed clip stays in the listener lists that hold it, but hears nothing more.
    if (m_runtime)
        if (KVRenderActionSelection* selection = KVRenderActionSelection::Find(*m_runtime))
            selection->DropFocus(object);
    SetFlag(kListChanged, true);
    m_releaseMovies = true;
    AddRemovedObject(object);
}

bool KVRenderer::IsInitActionDone(const KVRenderSpriteDef* sprite) const
{
    return m_initActionsDone.count(sprite) != 0;
}

void KVRenderer::MarkInitActionDone(const KVRenderSpriteDef* sprite)
{
    m_initActionsDone[sprite] = sprite ? sprite->GetDictionary() : nullptr;
}

void KVRenderer::ForgetInitActionsOutside(const KVRenderDictionary* dictionary)
{
    std::erase_if(m_initActionsDone, [dictionary](const auto& done) { return done.second != dictionary; });
}

// ---- movies ----

KVRenderDictionary* KVRenderer::GetMovie(int32_t level)
{
    auto found = m_levelMovies.find(level);
    return found == m_levelMovies.end() ? nullptr : found->second;
}

bool KVRenderer::LoadMovieFile(const KVString& path, int32_t level, KVString* error)
{
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> movie = CreateMovieDictionary(&root);
    KVRenderSWFFilter filter;
    if (!filter.LoadFile(path, level, this, movie.get(), root, false) || !filter.GetSuccess()) {
        if (error)
            *error = KVString(u"cannot read the movie ") + path + KVString(u": not a readable SWF file");
        return false;
    }
    if (level == 0) {
        m_movieVersion = filter.GetVersion();
        m_runtime->SetSWFVersion(m_movieVersion);
        ApplyScriptLimits(filter);
        SetFrameRect(filter.GetFrameRect());
        SetBackgroundColor(filter.GetBackgroundColor(), true);
    }
    root->SetFrameRate(filter.GetFrameRate() ? filter.GetFrameRate() : kDefaultFrameRate);
    m_movieBytes[movie.get()] = MovieLength(filter);
    m_movieVersions[movie.get()] = filter.GetVersion();
    KVRenderActionMovieClip* clip = LoadDictionary(movie.get(), level);
    if (clip)
        clip->SetUrl(&path);
    return clip != nullptr;
}

bool KVRenderer::LoadMovieMemory(const uint8_t* bytes, size_t length, int32_t level, KVString* error)
{
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> movie = CreateMovieDictionary(&root);
    KVRenderSWFFilter filter;
    if (!filter.LoadMemory(bytes, length, level, this, movie.get(), root, false) || !filter.GetSuccess()) {
        if (error)
            *error = KVString(u"cannot read the movie: not a readable SWF file");
        return false;
    }
    if (level == 0) {
        m_movieVersion = filter.GetVersion();
        m_runtime->SetSWFVersion(m_movieVersion);
        ApplyScriptLimits(filter);
        SetFrameRect(filter.GetFrameRect());
        SetBackgroundColor(filter.GetBackgroundColor(), true);
    }
    root->SetFrameRate(filter.GetFrameRate() ? filter.GetFrameRate() : kDefaultFrameRate);
    m_movieBytes[movie.get()] = MovieLength(filter);
    m_movieVersions[movie.get()] = filter.GetVersion();
    return LoadDictionary(movie.get(), level) != nullptr;
}

void KVRenderer::UnloadLevel(int32_t level, bool keepRoot)
{
    KVRenderActionDisplayObject* root = m_levels.FindDepth(level);
    KVRenderActionMovieClip* kept = level > 0 && keepRoot && root && !root->IsRemoved() ? root->AsMovieClip() : nullptr;
    if (level == 0) {
        m_queue.clear();
        RemoveAllIntervals();
        for (auto& object : m_levels.InDepthOrder())
            object->RemoveFromStage(false, false);
        m_initActionsDone.clear();
        m_runtime->ResetRegistrations();
    } else if (kept) {
        KVRenderDictionary* empty = CreateEmptyMovieOfVersion(GetMovieVersion(kept->GetDictionary()));
        ShowNothing(*kept);
        ShowNoFrames(*kept, empty);
    } else if (root) {
        root->RemoveFromStage(false, true);
    }
    if (!kept)
        m_levels.Remove(root);
    m_levelMovies.erase(level);
    m_releaseMovies = true;
}

void KVRenderer::ShowNothing(KVRenderActionMovieClip& clip)
{
    KVActionRef keep(&clip);
    // Its members go before the queue runs, so its own onUnload is not called.
    clip.Unload(false, false);
    clip.RemoveAllMembers();
}


void KVRenderer::ShowMovie(KVRenderActionMovieClip& clip, KVRenderDictionary* movie)
{
    m_releaseMovies = true;
    clip.SetDictionary(movie);
    clip.AdoptMovieGroup();
    clip.SetDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading, false);
    // A clip hidden by script is shown again with its new movie.
    clip.SetPropertyByIndex(kVisibleProperty, KVRenderActionObject(true));
    clip.SetDisplayFlag(KVRenderActionDisplayObject::kLoadPending, true);
    clip.SetDefinition(movie->Lookup(KVRenderDictionary::kRootId));
    // The scale and rotation a script gave go with the old movie.
    clip.ReadBackScaleAndRotation();
    clip.Invalidate();
}

KVRenderDictionary* KVRenderer::CreateEmptyMovieOfVersion(int version)
{
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> empty = CreateMovieDictionary(&root);
    root->SetFrameRate(m_frameRate ? m_frameRate : kDefaultFrameRate);
    KeepMovie(empty.get());
    m_movieVersions[empty.get()] = version;
    m_movieBytes[empty.get()] = 0;
    return empty.get();
}

void KVRenderer::UnloadIntoEmptyMovie(KVRenderActionMovieClip& clip, bool failedLoad)
{
    KVActionRef keep(&clip);
    // An emptied clip keeps no focus, as one taken off the stage does not.
    if (KVRenderActionSelection* selection = KVRenderActionSelection::Find(*m_runtime))
        selection->DropFocus(&clip);
    // A level keeps its movie's version; a clip runs by its parent's movie from now on.
    KVRenderActionDisplayObject* parent = clip.GetParent();
    KVRenderDictionary* empty =
        CreateEmptyMovieOfVersion(GetMovieVersion(parent ? parent->GetDictionary() : clip.GetDictionary()));
    if (failedLoad)
        ShowNothing(clip);
    else
        clip.Unload(true, true);
    clip.SetPropertyByIndex(kVisibleProperty, KVRenderActionObject(true));
    clip.ReadBackScaleAndRotation();
    clip.SetDictionary(empty);
    clip.SetDefinition(empty->Lookup(KVRenderDictionary::kRootId));
    // The emptied clip has its load event again at its next frame.
    clip.SetDisplayFlag(KVRenderActionDisplayObject::kLoadPending, true);
    const bool levelRoot = !clip.GetParent() && !clip.IsRemoved() && m_levels.FindDepth(clip.GetDepth()) == &clip;
    if (levelRoot) {
        clip.SetUrlText(KVString());
        m_levelMovies[clip.GetDepth()] = empty;
    } else if (parent) {
        const KVString* url = parent->GetUrlText();
        if (url)
            clip.SetUrlText(*url);
        else
            clip.SetUrl(nullptr);
    }
    m_releaseMovies = true;
}

KVRenderActionMovieClip* KVRenderer::LoadDictionary(KVRenderDictionary* dictionary, int32_t level)
{
    if (!dictionary)
        return nullptr;
    KVRef<KVRenderDictionary> keep(dictionary);
    if (level == 0)
        ResetForNewMovie();
    return PlaceLevelRoot(dictionary, level);
}

void KVRenderer::ResetForNewMovie()
{
    if (!m_builtInGlobalsTaken) {
        // Nothing ran yet: all _global holds is the player's.
        m_builtInGlobalsTaken = true;
        m_runtime->ForEachRealm([this] {
            auto& builtIn = m_builtInGlobals[static_cast<size_t>(m_runtime->GetRealm())];
            for (KVRenderActionVariable* member = m_runtime->GetGlobal()->GetFirstMember(); member;
                 member = member->GetNext())
                builtIn.push_back(GlobalMember{member->GetName(), member->GetValue(), member->GetMemberFlags()});
        });
        return;
    }
    EmptyRemovedObjects();
    StopAllSounds();
    // A group made later takes its snapshot when it is made, with nothing of a movie in it.
    for (KVRenderActionListenerObject* owner : ListenerOwners(*m_runtime))
        owner->ClearListeners();
    m_runtime->ForEachBuiltRealm([this] {
        RestoreBuiltInGlobals(m_builtInGlobals[static_cast<size_t>(m_runtime->GetRealm())]);
    });
}

void KVRenderer::RestoreBuiltInGlobals(const std::vector<GlobalMember>& builtIns)
{
    // The old movie's objects leave _global (values that are no objects stay); what the player
    // installed there comes back as it was.
    KVRenderActionObject* global = m_runtime->GetGlobal();
    auto builtIn = [&](const KVString& name, const KVRenderActionObject* target) {
        return std::any_of(builtIns.begin(), builtIns.end(), [&](const GlobalMember& m) {
            return m.name == name && m.value.Dereference() == target;
        });
    };
    std::vector<KVString> dropped;
    for (KVRenderActionVariable* member = global->GetFirstMember(); member; member = member->GetNext()) {
        const KVRenderActionObject* target = member->GetValue().Dereference();
        if (target != &member->GetValue() && target->IsHeap() && !builtIn(member->GetName(), target))
            dropped.push_back(member->GetName());
    }
    for (const KVString& name : dropped)
        global->RemoveMember(name);
    for (const GlobalMember& member : builtIns) {
        const KVRenderActionVariable* now = global->FindMember(member.name);
        if (!now || now->GetValue().Dereference() != member.value.Dereference())
            global->SetMember(member.name, member.value, static_cast<uint16_t>(member.flags | kMemberForce));
    }
}

void KVRenderer::KeepMovie(KVRenderDictionary* movie)
{
    if (!movie)
        return;
    if (std::none_of(m_movies.begin(), m_movies.end(), [movie](const auto& kept) { return kept.get() == movie; }))
        m_movies.push_back(KVRef<KVRenderDictionary>(movie));
}

void KVRenderer::ReleaseUnusedMovies()
{
    if (!m_releaseMovies || !m_runtime)
        return;
    m_releaseMovies = false;
    // A movie stays while a level shows it or any object, on the stage or held by a script,
    // comes from it (objects look their characters up in it).
    std::set<const KVRenderDictionary*> used, onStage;
    auto scan = [&]() {
        used.clear();
        onStage.clear();
        for (const auto& [level, movie] : m_levelMovies)
            onStage.insert(movie);
        m_runtime->ForEachObject([&](KVDynamicObject* object) {
            if (auto* display = dynamic_cast<KVRenderActionDisplayObject*>(object))
                (display->IsRemoved() ? used : onStage).insert(display->GetDictionary());
        });
        used.insert(onStage.begin(), onStage.end());
    };
    scan();
    // Objects taken off the stage often hold each other in rings only the collector frees.
    if (std::any_of(m_movies.begin(), m_movies.end(),
                    [&](const auto& movie) { return used.count(movie.get()) && !onStage.count(movie.get()); })) {
        m_runtime->CollectCycles();
        scan();
    }
    for (auto it = m_movies.begin(); it != m_movies.end();) {
        KVRenderDictionary* movie = it->get();
        if (used.count(movie)) {
            ++it;
            continue;
        }
        // Its sprites may free their addresses for others: what is recorded of them goes first.
        std::erase_if(m_initActionsDone,
                      [movie](const auto& entry) { return entry.first->GetDictionary() == movie; });
        m_movieBytes.erase(movie);
        m_movieVersions.erase(movie);
        it = m_movies.erase(it);
    }
}

int KVRenderer::GetMovieVersion(const KVRenderDictionary* movie) const
{
    auto found = movie ? m_movieVersions.find(movie) : m_movieVersions.end();
    if (found != m_movieVersions.end())
        return found->second;
    // A movie of unknown version runs by the script world's rules.
    return m_runtime ? m_runtime->GetSWFVersion() : m_movieVersion;
}

uint32_t KVRenderer::GetMovieBytes(const KVRenderDictionary* movie) const
{
    if (!movie)
        return 0;
    auto found = m_movieBytes.find(movie);
    if (found != m_movieBytes.end())
        return found->second;
    return std::any_of(m_movies.begin(), m_movies.end(), [movie](const auto& kept) { return kept.get() == movie; })
               ? 1
               : 0;
}

KVRenderActionMovieClip* KVRenderer::PlaceLevelRoot(KVRenderDictionary* dictionary, int32_t level, bool reuseRoot)
{
    if (!dictionary)
        return nullptr;
    KVRef<KVRenderDictionary> keep(dictionary);
    if (!m_builtInGlobalsTaken)
        ResetForNewMovie();
    UnloadLevel(level, reuseRoot);
    auto* root = dynamic_cast<KVRenderSpriteDef*>(dictionary->Lookup(KVRenderDictionary::kRootId));
    if (!root) {
        root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 0, dictionary);
        root->EnableUndo();
        dictionary->SetAt(KVRenderDictionary::kRootId, root);
    }
    if (root->GetFrameRate() == 0)
        root->SetFrameRate(kDefaultFrameRate);
    if (level == 0 || m_frameRate == 0) {
        m_frameRate = root->GetFrameRate();
        m_tickInterval = 32000 / m_frameRate;
    }
    KeepMovie(dictionary);
    m_levelMovies[level] = dictionary;

    KVRef<KVRenderActionMovieClip> clip(reuseRoot ? GetLevelClip(level) : nullptr);
    if (clip && !clip->IsRemoved()) {
        ShowMovie(*clip, dictionary);
    } else {
        KVRenderPlaceObject placement(KVRenderDictionary::kRootId,
                                      KVRenderActionDisplayObject::ToPlacementDepth(level), KVRenderMatrix());
        clip = CreateMovieClip(nullptr, &placement, dictionary);
        clip->SetDepth(level);
        m_levels.Insert(clip.get());
        AddToExecutionList(clip.get());
        clip->SetDisplayFlag(KVRenderActionDisplayObject::kLoadPending, true);
        clip->SetDefinition(root);
    }
    clip->KVRenderActionObject::SetMember(KVString(u"$version"), KVRenderActionObject(KVString(u"WIN 8,00,00,00")), 0);
    SetFlag(kListChanged, true);
    InvalidateAll();
    if (m_callbacks.levelLoaded && m_callbacks.context)
        m_callbacks.levelLoaded(m_callbacks.context, level);
    return clip.get();
}

KVRenderActionMovieClip* KVRenderer::CreateEmptyMovie()
{
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> movie = CreateMovieDictionary(&root);
    root->SetFrameCount(1);
    root->SetFrameRate(kDefaultFrameRate);
    return PlaceLevelRoot(movie.get(), 0);
}

void KVRenderer::LoadMovieIntoLevel(int32_t level, uint32_t frameRate, KVRenderDictionary** dictionary,
                                    KVRenderSpriteDef** sprite, KVRenderActionMovieClip** clip)
{
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> movie = CreateMovieDictionary(&root);
    root->SetFrameCount(1);
    root->SetFrameRate(frameRate ? frameRate : kDefaultFrameRate);
    KVRenderActionMovieClip* placed = PlaceLevelRoot(movie.get(), level);
    if (dictionary)
        *dictionary = movie.get();
    if (sprite)
        *sprite = root;
    if (clip)
        *clip = placed;
}

KVRect& KVRenderer::LoadMovieFromResource(KVRect& frame, uint16_t resourceId, const KVString& resourceType,
                                          int32_t level, KVRenderActionMovieClip** clip, bool setView)
{
    UnloadLevel(level);
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> movie = CreateMovieDictionary(&root);
    KVRenderSWFFilter filter;
    const bool read = filter.LoadResource(resourceId, resourceType, level, this, movie.get(), root, false) &&
                      filter.GetSuccess();
    if (read) {
        frame = filter.GetFrameRect();
        if (level == 0) {
            m_movieVersion = filter.GetVersion();
            m_runtime->SetSWFVersion(m_movieVersion);
            ApplyScriptLimits(filter);
            SetFrameRect(frame);
            SetBackgroundColor(filter.GetBackgroundColor(), true);
        }
        root->SetFrameRate(filter.GetFrameRate());
        m_movieBytes[movie.get()] = MovieLength(filter);
        m_movieVersions[movie.get()] = filter.GetVersion();
    }
    // A movie that cannot be read still leaves an empty root at the level.
    KVRenderActionMovieClip* placed = PlaceLevelRoot(movie.get(), level);
    const KVString memory(u"Memory");
    if (placed)
        placed->SetUrl(&memory);
    if (clip)
        *clip = placed;
    if (level == 0 && setView) {
        SetViewRect(KVRect(frame.left / 20, frame.top / 20, frame.right / 20, frame.bottom / 20));
        InvalidateAll();
    }
    return frame;
}

KVRenderActionMovieClip* KVRenderer::PlaceRootCharacter(KVRenderDictionary* dictionary, const KVString& exportName)
{
    KVRenderDefinition* definition = dictionary ? dictionary->LookupName(exportName) : nullptr;
    if (!definition)
        return nullptr;
    if (!m_builtInGlobalsTaken)
        ResetForNewMovie();
    KeepMovie(dictionary);
    m_levelMovies[0] = dictionary;
    if (m_frameRate == 0) {
        // Nothing loaded before: the symbol plays at the default rate.
        m_frameRate = kDefaultFrameRate;
        m_tickInterval = 32000 / m_frameRate;
    }
    KVRenderPlaceObject placement(definition->GetCharacterId(), KVRenderActionDisplayObject::ToPlacementDepth(0),
                                  KVRenderMatrix());
    KVRef<KVRenderActionMovieClip> clip = CreateMovieClip(nullptr, &placement, dictionary);
    clip->SetDepth(0);
    // What stood at depth 0 is replaced and unloaded.
    if (KVRef<KVRenderActionDisplayObject> old = m_levels.Insert(clip.get()))
        old->RemoveFromStage(false, true);
    AddToExecutionList(clip.get());
    clip->SetDisplayFlag(KVRenderActionDisplayObject::kLoadPending, true);
    clip->SetDefinition(definition);
    clip->KVRenderActionObject::SetMember(KVString(u"$version"), KVRenderActionObject(KVString(u"WIN 8,00,00,00")), 0);
    SetFlag(kListChanged, true);
    InvalidateAll();
    return clip.get();
}

void KVRenderer::LoadMovieIntoClip(const KVString& url, KVRenderActionMovieClip& clip)
{
    GetURL(url, KVString(), &clip, 0x40);
    if (!m_pendingLoads.empty() && m_pendingLoads.back().clip.get() == &clip)
        m_pendingLoads.back().emptyFails = true;
}

void KVRenderer::GetURLIntoLevel(const KVString& url, int32_t level)
{
    m_pendingLoads.push_back(PendingLoad{url, nullptr, level});
    if (KVRenderActionDisplayObject* root = m_levels.FindDepth(level)) {
        root->Invalidate();
        root->SetDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading, true);
    } else if (level > 0 && !url.IsEmpty() &&
               (m_callbacks.loadDictionary || IsPlainRelativePath(KVUrlWithoutQuery(url)))) {
        // A level asked for a movie exists at once, empty until the movie comes at the end of the frame.
        if (KVRenderActionMovieClip* placed = PlaceLevelRoot(CreateEmptyMovieOfVersion(GetMovieVersion(nullptr)), level))
            placed->SetUrlText(KVString());
    }
}

void KVRenderer::LoadMovieNum(const KVString& url, int32_t level)
{
    if (!m_callbacks.loadDictionary && !IsPlainRelativePath(KVUrlWithoutQuery(url)))
        return;
    // A level above 0 keeps its root for the new movie; level 0 starts the stage afresh.
    const bool reuseRoot = level > 0;
    UnloadLevel(level, reuseRoot);
    // The old content's unload events run before the new movie shows.
    if (reuseRoot)
        RunActionQueue();
    KVRenderDictionary* movie = ReadRequestedMovie(url, level, nullptr);
    const bool read = movie != nullptr;
    if (!movie) {
        // Nothing readable: the level shows an empty movie.
        KVRenderSpriteDef* root = nullptr;
        KVRef<KVRenderDictionary> empty = CreateMovieDictionary(&root);
        root->SetFrameCount(1);
        root->SetFrameRate(kDefaultFrameRate);
        KeepMovie(empty.get());
        movie = empty.get();
    } else if (m_callbacks.dictionaryLoaded && m_callbacks.context) {
        m_callbacks.dictionaryLoaded(m_callbacks.context, movie);
    }
    KVRenderActionMovieClip* root = PlaceLevelRoot(movie, level, reuseRoot);
    if (!root)
        return;
    if (read) {
        SetQueryVariables(*root, url);
        const KVString path = m_baseURL.IsEmpty() ? url : m_baseURL + KVString(u"/") + url;
        root->SetUrl(&path);
    } else {
        root->SetUrlText(KVString());
    }
    root->Play();
    // A timer this load has just started would fire at once: the new level's first frame waits
    // one period, as every later one does.
    if (KVRenderTimer* timer = root->GetFrameTimer(); level > 0 && timer && timer->due == m_elapsed && timer->period > 0)
        timer->due += static_cast<uint64_t>(timer->period);
}

KVRenderDictionary* KVRenderer::ReadRequestedMovie(const KVString& url, int32_t level, KVString* error)
{
    if (m_callbacks.loadDictionary && m_callbacks.context) {
        KVRenderDictionary* movie = m_callbacks.loadDictionary(m_callbacks.context, url);
        KeepMovie(movie);
        return movie;
    }
    // Without a host loader only files inside the base folder are read.
    if (!IsPlainRelativePath(KVUrlWithoutQuery(url))) {
        if (error)
            *error = KVString(u"refused to load ") + url;
        return nullptr;
    }
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> movie = CreateMovieDictionary(&root);
    KVRenderSWFFilter filter;
    const KVString file = KVUrlWithoutQuery(url);
    KVString path = m_baseURL.IsEmpty() ? file : m_baseURL + KVString(u"/") + file;
    if (!filter.LoadFile(path, level, this, movie.get(), root, false) || !filter.GetSuccess())
        return nullptr;
    root->SetFrameRate(filter.GetFrameRate() ? filter.GetFrameRate() : kDefaultFrameRate);
    KeepMovie(movie.get());
    m_movieBytes[movie.get()] = MovieLength(filter);
    m_movieVersions[movie.get()] = filter.GetVersion();
    return movie.get();
}

bool KVRenderer::ReadRequestedVariables(const KVString& url, std::string& bytes)
{
    if (m_callbacks.loadVariables && m_callbacks.context)
        return m_callbacks.loadVariables(m_callbacks.context, url, bytes);
    // Without a host reader only files inside the base folder are read.
    const KVString file = KVUrlWithoutQuery(url);
    if (!IsPlainRelativePath(file))
        return false;
    const KVString path = m_baseURL.IsEmpty() ? file : m_baseURL + KVString(u"/") + file;
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void KVRenderer::SetUrlVariables(KVRenderActionMovieClip& clip, std::string_view encoded)
{
    // The variables are read as the movie that receives them reads its texts.
    for (const auto& [name, value] : KVDecodeUrlVariables(encoded, GetMovieVersion(clip.GetDictionary()) <= 5))
        clip.SetMember(name, KVRenderActionObject(value), 0);
}

void KVRenderer::SetQueryVariables(KVRenderActionMovieClip& clip, const KVString& url)
{
    const KVString query = KVUrlQuery(url);
    if (query.IsEmpty())
        return;
    SetUrlVariables(clip, GetMovieVersion(clip.GetDictionary()) <= 5 ? kvp::Utf16ToAnsi(query.View()) : query.ToUtf8());
}

void KVRenderer::LoadVariables(const PendingLoad& request)
{
    auto* clip = request.clip ? dynamic_cast<KVRenderActionMovieClip*>(request.clip.get()) : GetLevelClip(request.level);
    if (!clip || clip->IsRemoved())
        return;
    // A file that cannot be read changes nothing.
    std::string bytes;
    if (!ReadRequestedVariables(request.url, bytes))
        return;
    SetUrlVariables(*clip, bytes);
    // onData is called first, in every version, then the data clip actions run.
    QueueEvent(clip, KVRenderActionMovieClip::kEventData, true);
    clip->QueueClipEvent(KVRenderActionMovieClip::kEventData);
}

void KVRenderer::LoadSound(KVRenderActionSound& sound, const KVString& url, bool streaming)
{
    m_pendingSounds.push_back(PendingSound{KVActionRef(&sound), url, streaming});
}

void KVRenderer::ProcessPendingSounds()
{
    std::vector<PendingSound> requests;
    requests.swap(m_pendingSounds);
    for (PendingSound& request : requests) {
        auto* sound = static_cast<KVRenderActionSound*>(request.sound.get());
        // A file that cannot be read, or holds no sound this player plays, fails the same way.
        std::string bytes;
        KVLoadedSound loaded;
        if (ReadRequestedVariables(request.url, bytes))
            loaded = ReadLoadedSound(bytes);
        const bool played = loaded.sound != nullptr;
        if (played)
            sound->TakeLoadedSound(loaded.sound, loaded.duration);
        KVRenderActionObject ignored;
        m_runtime->CallMethodByName(*sound, KVString(u"onLoad"), {KVRenderActionObject(played)}, &ignored);
        if (played && request.streaming)
            sound->Start(0, 1);
    }
}

void KVRenderer::LoadMovie(const KVString& url, KVRenderActionMovieClip& clip)
{
    // A movie that cannot be read still takes the old content and the clip's members away.
    KVRenderDictionary* movie = ReadRequestedMovie(url, -1, nullptr);
    if (!movie) {
        UnloadIntoEmptyMovie(clip, true);
        return;
    }
    // The old content's unload events run first, on the emptied clip (a movie of no frames); the
    // clip then shows the loaded movie's root.
    KVRenderDictionary* empty = CreateEmptyMovieOfVersion(GetMovieVersion(clip.GetDictionary()));
    ShowNothing(clip);
    ShowNoFrames(clip, empty);
    RunActionQueue();
    if (clip.IsRemoved())
        return;
    ShowMovie(clip, movie);
    SetQueryVariables(clip, url);
    const KVString path = m_baseURL.IsEmpty() ? url : m_baseURL + KVString(u"/") + url;
    clip.SetUrl(&path);
    clip.Play();
    if (m_callbacks.dictionaryLoaded && m_callbacks.context)
        m_callbacks.dictionaryLoaded(m_callbacks.context, movie);
}

void KVRenderer::ProcessPendingRequests()
{
    std::vector<PendingLoad> requests;
    requests.swap(m_pendingLoads);
    for (PendingLoad& request : requests) {
        if (request.variables) {
            LoadVariables(request);
            continue;
        }
        auto* clip = dynamic_cast<KVRenderActionMovieClip*>(request.clip.get());
        if (clip) {
            if (clip->IsRemoved())
                continue;
            clip->SetDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading, false);
            if (request.url.IsEmpty()) {
                UnloadIntoEmptyMovie(*clip, request.emptyFails);
                continue;
            }
            LoadMovie(request.url, *clip);
            continue;
        }
        if (request.url.IsEmpty()) {
            // A level above 0 keeps its root, now empty, or gets an empty one; level 0 takes the
            // whole stage with it.
            if (request.level <= 0) {
                UnloadLevel(request.level);
            } else if (KVRenderActionMovieClip* root = GetLevelClip(request.level)) {
                UnloadIntoEmptyMovie(*root);
            } else if (KVRenderActionMovieClip* placed =
                           PlaceLevelRoot(CreateEmptyMovieOfVersion(GetMovieVersion(nullptr)), request.level)) {
                placed->SetUrlText(KVString());
                placed->Play();
            }
            continue;
        }
        LoadMovieNum(request.url, request.level);
    }
    // A refused request leaves the level as it was, shown again.
    for (auto& root : m_levels.InDepthOrder())
        if (root->HasDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading)) {
            root->SetDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading, false);
            root->Invalidate();
        }
    m_pendingLoads.clear();
    ProcessPendingSounds();
}

void KVRenderer::SetBackgroundColor(uint32_t color, bool force)
{
    if (!force && (m_flags & kBackgroundSet))
        return;
    m_backgroundColor = color;
    SetFlag(kBackgroundSet, true);
    InvalidateAll();
}
