// The act strip: act panes for the tour's acts, selection, renaming and deleting the current act.
#include "panes/KVAppPresentationSectionPreviewWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "core/undo/KVNamedUndoObject.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVAppPresentationPointPreviewWindow.h"
#include "panes/KVAppPresentationSectionWindow.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLists.h"
#include "presentation/model/KVPresentationSection.h"

namespace {

// The act strip's messages as the application shows them: the empty name is an error; an act
// still in use is an optional warning (a beep once the user switched it off).
void ShowActMessage(QWidget* owner, uint32_t textId)
{
    constexpr uint32_t kActInUseWarning = 0x8;
    KVOstrandApp* app = KVOstrandApp::Get();
    if (textId == 22030) {
        if (app && (*app->GetWarningFlags() & kActInUseWarning))
            ShowWarningMessageById(textId, app->GetWarningFlags(), kActInUseWarning, 22003, KVAppMessageBox::kOk,
                                   KVAppMessageBox::kIconAsterisk);
        else
            QApplication::beep();
        return;
    }
    KVString text;
    text.LoadString(textId);
    KVString caption;
    caption.LoadString(128);
    KVAppMessageBox box(KVAppMessageBox::kOk, owner ? owner->window() : nullptr, text.ToUtf8(), caption.ToUtf8(),
                        KVAppMessageBox::kIconHand, false);
    box.DoModal();
}

} // namespace

KVAppPresentationSectionPreviewWindow::KVAppPresentationSectionPreviewWindow(QWidget* parent) : QWidget(parent)
{
    m_message = [this](uint32_t textId) { ShowActMessage(this, textId); };
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setEnabled(false);
    QObject::connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        for (int i = 0; i < m_actCount; ++i)
            GetPane(i)->move(2, 2 + i * (m_cell.height() + 2) - value);
    });
}

KVAppPresentationSectionPreviewWindow::~KVAppPresentationSectionPreviewWindow()
{
    m_panes.clear();
    SetPresentation(nullptr);
}

KVAppPresentationSectionWindow* KVAppPresentationSectionPreviewWindow::GetPane(int index) const
{
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].get() : nullptr;
}

void KVAppPresentationSectionPreviewWindow::SetCurrentAct(KVPresentationSection* act)
{
    if (act == m_current.get())
        return;
    if (m_current)
        m_current->RemoveListener(this);
    m_current = KVRef<KVPresentationSection>(act);
    if (m_current)
        m_current->AddListener(this);
}

void KVAppPresentationSectionPreviewWindow::SetEditText(const KVString& text)
{
    if (m_nameEdit)
        m_nameEdit->setText(QString::fromStdU16String(std::u16string(text.View())));
}

bool KVAppPresentationSectionPreviewWindow::SetPresentation(KVPresentation* presentation)
{
    const bool wasEmpty = !m_presentation;
    SetCurrentAct(nullptr);
    if (m_presentation)
        m_presentation->RemoveListener(this);
    m_presentation = KVRef<KVPresentation>(presentation);
    if (wasEmpty != !m_presentation)
        update();
    // Panes made for an earlier tour must not read it once it is gone.
    for (const auto& pane : m_panes)
        pane->SetPresentation(presentation);
    m_actCount = 0;
    if (m_presentation) {
        m_presentation->AddListener(this);
        m_actCount = m_presentation->GetSectionList()->GetCount();
        KVPresentationLayout* layout = m_presentation->GetCurrentLayout();
        SetCurrentAct(layout ? layout->GetSection() : nullptr);
    }
    RebuildPanes();
    return true;
}

void KVAppPresentationSectionPreviewWindow::CalcCellSize()
{
    const int side = std::max(1, width() - m_scrollBar->sizeHint().width() - 18);
    QSize thumbnail(side, side);
    if (m_presentation) {
        KVPoint size = m_presentation->GetActThumbnailSize();
        if (size.x <= 0 || size.y <= 0) {
            // Not computed yet (the act map computes it first): the size the tour will take, its
            // stage thumbnail scaled.
            const KVPoint stage = m_presentation->GetThumbnailSize();
            const double scale = m_presentation->GetScaleFactor();
            size = KVPoint(static_cast<int32_t>(stage.x * scale), static_cast<int32_t>(stage.y * scale));
        }
        if (size.x > 0 && size.y > 0)
            thumbnail = QSize(size.x, size.y);
    }
    m_cell = thumbnail + QSize(6, 25);
}

void KVAppPresentationSectionPreviewWindow::RebuildPanes()
{
    CalcCellSize();
    while (static_cast<int>(m_panes.size()) < m_actCount) {
        auto pane = std::make_unique<KVAppPresentationSectionWindow>(this, m_presentation.get());
        pane->resize(m_cell);
        m_panes.push_back(std::move(pane));
    }
    for (int i = 0; i < m_actCount; ++i)
        GetPane(i)->SetSection(nullptr);
    LayoutPanes();
    SetEditText(KVString());
    AssignActs();
}

