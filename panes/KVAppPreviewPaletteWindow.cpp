// The preview palette: a grid of asset cells with selection, scrolling and multi-asset drags.
#include "panes/KVAppPreviewPaletteWindow.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "app/ribbon/KVAppAssetListDropSource.h"
#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVAppMediaOrderWindow.h"
#include "panes/KVAppPreviewWindow.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/DragSource.h"
#include "presentation/model/KVPresentationAspect.h"

KVAppPreviewPaletteWindow::KVAppPreviewPaletteWindow(QWidget* parent) : QWidget(parent)
{
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setEnabled(false);
    QObject::connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) { ScrollTo(value); });
}

KVAppPreviewPaletteWindow::~KVAppPreviewPaletteWindow()
{
    m_cells.clear();
    SetAssetFolder(nullptr);
}

int KVAppPreviewPaletteWindow::ScrollBarWidth() const
{
    return m_scrollBar->sizeHint().width();
}

void KVAppPreviewPaletteWindow::SetAssetFolder(KVOAsset* folder)
{
    if (m_folder) {
        if (m_theme)
            m_theme->RemoveListener(this);
        m_folder->GetChildren().RemoveListener(this);
        m_folder->RemoveListener(this);
    }
    m_theme = nullptr;
    m_folder = KVRef<KVOAsset>(folder);
    m_cellCount = 0;
    if (m_folder) {
        m_folder->AddListener(this);
        m_folder->GetChildren().AddListener(this);
        m_cellCount = static_cast<int>(GetShownAssets().size());
        m_theme = KVRef<KVOAssetTheme>(m_folder->GetTheme());
        if (m_theme)
            m_theme->AddListener(this);
    }
    RebuildCells();
    update();
}

bool KVAppPreviewPaletteWindow::IsAssetFolder(const KVOAsset* asset)
{
    const int32_t kind = asset ? asset->GetKind() : kvasset::kKindBase;
    return kind == kvasset::kKindPlain || kind >= kvasset::kFolderDisplayedMedia;
}

std::vector<KVOAsset*> KVAppPreviewPaletteWindow::GetShownAssets() const
{
    std::vector<KVOAsset*> assets;
    if (!m_folder)
        return assets;
    for (KVPOSITION pos = m_folder->GetChildren().GetHeadPosition(); pos;) {
        KVOAsset* asset = m_folder->GetChildren().GetNextAsset(pos);
        // The theme's media players ("_KVImageActor", "_KVMediaPlayer", "_KVSWFPlayer") are placed
        // by the program when media are dropped; on their own they would show nothing.
        if (asset && !IsAssetFolder(asset) && !IsMediaPlayerElement(*asset))
            assets.push_back(asset);
    }
    return assets;
}

bool KVAppPreviewPaletteWindow::IsMediaPlayerElement(const KVOAsset& asset)
{
    return asset.GetLinkageName().View().starts_with(u"_KV");
}

void KVAppPreviewPaletteWindow::RecalcThumbnailSize()
{
    const int avail = width() - ScrollBarWidth() - 10;
    const int columns = avail / 134;
    // Too narrow for one column: the standard size, and no cell shows until the palette widens.
    const int s = columns > 0 ? avail / columns - 6 : 128;
    QSize size(s, s);
    if (m_folder && m_theme && m_theme->GetDefaultAspect()) {
        const KVPoint fitted = m_theme->GetDefaultAspect()->FitSize(s, 32000);
        if (fitted.x > 0 && fitted.y > 0)
            size = QSize(fitted.x, fitted.y);
    }
    m_thumbnail = size + QSize(2, 2);
}

void KVAppPreviewPaletteWindow::RebuildCells()
{
    RecalcThumbnailSize();
    while (static_cast<int>(m_cells.size()) < m_cellCount) {
        auto cell = std::make_unique<KVAppPreviewWindow>(this);
        cell->hide();
        cell->resize(m_thumbnail);
        cell->SetEditable(m_editable);
        m_cells.push_back(std::move(cell));
    }
    Layout();
    if (!m_folder)
        return;
    const std::vector<KVOAsset*> assets = GetShownAssets();
    for (int i = 0; i < m_cellCount && i < static_cast<int>(assets.size()); ++i) {
        KVOAsset* asset = assets[static_cast<size_t>(i)];
        KVAppPreviewWindow* cell = m_cells[static_cast<size_t>(i)].get();
        cell->SetTexts(asset ? asset->GetName() : KVString(), asset ? asset->GetDetails() : KVString());
        if (cell->GetPreviewObject() != asset)
            cell->SetPreviewObject(asset);
        else
            cell->RequestPicture();
    }
}

