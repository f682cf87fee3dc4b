// A toolbar that sits inside a pane rather than a frame: its buttons follow the enable and check
// states that the owning window reports, and a window can change a button's tooltip at run time.
#pragma once

#include <QToolBar>

#include <functional>
#include <map>

#include "core/string/KVString.h"

class QAction;

class KVAppIntegratedToolBar : public QToolBar {
public:
    static constexpr uint32_t kPreviewNextCustomAction = 33709;

    // The owner's answer for one command: whether it is enabled, and its check state
    // (0 unchecked, 1 checked, 2 indeterminate); false when the owner has no handler.
    struct CommandState {
        bool enabled = false;
        int check = 0;
    };
    using StateQuery = std::function<bool(uint32_t id, CommandState& state)>;
    using Runner = std::function<void(uint32_t id)>;

    explicit KVAppIntegratedToolBar(QWidget* parent = nullptr);

    void SetOwner(StateQuery query, Runner runner);
    // A button for the command; the text is "description\nlabel" like the string table's prompts.
    QAction* AddCommand(uint32_t id, const KVString& prompt);
    QAction* FindCommand(uint32_t id) const;
    // The buttons' pictures from a strip resource of square cells, one a button in the order the
    // buttons were added (separators take none); the buttons then show their pictures only, their
    // labels as tooltips. False, and the labels kept, when the program has no such strip.
    bool SetButtonPictures(uint32_t resource, int side);
    // The command-update pass: every button takes the owner's state; without a handler it is
    // disabled only when `disableWithoutHandler` is set.
    void UpdateCommandUI(bool disableWithoutHandler);
    // The run-time tooltip of "Preview Next Custom Action" (null text: the button's own again).
    void SetPreviewActionText(const KVString* text);
    // The tooltip and the description a button shows.
    KVString GetTooltip(uint32_t id, KVString* description = nullptr) const;

private:
    StateQuery m_query;
    Runner m_runner;
    std::map<uint32_t, QAction*> m_actions;
    std::map<uint32_t, KVString> m_prompts;
    std::map<uint32_t, KVString> m_tooltips;
};
