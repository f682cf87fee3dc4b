// The main frame's progress display and act and scene indicators in the status bar.
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppProgressBar.h"
#include "app/KVAppStatusBar.h"
#include "app/KVOstrandApp.h"
#include "core/string/KVString.h"
#include "platform/ui/PrivateMessage.h"

namespace {
QString ToQString(const KVString& text)
{
    return QString::fromUtf16(text.GetString(), text.GetLength());
}
} // namespace

void KVAppMainFrame::RedrawStatusBar()
{
    if (m_statusBar)
        m_statusBar->RecalcAndRedraw();
}

void KVAppMainFrame::ShowProgress(bool show, bool marquee)
{
    if (!m_statusBar)
        return;
    if (!show) {
        m_statusBar->RemoveElement(KVAppIds::kProgressBar);
        m_statusBar->RemoveElement(KVAppIds::kProgressText);
        KillTimer(KVAppIds::kProgressTimer);
        RedrawStatusBar();
        return;
    }
    const int free = m_statusBar->GetFreeWidth();
    if (free < 20)
        return;
    auto* bar = new KVAppProgressBar(m_app.GetLooks());
    bar->setFixedSize(std::min(free, 200), 22);
    bar->SetRange(0, 100);
    bar->SetInfiniteMode(marquee);
    m_statusBar->AddDynamicElement(KVAppIds::kProgressBar, bar);
    m_statusBar->AddDynamicElement(KVAppIds::kProgressText, new QLabel);
    bar->SetPos(0);
    m_progressValue = 0;
    m_progressMarquee = marquee;
    bar->SetInfiniteMode(marquee);
    if (marquee)
        SetTimer(KVAppIds::kProgressTimer, 100);
    RedrawStatusBar();
}

void KVAppMainFrame::SetProgress(int percent, const char16_t* text)
{
    if (!m_statusBar)
        return;
    if (KVAppProgressBar* bar = m_statusBar->FindProgressBar(KVAppIds::kProgressBar)) {
        if (m_progressMarquee)
            ++m_progressValue;
        else
            m_progressValue = std::clamp(percent, 0, 100);
        bar->SetPos(m_progressValue);
        bar->repaint();
    }
    if (text) {
        if (QLabel* pane = m_statusBar->FindPane(KVAppIds::kProgressText))
            pane->setText(QString::fromUtf16(text));
        RedrawStatusBar();
    }
}

void KVAppMainFrame::ShowCancelButton(bool show)
{
    if (!m_statusBar)
        return;
    m_statusBar->GetCancelButton()->setVisible(show);
    RedrawStatusBar();
}

void KVAppMainFrame::ShowSceneIndicators(bool show)
{
    if (!m_statusBar)
        return;
    QLabel* act = m_statusBar->FindPane(KVAppIds::kActPane);
    QLabel* scene = m_statusBar->FindPane(KVAppIds::kScenePane);
    if (!act || !scene)
        return;
    m_statusBar->ShowPane(KVAppIds::kActPane, show);
    m_statusBar->ShowPane(KVAppIds::kScenePane, show);
    RedrawStatusBar();
}

void KVAppMainFrame::SetSceneIndicator(uint32_t scene, const char16_t* text)
{
    QLabel* pane = m_statusBar ? m_statusBar->FindPane(KVAppIds::kScenePane) : nullptr;
    if (!pane)
        return;
    KVString value(text);
    if (value.IsEmpty()) {
        KVString format;
        format.LoadString(15000);
        value.Format(format.GetString(), scene);
    }
    pane->setText(ToQString(value));
    RedrawStatusBar();
}

void KVAppMainFrame::SetActIndicator(const char16_t* text, const KVString& actName)
{
    QLabel* pane = m_statusBar ? m_statusBar->FindPane(KVAppIds::kActPane) : nullptr;
    if (!pane)
        return;
    KVString value;
    if (text) {
        value = text;
    } else if (!actName.IsEmpty()) {
        KVString format;
        format.LoadString(15003);
        value.Format(format.GetString(), actName);
    }
    pane->setText(ToQString(value));
    RedrawStatusBar();
}

void KVAppMainFrame::ClearSceneIndicators()
{
    if (!m_statusBar)
        return;
    for (uint32_t id : {KVAppIds::kActPane, KVAppIds::kScenePane})
        if (QLabel* pane = m_statusBar->FindPane(id))
            pane->clear();
    RedrawStatusBar();
}

void KVAppMainFrame::ShowFontProgress(bool show)
{
    if (show == m_fontProgress)
        return;
    if (show) {
        // Only when no other operation shows its progress.
        if (m_statusBar && m_statusBar->FindElement(KVAppIds::kProgressBar))
            return;
        ShowProgress(true, true);
        if (m_statusBar && m_statusBar->FindElement(KVAppIds::kProgressBar)) {
            m_fontProgress = true;
            SetProgress(0, u"Loading the installed fonts...");
        }
    } else {
        m_fontProgress = false;
        ShowProgress(false, false);
    }
}

void KVAppMainFrame::PostFontListBuilt(QWidget* frame)
{
    kvp::PostPrivateMessage(frame, kvp::PrivateMessage{kMsgFontListBuilt, 0, {}});
}
