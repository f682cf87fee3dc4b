// The buttons of the ribbon's caption movie bound to commands: the movie calls "OnButtonPressed"
// with a button, which posts the button's command to the frame; the commands' update states
// enable and check the buttons, unless the buttons are locked. Also the title the movie shows.
#pragma once

#include <QMetaObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/string/KVString.h"

class KVRenderActionContext;
class KVRenderActionMovieClip;
class KVRenderer;
class QAction;
namespace kvp {
class CommandActions;
}

class KVAppRibbonCaption {
public:
    struct Entry {
        uint32_t command;
        const char16_t* member;
        const char* prompt;
    };
    static constexpr size_t kButtonCount = 12;
    static const std::array<Entry, kButtonCount>& Table();

    // `post` queues a command for the frame. One caption is current per process: the movie's
    // callback reaches it through a process-wide pointer.
    KVAppRibbonCaption(KVRenderer& player, std::function<void(uint32_t)> post);
    KVAppRibbonCaption(const KVAppRibbonCaption&) = delete;
    KVAppRibbonCaption& operator=(const KVAppRibbonCaption&) = delete;
    ~KVAppRibbonCaption();

    // Finds the buttons, installs the callback and names the recent-tours button.
    void Bind();
    bool HasButton(size_t index) const { return m_buttons[index] != nullptr; }
    // Takes the states of the frame's command actions from now on.
    void BindCommands(kvp::CommandActions& commands);
    // Enables and checks every button by its command's state.
    void UpdateCommands();

    void DisableCategoryButtons();
    void EnableCategoryButtons();
    bool IsLocked() const { return m_locked; }

    // The prompt of the button under a stage point (twips); empty over none.
    QString ToolTipAt(int32_t x, int32_t y) const;

    // "[text]" is kept; the movie shows the text in double quotation marks.
    void SetTitle(const KVString& text);
    const KVString& GetTitle() const { return m_title; }

private:
    static void OnButtonPressed(KVRenderActionContext& context, int argumentCount);
    void Enable(size_t index, bool on);
    void SetCheck(size_t index, bool on);
    bool ReadFlag(size_t index, const char16_t* member, bool& value) const;
    void Call(size_t index, const char16_t* method, bool argument);

    KVRenderer& m_player;
    std::function<void(uint32_t)> m_post;
    std::array<KVRenderActionMovieClip*, kButtonCount> m_buttons{};
    std::array<QAction*, kButtonCount> m_actions{};
    std::vector<QMetaObject::Connection> m_connections;
    KVString m_title;
    bool m_locked = false;
};
