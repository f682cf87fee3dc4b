// The start page's recent-file view.
#include "app/KVAppRecentFileView.h"

#include <QPainter>
#include <algorithm>

#include "app/KVAppGradients.h"
#include "app/KVAppRecentFileButton.h"
#include "app/KVAppRecentFileWindow.h"
#include "app/KVAppVisualManager.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppButton.h"
#include "panes/KVAppRecentFileList.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/FrameWindow.h"

namespace {

constexpr uint32_t kFileNew = 57600;
constexpr uint32_t kFileOpen = 57601;

} // namespace

KVAppRecentFileView::Grid KVAppRecentFileView::ComputeGrid(int clientWidth, int clientHeight, int topMargin,
                                                           int entries)
{
    Grid grid;
    grid.rowsPerColumn = std::min(std::max((clientHeight - kBottomBand - topMargin) / kRowStep, 0), entries);
    grid.columns = grid.rowsPerColumn > 0 ? (entries + grid.rowsPerColumn - 1) / grid.rowsPerColumn : 0;
    if (grid.columns > 0) {
        const int fit = (clientWidth - kGap * grid.columns - kGap) / grid.columns;
        if (fit < kButtonWidth)
            grid.buttonWidth = fit;
    }
    grid.columnStep = grid.buttonWidth + kGap;
    grid.left = (clientWidth - (grid.buttonWidth + kGap) * grid.columns + kGap) / 2;
    return grid;
}

KVAppRecentFileView::KVAppRecentFileView(QWidget* parent) : KVAppStartPageView(parent)
{
    setObjectName(QStringLiteral("KVAppRecentFileView"));
    m_topMargin = kGap;
    m_newTour = MakeBottomButton(27501, kFileNew);
    m_openTour = MakeBottomButton(27500, kFileOpen);
}

KVAppRecentFileView::~KVAppRecentFileView()
{
    StopPreviews();
}

KVAppButton* KVAppRecentFileView::MakeBottomButton(uint32_t textId, uint32_t id)
{
    auto* button = new KVAppButton(this, id, KVAppButton::kPush);
    KVString text;
    text.LoadString(textId);
    button->setText(QString::fromStdString(text.ToUtf8()));
    button->LoadImage(id);
    QFont font = button->font();
    font.setBold(true);
    font.setItalic(true);
    button->setFont(font);
    button->centred = true;
    // The command goes through the start page's own frame first, then on as the frame routes it.
    button->SetCommandHandler([this](uint32_t command) {
        for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
            if (auto* frame = dynamic_cast<kvp::FrameWindow*>(widget)) {
                frame->RouteCommand(command);
                return;
            }
        if (auto* top = dynamic_cast<kvp::CommandTarget*>(window()))
            top->RouteCommand(command);
    });
    button->setGeometry(0, 0, 320, kBottomButtonHeight);
    button->show();
    return button;
}

void KVAppRecentFileView::LayoutButtons()
{
    KVAppRecentFileList* list = GetRecentFileList();
    for (;;) {
        m_entries = 0;
        if (list)
            for (size_t i = 0; i < list->GetSize(); ++i)
                if (!(*list)[i].empty())
                    ++m_entries;
        if (UpdateButtons() || !list || KVAppRecentFileList::kMaxEntries == 0)
            break;
    }
}

bool KVAppRecentFileView::UpdateButtons()
{
    const size_t existing = m_buttons.size();
    if (m_buttons.size() < static_cast<size_t>(m_entries)) {
        kvp::WaitCursor wait;
        while (m_buttons.size() < static_cast<size_t>(m_entries)) {
            auto* button = new KVAppRecentFileButton(kFirstButtonId + static_cast<int>(m_buttons.size()), this);
            button->hide();
            m_buttons.push_back(button);
        }
    }
    KVAppRecentFileList* list = GetRecentFileList();
    if (list)
        for (size_t i = 0; i < existing; ++i) {
            m_buttons[i]->SetFile(KVString());
            m_buttons[i]->setVisible(i < static_cast<size_t>(m_entries));
        }
    PositionButtons();
    if (!list)
        return true;
    size_t button = 0;
    for (size_t i = 0; i < list->GetSize() && button < m_buttons.size(); ++i) {
        const std::string& path = (*list)[i];
        if (path.empty())
            continue;
        if (!m_buttons[button]->SetFile(KVString::FromUtf8(path))) {
            list->Remove(i);
            return false;
        }
        ++button;
    }
    return true;
}

void KVAppRecentFileView::PositionButtons()
{
    m_grid = ComputeGrid(width(), height(), m_topMargin, m_entries);
    size_t index = 0;
    if (m_entries > 0 && m_grid.rowsPerColumn > 0) {
        int x = m_grid.left;
        while (index < m_buttons.size() && index < static_cast<size_t>(m_entries)) {
            int y = m_topMargin;
            for (int row = 0; row < m_grid.rowsPerColumn && index < m_buttons.size() &&
                              index < static_cast<size_t>(m_entries);
                 ++row, ++index) {
                m_buttons[index]->setGeometry(x, y, m_grid.buttonWidth, m_grid.buttonHeight);
                m_buttons[index]->show();
                y += m_grid.rowStep;
            }
            x += m_grid.columnStep;
        }
        update();
    }
    // Buttons past the entries are cleared and hidden.
    for (size_t i = static_cast<size_t>(m_entries); i < m_buttons.size(); ++i) {
        m_buttons[i]->SetFile(KVString());
        m_buttons[i]->hide();
    }
}

void KVAppRecentFileView::StopPreviews()
{
    for (KVAppRecentFileButton* button : m_buttons)
        if (button->GetDetailWindow()) {
            KVAppRecentFileWindow::StopActivePreview(true);
            break;
        }
}

void KVAppRecentFileView::resizeEvent(QResizeEvent* event)
{
    KVAppStartPageView::resizeEvent(event);
    const int half = width() / 2;
    const int top = height() - kBottomButtonHeight;
    m_newTour->setGeometry(0, top, half, kBottomButtonHeight);
    m_openTour->setGeometry(half, top, half, kBottomButtonHeight);
    if (m_entries != 0)
        PositionButtons();
}

void KVAppRecentFileView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KVAppVisualManager::FillCurrentWindowBackground(painter, *this);
}