void KVAppPresentationSectionPreviewWindow::LayoutPanes()
{
    const int step = m_cell.height() + 2;
    for (int i = 0; i < static_cast<int>(m_panes.size()); ++i) {
        KVAppPresentationSectionWindow* pane = GetPane(i);
        if (i < m_actCount) {
            pane->setGeometry(QRect(QPoint(2, 2 + i * step), m_cell));
            pane->show();
        } else {
            pane->SetSection(nullptr);
            pane->hide();
        }
    }
    m_extent = std::max(0, step * m_actCount + 1);
    const QSignalBlocker quiet(m_scrollBar);
    if (m_extent <= height()) {
        m_scrollBar->setEnabled(false);
    } else {
        m_scrollBar->setEnabled(true);
        m_scrollBar->setRange(0, m_extent - height());
        m_scrollBar->setPageStep(height());
        m_scrollBar->setSingleStep(step);
        m_scrollBar->setValue(0);
    }
}

void KVAppPresentationSectionPreviewWindow::AssignActs()
{
    if (!m_presentation)
        return;
    int i = 0;
    KVPresentationSectionList* acts = m_presentation->GetSectionList();
    for (KVPOSITION pos = acts->GetHeadPosition(); pos && i < m_actCount; ++i) {
        KVPresentationSection* act = acts->GetNextSection(pos);
        KVAppPresentationSectionWindow* pane = GetPane(i);
        pane->SetSection(act);
        pane->SetSelected(act == m_current.get());
        if (act == m_current.get())
            SetEditText(act->GetName());
    }
}

void KVAppPresentationSectionPreviewWindow::UpdateSelection()
{
    SetEditText(KVString());
    for (int i = 0; i < m_actCount; ++i) {
        KVAppPresentationSectionWindow* pane = GetPane(i);
        const bool selected = pane->GetSection() && pane->GetSection() == m_current.get();
        pane->SetSelected(selected);
        if (selected)
            SetEditText(m_current->GetName());
    }
}

void KVAppPresentationSectionPreviewWindow::OnPaneClicked(KVAppPresentationSectionWindow* pane)
{
    if (!m_presentation || !pane)
        return;
    SetCurrentAct(pane->GetSection());
    UpdateSelection();
}

bool KVAppPresentationSectionPreviewWindow::IsCommandEnabled(uint32_t id) const
{
    if (!m_presentation)
        return false;
    if (id == kCmdActName)
        return !(m_presentation->GetStateFlags() & KVPresentation::kStateAutoMode);
    if (id == kCmdDeleteAct)
        return m_current != nullptr && !(m_presentation->GetStateFlags() & KVPresentation::kStateAutoMode) &&
               m_actCount > 1;
    return false;
}

bool KVAppPresentationSectionPreviewWindow::RenameCurrentAct()
{
    if (!m_presentation || !m_nameEdit || !m_current)
        return false;
    const KVString text = KVString::FromUtf8(m_nameEdit->text().toStdString());
    if (text.IsEmpty()) {
        if (m_message)
            m_message(20006);
        SetEditText(m_current->GetName());
        return false;
    }
    if (text == m_current->GetName())
        return false;
    KVString format;
    if (!format.LoadString(12028))
        format = KVString(u"Change Name From \"%s\" to \"%s\"");
    KVString name;
    name.Format(format.GetString(), m_current->GetName().GetString(), text.GetString());
    {
        KVUndoGroup group(name.GetString());
        m_current->SetName(text.GetString());
    }
    if (KVOstrandApp* app = KVOstrandApp::Get(); app && app->GetMainFrame())
        app->GetMainFrame()->SetActIndicator(nullptr, text);
    AssignActs();
    return true;
}

bool KVAppPresentationSectionPreviewWindow::DeleteCurrentAct()
{
    if (!m_presentation || !m_current)
        return false;
    KVRef<KVPresentationSection> act = m_current;
    KVString format;
    if (!format.LoadString(12372))
        format = KVString(u"Delete Act \"%s\"");
    KVString name;
    name.Format(format.GetString(), act->GetName().GetString());
    KVPresentationSection* left = nullptr;
    {
        KVUndoGroup group(name.GetString());
        left = m_presentation->RemoveUnusedSection(act.get());
    }
    if (left) {
        if (m_message)
            m_message(22030);
        return false;
    }
    return true;
}

void KVAppPresentationSectionPreviewWindow::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    if (!m_presentation)
        return;
    if (source == m_presentation.get()) {
        switch (code) {
        case kKVPresentationSectionAdded:
        case kKVPresentationSectionRemoved:
            m_actCount = m_presentation->GetSectionList()->GetCount();
            if (m_current && !m_presentation->GetSectionList()->Find(m_current.get())) {
                KVPresentationLayout* layout = m_presentation->GetCurrentLayout();
                SetCurrentAct(layout ? layout->GetSection() : nullptr);
            }
            RebuildPanes();
            break;
        case kKVPresentationStopLayoutChanged: {
            KVPresentationLayout* layout = m_presentation->GetCurrentLayout();
            SetCurrentAct(layout ? layout->GetSection() : nullptr);
            UpdateSelection();
            break;
        }
        case kKVPresentationCellSizeChanged:
            CalcCellSize();
            LayoutPanes();
            break;
        default:
            break;
        }
    } else if (source == m_current.get() && code == kKVChangeName && IsUndoOrRedoRunning()) {
        SetEditText(m_current->GetName());
    }
}

void KVAppPresentationSectionPreviewWindow::resizeEvent(QResizeEvent*)
{
    const int bar = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - bar, 0, bar, height());
    CalcCellSize();
    LayoutPanes();
}

void KVAppPresentationSectionPreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (m_presentation)
        return;
    KVString text;
    if (!text.LoadString(413))
        text = KVString(u"No Acts Available");
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, QString::fromStdU16String(std::u16string(text.View())));
}
