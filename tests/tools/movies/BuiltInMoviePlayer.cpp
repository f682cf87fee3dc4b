// A player holding one of the program's built-in movies, with the root natives the program
// installs recorded, and helpers to find, call and click what the movie carries.
#include "tests/tools/movies/BuiltInMoviePlayer.h"

#include <sstream>

#include "core/util/KVModule.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "resources/OstrandWalkResources.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/value/KVRenderActionVariable.h"

namespace kvtest {
namespace {

constexpr uint64_t kFramePeriod = 42;

// The natives are plain functions; the player being tested is the only one recording.
std::vector<BuiltInMoviePlayer::Call>* g_calls = nullptr;
KVRenderActionObject* g_root = nullptr;

std::string DescribeArgument(KVRenderActionObject& value)
{
    KVRenderActionObject* target = value.Dereference();
    if (!target || target->IsUndefinedOrNull())
        return "none";
    if (auto* clip = dynamic_cast<KVRenderActionDisplayObject*>(target))
        return clip->GetName().ToUtf8();
    KVRenderActionObject id;
    if (target->GetMember(KVString(u"mPointID"), id))
        return id.FormatString(8).ToUtf8();
    return "?";
}

void Record(const char* function, KVRenderActionContext& context, int argumentCount)
{
    BuiltInMoviePlayer::Call call;
    call.function = function;
    KVRenderActionObject* self = context.GetThis();
    call.thisIsRoot = self && self->Dereference() == g_root;
    int remaining = argumentCount;
    while (remaining > 0) {
        KVRenderActionObject argument = context.PopArgument(remaining);
        call.arguments.push_back(DescribeArgument(argument));
    }
    if (g_calls)
        g_calls->push_back(call);
}

void OnButtonPressed(KVRenderActionContext& context, int argumentCount)
{
    Record("OnButtonPressed", context, argumentCount);
}

void OnPointChanged(KVRenderActionContext& context, int argumentCount)
{
    Record("OnPointChanged", context, argumentCount);
}

std::vector<BuiltInMoviePlayer::Call> g_recorded;

} // namespace

BuiltInMoviePlayer::BuiltInMoviePlayer(uint16_t id)
{
    SetInstanceHandle(&OstrandWalkResources());
    KVRenderActionMovieClip* clip = nullptr;
    m_player.LoadMovieFromResource(m_frame, id, KVString(u"_______"), 0, &clip, true);
    if (!clip || m_frame.Width() <= 0)
        return;
    m_root = clip;
    g_root = clip;
    g_recorded.clear();
    g_calls = &g_recorded;
    KVRenderActionObject native;
    native.SetNative(&kvtest::OnButtonPressed);
    m_root->SetMember(KVString(u"OnButtonPressed"), native, 3);
    native.SetNative(&kvtest::OnPointChanged);
    m_root->SetMember(KVString(u"OnPointChanged"), native, 3);
    Frames(2);
}

BuiltInMoviePlayer::~BuiltInMoviePlayer()
{
    g_calls = nullptr;
    g_root = nullptr;
}

void BuiltInMoviePlayer::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        m_player.Tick(static_cast<uint64_t>(m_frameNumber++) * kFramePeriod, false);
}

KVRenderActionObject* BuiltInMoviePlayer::Find(const std::string& path)
{
    if (!m_root)
        return nullptr;
    KVRenderActionObject* at = m_root;
    std::stringstream parts(path);
    std::string name;
    while (at && std::getline(parts, name, '.')) {
        KVRenderActionObject value;
        if (!at->GetMember(KVString::FromUtf8(name), value) || value.IsUndefined())
            return nullptr;
        // Members that are objects are held by reference; plain values are read in place.
        KVRenderActionObject* target = value.Dereference();
        if (target && target != &value) {
            at = target;
        } else {
            KVRenderActionVariable* variable = at->FindMember(KVString::FromUtf8(name));
            at = variable ? &variable->GetValue() : nullptr;
        }
    }
    return at;
}

KVRenderActionVariable* BuiltInMoviePlayer::Slot(const std::string& path)
{
    size_t dot = path.rfind('.');
    KVRenderActionObject* owner = dot == std::string::npos ? m_root : Find(path.substr(0, dot));
    return owner ? owner->FindMember(KVString::FromUtf8(dot == std::string::npos ? path : path.substr(dot + 1)))
                 : nullptr;
}

bool BuiltInMoviePlayer::IsClip(const std::string& path)
{
    return dynamic_cast<KVRenderActionMovieClip*>(Find(path)) != nullptr;
}

bool BuiltInMoviePlayer::IsTextField(const std::string& path)
{
    return dynamic_cast<KVRenderActionTextField*>(Find(path)) != nullptr;
}

bool BuiltInMoviePlayer::IsFunction(const std::string& path)
{
    KVRenderActionObject* found = Find(path);
    return found && found->IsFunction();
}

bool BuiltInMoviePlayer::Flag(const std::string& path)
{
    size_t dot = path.rfind('.');
    KVRenderActionObject* owner = dot == std::string::npos ? m_root : Find(path.substr(0, dot));
    KVRenderActionObject value;
    if (!owner || !owner->GetMember(KVString::FromUtf8(path.substr(dot + 1)), value))
        return false;
    return value.AsBoolean(8);
}

std::string BuiltInMoviePlayer::Text(const std::string& path)
{
    KVRenderActionObject* field = Find(path);
    KVRenderActionObject text;
    if (!field || !field->GetMember(KVString(u"text"), text))
        return "";
    return text.FormatString(8).ToUtf8();
}

bool BuiltInMoviePlayer::Invoke(const std::string& path, const char* method,
                                const std::vector<KVRenderActionObject>& arguments)
{
    KVRenderActionObject* target = path.empty() ? m_root : Find(path);
    return target && m_player.GetRuntime().CallMethodByName(*target, KVString::FromUtf8(method), arguments, nullptr);
}

std::vector<double> BuiltInMoviePlayer::Bounds(const std::string& path)
{
    KVRenderActionObject* target = Find(path);
    KVRenderActionObject bounds;
    if (!target || !m_player.GetRuntime().CallMethodByName(*target, KVString(u"getBounds"),
                                                           {KVRenderActionObject::Reference(m_root)}, &bounds))
        return {};
    std::vector<double> out;
    for (const char16_t* name : {u"xMin", u"yMin", u"xMax", u"yMax"}) {
        KVRenderActionObject value;
        if (!bounds.Dereference() || !bounds.Dereference()->GetMember(KVString(name), value))
            return {};
        out.push_back(value.AsNumber(8));
    }
    return out;
}

void BuiltInMoviePlayer::Click(const std::string& path)
{
    std::vector<double> box = Bounds(path);
    if (box.size() == 4)
        ClickAt((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
}

void BuiltInMoviePlayer::ClickAt(double x, double y)
{
    const auto px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
    m_player.MouseEvent(px, py, 3);
    m_player.MouseEvent(px, py, 4);
    m_player.MouseEvent(px, py, 5);
    Frames(1);
}

std::vector<BuiltInMoviePlayer::Call> BuiltInMoviePlayer::TakeCalls()
{
    std::vector<Call> out;
    out.swap(g_recorded);
    return out;
}

} // namespace kvtest