void KVAppPreviewPaletteWindow::Layout()
{
    const QSize step = m_thumbnail + QSize(6, 6);
    m_columns = std::max(0, (width() - ScrollBarWidth()) / step.width());
    m_rows = m_columns > 0 ? (m_cellCount + m_columns - 1) / m_columns : 0;
    m_contentHeight = m_rows * step.height() + 5;
    int scroll = m_folder ? m_folderScroll[m_folder.get()] : 0;
    scroll = std::max(0, std::min(scroll, m_contentHeight - height() + 1));
    m_scroll = m_folder ? scroll : 0;
    for (int i = 0; i < static_cast<int>(m_cells.size()); ++i) {
        KVAppPreviewWindow* cell = m_cells[static_cast<size_t>(i)].get();
        if (i < m_cellCount && m_columns > 0) {
            const int x = (step.width() - m_thumbnail.width()) / 2 + 2 + (i % m_columns) * step.width();
            const int y = (step.height() - m_thumbnail.height()) / 2 + 2 - m_scroll + (i / m_columns) * step.height();
            cell->setGeometry(QRect(QPoint(x, y), m_thumbnail));
            cell->show();
        } else {
            cell->hide();
            if (i >= m_cellCount) {
                cell->SetPreviewObject(nullptr);
                cell->SetTexts(KVString(), KVString());
            }
        }
    }
    const QSignalBlocker quiet(m_scrollBar);
    if (height() < m_contentHeight) {
        m_scrollBar->setEnabled(true);
        m_scrollBar->setRange(0, m_contentHeight - height());
        m_scrollBar->setPageStep(height());
        m_scrollBar->setSingleStep(step.height());
        m_scrollBar->setValue(m_scroll);
    } else {
        m_scrollBar->setEnabled(false);
    }
}

void KVAppPreviewPaletteWindow::ScrollTo(int position)
{
    position = std::max(0, std::min(position, std::max(0, m_contentHeight - height() + 1)));
    if (position == m_scroll)
        return;
    const int delta = m_scroll - position;
    m_scroll = position;
    if (m_folder)
        m_folderScroll[m_folder.get()] = position;
    {
        const QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setValue(position);
    }
    for (int i = 0; i < m_cellCount && i < static_cast<int>(m_cells.size()); ++i)
        m_cells[static_cast<size_t>(i)]->move(m_cells[static_cast<size_t>(i)]->pos() + QPoint(0, delta));
}

KVAppPreviewWindow* KVAppPreviewPaletteWindow::GetCell(int index) const
{
    return index >= 0 && index < m_cellCount && index < static_cast<int>(m_cells.size()) ? m_cells[static_cast<size_t>(index)].get()
                                                                                          : nullptr;
}

int KVAppPreviewPaletteWindow::SelectCell(KVAppPreviewWindow* cell, Qt::KeyboardModifiers keys)
{
    int clicked = -1;
    for (int i = 0; i < m_cellCount; ++i)
        if (GetCell(i) == cell)
            clicked = i;
    if (clicked >= 0) {
        if (!(keys & (Qt::ShiftModifier | Qt::ControlModifier))) {
            DeselectAll();
            cell->SetSelected(true);
        } else if (!(keys & Qt::ShiftModifier)) {
            cell->SetSelected(!cell->IsSelected());
        } else {
            int first = -1;
            for (int i = 0; i < clicked && first < 0; ++i)
                if (GetCell(i)->IsSelected())
                    first = i;
            int start = first;
            int end = clicked;
            if (first < 0) {
                start = clicked;
                end = -1;
                for (int i = clicked; i < m_cellCount; ++i)
                    if (GetCell(i)->IsSelected())
                        end = i;
            }
            for (int i = 0; i < m_cellCount; ++i)
                GetCell(i)->SetSelected(end >= 0 && i >= start && i <= end);
        }
    }
    AnnounceSelection();
    return CountSelected();
}

void KVAppPreviewPaletteWindow::DeselectAll()
{
    for (auto& cell : m_cells)
        cell->SetSelected(false);
}

int KVAppPreviewPaletteWindow::CountSelected() const
{
    int count = 0;
    for (int i = 0; i < m_cellCount; ++i)
        count += GetCell(i)->IsSelected() ? 1 : 0;
    return count;
}

