// The Stage object (tag 24): scale mode, alignment and size, and the listeners told of resizes.
#pragma once

#include "script/library/KVRenderActionListenerObject.h"

class KVActionRuntime;

class KVRenderActionStage : public KVRenderActionListenerObject {
public:
    // Alignment codes of the view.
    static constexpr int kAlignLeft = 16;
    static constexpr int kAlignRight = 32;
    static constexpr int kAlignTop = 64;
    static constexpr int kAlignBottom = 128;
    static constexpr int kAlignCenter = 256;

    KVRenderActionStage();

    // The Stage a runtime installed, for the player to keep; null when a script replaced it first.
    static KVRenderActionStage* Find(KVActionRuntime& runtime);

    // 0 showAll, 1 exactFit, 2 noBorder, 3 noScale (any other text reads as showAll).
    int GetScaleMode() const;
    int GetHorizontalAlign() const;
    int GetVerticalAlign() const;
    // Writes the mode's text (0..3; other numbers write nothing); the view is refreshed either way.
    void SetScaleMode(int mode);
    // In noScale mode: "onResize" on every listener.
    void BroadcastResize();

    const KVString& GetAlignText() const { return m_align; }
    const KVString& GetScaleModeText() const { return m_scaleMode; }
    void SetAlignText(const KVString& text) { m_align = text; }
    void SetScaleModeText(const KVString& text) { m_scaleMode = text; }
    bool GetShowMenu() const { return m_showMenu; }
    void SetShowMenu(bool show) { m_showMenu = show; }
    // Width and height in pixels as scripts read them (and the last values read).
    int32_t ReadWidth();
    int32_t ReadHeight();

    void RefreshView();

private:
    // The window's client size under noScale, else the movie's frame size; 0 without a runtime.
    void QuerySize(int32_t& width, int32_t& height);

    KVString m_align;
    KVString m_scaleMode{u"showAll"};
    bool m_showMenu = true;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
