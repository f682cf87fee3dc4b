// The caption movie's button table, its callback and the command states it shows.
#include "app/ribbon/KVAppRibbonCaption.h"

#include <QAction>

#include "app/KVAppMovieText.h"
#include "platform/ui/CommandActions.h"
#include "player/core/KVRenderer.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/interpreter/KVRenderActionStack.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVRenderActionType.h"

namespace {
// The caption this process shows; the movie's callback has no other way to it.
KVAppRibbonCaption* g_current = nullptr;
constexpr int kScriptVersion = 8;
} // namespace

const std::array<KVAppRibbonCaption::Entry, KVAppRibbonCaption::kButtonCount>& KVAppRibbonCaption::Table()
{
    static constexpr std::array<Entry, kButtonCount> table{{
        {33560, u"mPresentationsButton", "Presentations"},
        {33561, u"mAuthoringButton", "Authoring"},
        {33563, u"mResourcesButton", "Resources"},
        {33410, u"mRecentPresentationsButton", "Recent Presentations"},
        {33430, u"mSelectThemeButton", "Select Theme"},
        {33435, u"mPropertyInfoButton", "Property Info"},
        {33431, u"mPresentationButton", "Presentation"},
        {33432, u"mPublishButton", "Publish"},
        {33463, u"mSupportButton", "Support"},
        {33716, u"mTutorialsButton", "Tutorials"},
        {33462, u"mCustomerSiteButton", "Customer Site"},
        {57664, u"mCaptionBar", "About"},
    }};
    return table;
}

KVAppRibbonCaption::KVAppRibbonCaption(KVRenderer& player, std::function<void(uint32_t)> post)
    : m_player(player), m_post(std::move(post))
{
    g_current = this;
}

KVAppRibbonCaption::~KVAppRibbonCaption()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    if (g_current == this)
        g_current = nullptr;
}

void KVAppRibbonCaption::Bind()
{
    KVRenderActionMovieClip* root = m_player.GetLevelClip(0);
    if (!root)
        return;
    KVRenderActionObject callback;
    callback.SetNative(&KVAppRibbonCaption::OnButtonPressed);
    root->SetMember(KVString(u"OnButtonPressed"), callback, 3);
    if (KVRenderActionMovieClip* recent = FindChildClip(root, KVString(u"mRecentPresentationsButton")))
        SetChildText(FindChildClip(recent, KVString(u"mButtonText")), KVString(u"mText"), KVString(u"Recent Tours"));
    for (size_t i = 0; i < kButtonCount; ++i)
        m_buttons[i] = FindChildClip(root, KVString(Table()[i].member));
}

QString KVAppRibbonCaption::ToolTipAt(int32_t x, int32_t y) const
{
    // The caption bar lies under the others: it is the last of the table.
    for (size_t i = 0; i < kButtonCount; ++i) {
        KVRenderActionMovieClip* button = m_buttons[i];
        if (!button)
            continue;
        const KVRect bounds = button->GetBoundsThrough(button->GetWorldMatrix());
        if (bounds.left != kKVRectUnset && x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
            return QString::fromUtf8(Table()[i].prompt);
    }
    return {};
}

void KVAppRibbonCaption::OnButtonPressed(KVRenderActionContext& context, int argumentCount)
{
    int remaining = argumentCount;
    const KVRenderActionObject argument = context.PopArgument(remaining);
    context.PopArguments(remaining);
    context.GetStack().Push();  // returns nothing
    KVAppRibbonCaption* caption = g_current;
    const KVRenderActionObject* button = argument.Dereference();
    if (!caption || !context.GetThisOfType(kActionMovieClip) || !button || button->GetType() != kActionMovieClip)
        return;
    const KVString& name = static_cast<const KVRenderActionMovieClip*>(button)->GetName();
    for (const Entry& entry : Table())
        if (name.View() == std::u16string_view(entry.member)) {
            if (caption->m_post)
                caption->m_post(entry.command);
            return;
        }
}

void KVAppRibbonCaption::BindCommands(kvp::CommandActions& commands)
{
    for (size_t i = 0; i < kButtonCount; ++i) {
        if (!m_buttons[i])
            continue;
        m_actions[i] = commands.Action(Table()[i].command);
        m_connections.push_back(QObject::connect(m_actions[i], &QAction::changed, m_actions[i], [this, i] {
            if (m_locked)
                return;
            Enable(i, m_actions[i]->isEnabled());
            SetCheck(i, m_actions[i]->isCheckable() && m_actions[i]->isChecked());
        }));
    }
}

void KVAppRibbonCaption::UpdateCommands()
{
    if (m_locked)
        return;
    for (size_t i = 0; i < kButtonCount; ++i)
        if (m_buttons[i] && m_actions[i]) {
            Enable(i, m_actions[i]->isEnabled());
            SetCheck(i, m_actions[i]->isCheckable() && m_actions[i]->isChecked());
        }
}

bool KVAppRibbonCaption::ReadFlag(size_t index, const char16_t* member, bool& value) const
{
    KVRenderActionObject flag;
    if (!m_buttons[index]->GetMember(KVString(member), flag) || flag.Dereference()->IsUndefined())
        return false;
    value = flag.Dereference()->ToBoolean(kScriptVersion);
    return true;
}

void KVAppRibbonCaption::Call(size_t index, const char16_t* method, bool argument)
{
    KVRenderActionObject result;
    m_player.GetRuntime().CallMethodByName(*m_buttons[index], KVString(method), {KVRenderActionObject(argument)}, &result);
}

void KVAppRibbonCaption::Enable(size_t index, bool on)
{
    // A button that already shows the state is left alone; without "mDisabled" it is always told.
    bool disabled = false;
    if (!ReadFlag(index, u"mDisabled", disabled) || disabled == on)
        Call(index, u"Enable", on);
}

void KVAppRibbonCaption::SetCheck(size_t index, bool on)
{
    bool shown = false;
    if ((ReadFlag(index, u"mToggled", shown) || ReadFlag(index, u"mPressed", shown)) && shown == on)
        return;
    Call(index, u"SetCheck", on);
}

void KVAppRibbonCaption::DisableCategoryButtons()
{
    m_locked = true;
    for (size_t i = 0; i < kButtonCount; ++i)
        if (m_buttons[i]) {
            Call(i, u"Enable", false);
            bool ignored = false;
            if (ReadFlag(i, u"mDisabled", ignored))
                m_buttons[i]->SetMember(KVString(u"mDisabled"), KVRenderActionObject(true));
        }
}

void KVAppRibbonCaption::EnableCategoryButtons()
{
    m_locked = false;
    for (size_t i = 0; i < kButtonCount; ++i)
        if (m_buttons[i]) {
            Call(i, u"Enable", true);
            bool ignored = false;
            if (ReadFlag(i, u"mDisabled", ignored))
                m_buttons[i]->SetMember(KVString(u"mDisabled"), KVRenderActionObject(false));
        }
}

void KVAppRibbonCaption::SetTitle(const KVString& text)
{
    m_title = text.GetLength() == 0 ? KVString() : KVString::FromUtf8("[" + text.ToUtf8() + "]");
    const KVString shown = text.GetLength() == 0 ? KVString() : KVString::FromUtf8("\"" + text.ToUtf8() + "\"");
    SetRootText(m_player, KVString(u"mTitle"), shown);
}