std::vector<KVOAsset*> KVAppPreviewPaletteWindow::GetSelectedAssets() const
{
    std::vector<KVOAsset*> assets;
    for (int i = 0; i < m_cellCount; ++i)
        if (GetCell(i)->IsSelected() && GetCell(i)->GetPreviewObject())
            assets.push_back(GetCell(i)->GetPreviewObject());
    return assets;
}

void KVAppPreviewPaletteWindow::AnnounceSelection()
{
    const std::vector<KVOAsset*> selected = GetSelectedAssets();
    if (m_onSelect)
        m_onSelect(selected.size() == 1 ? selected.front() : nullptr);
}

int KVAppPreviewPaletteWindow::DoDragDrop()
{
    auto assets = std::make_shared<KVAssetArray>();
    for (KVOAsset* asset : GetSelectedAssets())
        assets->push_back(KVRef<KVOAsset>(asset));
    if (assets->empty())
        return 0;
    // The drag picture: the thumbnails stacked 10 pixels apart, the first on top.
    const int n = static_cast<int>(assets->size());
    QImage picture(m_thumbnail + QSize(10 * n, 10 * n), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        for (int i = m_cellCount - 1, k = n - 1; i >= 0; --i) {
            KVAppPreviewWindow* cell = GetCell(i);
            if (!cell->IsSelected() || !cell->GetPreviewObject())
                continue;
            if (!cell->GetPicture().isNull())
                painter.drawImage(10 * n - 10 - 10 * k, 10 + 10 * k, cell->GetPicture());
            --k;
        }
    }
    kvp::DragRegistry& registry = kvp::ProcessDragRegistry();
    const uint32_t handle = registry.Issue(kAssetArrayFormat, assets);
    const std::vector<uint8_t> payload = registry.MakePayload(handle);
    int effect = 0;
    if (!payload.empty()) {
        KVAppAssetListDropSource source;
        const Qt::DropAction done = source.DoDragDrop(*this, kAssetArrayFormat, payload, QPixmap::fromImage(picture),
                                                      Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        effect = done == Qt::CopyAction ? 1 : done == Qt::MoveAction ? 2 : done == Qt::LinkAction ? 4 : 0;
    }
    registry.Revoke(handle);
    return effect;
}

void KVAppPreviewPaletteWindow::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    if (m_folder && source == &m_folder->GetChildren() && code >= 700 && code <= 707) {
        m_cellCount = static_cast<int>(GetShownAssets().size());
        RebuildCells();
        update();
        return;
    }
    if (code == 7102 || code == 7154)
        RebuildCells();
}

void KVAppPreviewPaletteWindow::resizeEvent(QResizeEvent*)
{
    const QSize size = this->size();
    if (size == m_lastSize || (size.height() == m_lastSize.height() && size.width() == m_lastSize.width() + 1))
        return;
    m_lastSize = size;
    m_scrollBar->setGeometry(size.width() - ScrollBarWidth(), 0, ScrollBarWidth(), size.height());
    RecalcThumbnailSize();
    Layout();
    for (int i = 0; i < m_cellCount; ++i)
        GetCell(i)->RequestPicture();
}

void KVAppPreviewPaletteWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (m_cellCount > 0 || !m_showHint)
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    const int h = painter.fontMetrics().height();
    std::vector<std::pair<uint32_t, const char16_t*>> lines = {{414, u"Drop Media Here"},
                                                               {417, u"Then to Your Tour or Tour Media"}};
    if (m_folder && (m_folder->GetFlags() & 0x20))
        lines.push_back({416, u"(This Category Locked to Dropped Media)"});
    int top = height() / 2 - h;
    for (const auto& [id, fallback] : lines) {
        KVString text;
        if (!text.LoadString(id))
            text = KVString(fallback);
        painter.drawText(QRect(0, top, width(), h), Qt::AlignHCenter, QString::fromStdU16String(std::u16string(text.View())));
        top += h;
    }
}

bool KVAppPreviewPaletteWindow::CanRemoveShownFolder() const
{
    return m_editable && m_folder && m_folder->GetOwner() && m_folder->GetChildren().GetCount() == 0;
}

bool KVAppPreviewPaletteWindow::RemoveShownFolder()
{
    if (!CanRemoveShownFolder())
        return false;
    KVRef<KVOAsset> folder = m_folder;
    KVUndoGroup group(u"Delete Asset Folder");
    return folder->GetOwner()->RemoveChild(folder.get());
}
