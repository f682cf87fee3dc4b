// One palette of the gallery: category tabs, category commands and asset moves between them.
#include "panes/KVAppGalleryTabbedPalette.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPointer>
#include <QTabBar>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVAppMediaOrderWindow.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVDroppedFiles.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"

namespace {

QString ToQString(const KVString& text)
{
    return QString::fromStdU16String(std::u16string(text.View()));
}

constexpr KVChangeCode kChildListChanged = 7203;

} // namespace

KVAppGalleryTabbedPalette::KVAppGalleryTabbedPalette(bool editable, bool showEmpty, QWidget* parent)
    : QTabWidget(parent), m_editable(editable), m_showEmpty(showEmpty)
{
    // Every palette takes files from the desktop; only the editable one takes assets.
    setAcceptDrops(true);
}

KVAppGalleryTabbedPalette::~KVAppGalleryTabbedPalette()
{
    ClearTabs();
}

bool KVAppGalleryTabbedPalette::IsCategory(KVOAsset* child) const
{
    return child && KVAppPreviewPaletteWindow::IsAssetFolder(child) && child->GetKind() != kvasset::kFolderFonts &&
           (m_showEmpty || child->GetChildren().GetCount() > 0);
}

void KVAppGalleryTabbedPalette::SetFolderList(KVOAsset* folder)
{
    if (m_folder)
        ClearTabs();
    if (!folder)
        return;
    m_folder = KVRef<KVOAsset>(folder);
    m_folder->GetChildren().AddListener(this);
    BuildTabs();
}

int KVAppGalleryTabbedPalette::AddCategoryTab(KVOAsset* category)
{
    auto* page = new KVAppPreviewPaletteWindow;
    page->SetEditable(m_editable);
    page->SetShowHint(m_editable);
    m_categories.push_back(KVRef<KVOAsset>(category));
    const int tab = addTab(page, ToQString(category->GetName()));
    page->SetAssetFolder(category);
    return tab;
}

void KVAppGalleryTabbedPalette::BuildTabs()
{
    int rememberedTab = -1;
    bool looseAssets = false;
    for (KVPOSITION pos = m_folder->GetChildren().GetHeadPosition(); pos;) {
        KVOAsset* child = m_folder->GetChildren().GetNextAsset(pos);
        if (!child || child->GetKind() == kvasset::kFolderFonts)
            continue;
        if (!KVAppPreviewPaletteWindow::IsAssetFolder(child)) {
            looseAssets = true;
            continue;
        }
        if (child->AddListener(this))
            m_listened.push_back(KVRef<KVOAsset>(child));
        if (!IsCategory(child))
            continue;
        const int tab = AddCategoryTab(child);
        if (child == m_remembered)
            rememberedTab = tab;
    }
    // Assets kept in the folder itself, outside any category (a theme may keep its actors so),
    // show under a tab of the folder's own.
    if (looseAssets) {
        const int tab = AddCategoryTab(m_folder.get());
        if (m_folder.get() == m_remembered)
            rememberedTab = tab;
    }
    if (rememberedTab >= 0)
        setCurrentIndex(rememberedTab);
}

void KVAppGalleryTabbedPalette::ClearTabs()
{
    m_remembered = GetCategory(currentIndex());
    while (count() > 0) {
        QWidget* page = widget(0);
        removeTab(0);
        if (auto* palette = dynamic_cast<KVAppPreviewPaletteWindow*>(page))
            palette->SetAssetFolder(nullptr);
        delete page;
    }
    m_categories.clear();
    if (!m_folder)
        return;
    for (auto& child : m_listened)
        child->RemoveListener(this);
    m_listened.clear();
    m_folder->GetChildren().RemoveListener(this);
    m_folder = nullptr;
}

void KVAppGalleryTabbedPalette::RebuildTabs()
{
    m_rebuildPosted = false;
    if (!m_folder)
        return;
    KVRef<KVOAsset> folder = m_folder;
    KVOAsset* remembered = m_remembered;
    ClearTabs();
    m_remembered = remembered;
    SetFolderList(folder.get());
}

void KVAppGalleryTabbedPalette::PostRebuild()
{
    // Rebuilt after the change that caused it has finished, never inside it.
    if (m_rebuildPosted)
        return;
    m_rebuildPosted = true;
    QPointer<KVAppGalleryTabbedPalette> self(this);
    QMetaObject::invokeMethod(this, [self] { if (self) self->RebuildTabs(); }, Qt::QueuedConnection);
}

KVOAsset* KVAppGalleryTabbedPalette::GetCategory(int tab) const
{
    return tab >= 0 && tab < static_cast<int>(m_categories.size()) ? m_categories[static_cast<size_t>(tab)].get() : nullptr;
}

KVAppPreviewPaletteWindow* KVAppGalleryTabbedPalette::GetCategoryWindow(int tab) const
{
    return dynamic_cast<KVAppPreviewPaletteWindow*>(widget(tab));
}

KVOAsset* KVAppGalleryTabbedPalette::GetImportFolder()
{
    KVOAsset* active = GetCategory(currentIndex());
    if (active && !(active->GetFlags() & kRefusesImports))
        return active;
    KVOAsset* last = nullptr;
    for (int tab = 0; tab < count(); ++tab) {
        last = GetCategory(tab);
        if (last && !(last->GetFlags() & kRefusesImports)) {
            setCurrentIndex(tab);
            return last;
        }
    }
    return last;
}

bool KVAppGalleryTabbedPalette::IsCommandEnabled(uint32_t id, int contextTab) const
{
    if (!m_editable)
        return false;
    switch (id) {
    case kCmdAddCategory:
        return m_folder != nullptr;
    case kCmdImport:
        return contextTab >= 0 && contextTab == currentIndex();
    case kCmdRenameCategory:
        // The shown folder's own tab is no category of it.
        return contextTab >= 0 && contextTab == currentIndex() && GetCategory(contextTab) != m_folder.get();
    case kCmdRemoveCategory: {
        KVOAsset* category = GetCategory(contextTab);
        return category && category != m_folder.get() && contextTab == currentIndex() &&
               category->GetChildren().GetCount() == 0;
    }
    default:
        return false;
    }
}

KVOAsset* KVAppGalleryTabbedPalette::AddCategory()
{
    if (!m_editable || !m_folder)
        return nullptr;
    KVOAsset* folder = CreateCategory(m_folder.get());
    m_remembered = folder;
    return folder;
}

KVOAsset* KVAppGalleryTabbedPalette::CreateCategory(KVOAsset* parent)
{
    if (!parent)
        return nullptr;
    KVString base;
    if (!base.LoadString(644))
        base = KVString(u"New Asset Folder");
    // A second new category gets a number: the folder keeps one category of each name.
    KVString name = base;
    for (int n = 2; parent->GetChildren().FindByName(name.GetString()); ++n)
        name.Format(u"%s %d", base.GetString(), n);
    auto* folder = new KVOAsset;
    folder->EnableUndo();
    KVRef<KVOAsset> hold(folder);
    KVUndoGroup group(u"Add New Asset Folder");
    folder->SetOwner(parent);
    folder->SetKind(parent->GetKind());
    folder->SetName(name.GetString());
    folder->LoadTypeName(kvasset::kStrAssetFolder);
    folder->ModifyFlags(0, kNewCategoryFlags);
    parent->AddChild(folder, true);
    return folder;
}

bool KVAppGalleryTabbedPalette::RenameCategory(int tab, const KVString& name)
{
    KVOAsset* category = GetCategory(tab);
    if (!m_editable || !category || category == m_folder.get() || name.IsEmpty() || name == category->GetName())
        return false;
    KVOAsset* owner = category->GetOwner();
    // The folder's list is sorted and keeps one entry per name: renaming onto a sibling's name
    // would drop the category, with its assets, out of the folder.
    if (owner && owner->GetChildren().FindByName(name.GetString())) {
        setTabText(tab, ToQString(category->GetName()));
        return false;
    }
    KVString groupName;
    KVString format;
    if (!format.LoadString(12028))
        format = KVString(u"Change Name From \"%s\" to \"%s\"");
    groupName.Format(format.GetString(), category->GetName().GetString(), name.GetString());
    {
        DisableListening();
        KVUndoGroup group(groupName.GetString());
        category->SetName(name.GetString());
        if (owner)
            owner->GetChildren().Resort(category);
        EnableListening();
    }
    m_remembered = category;
    PostRebuild();
    return true;
}

bool KVAppGalleryTabbedPalette::RemoveCategory(int tab)
{
    if (!IsCommandEnabled(kCmdRemoveCategory, tab) || !m_folder)
        return false;
    KVRef<KVOAsset> category(GetCategory(tab));
    {
        DisableListening();
        KVUndoGroup group(u"Delete Asset Folder");
        m_folder->RemoveChild(category.get());
        EnableListening();
    }
    RebuildTabs();
    return true;
}

std::vector<KVRef<KVOAsset>> KVAppGalleryTabbedPalette::DraggedAssets(const QMimeData* data) const
{
    std::vector<KVRef<KVOAsset>> assets;
    if (!data)
        return assets;
    if (const auto bytes = kvp::GetFormatData(*data, KVOAsset::kClipboardFormat)) {
        if (KVRef<KVOAsset> asset = KVOAsset::FromDragPayload(bytes->data(), bytes->size()))
            assets.push_back(asset);
    } else if (const auto array = kvp::GetFormatData(*data, KVAppMediaOrderWindow::kAssetArrayFormat)) {
        auto list = std::static_pointer_cast<KVAssetArray>(
            kvp::ProcessDragRegistry().Resolve(KVAppMediaOrderWindow::kAssetArrayFormat, array->data(), array->size()));
        if (list)
            assets = *list;
    }
    return assets;
}

int KVAppGalleryTabbedPalette::DragEffectAt(const QMimeData* data, int tab) const
{
    KVOAsset* category = GetCategory(tab);
    if (!m_editable || !category || (category->GetFlags() & kRefusesImports))
        return 0;
    const std::vector<KVRef<KVOAsset>> assets = DraggedAssets(data);
    if (assets.empty() || !assets.front())
        return 0;
    KVOAsset* owner = assets.front()->GetOwner();
    return owner && !(owner->GetFlags() & kRefusesImports) ? 2 : 0;
}

bool KVAppGalleryTabbedPalette::DropOnTab(const QMimeData* data, int tab)
{
    if (!DragEffectAt(data, tab))
        return false;
    KVOAsset* category = GetCategory(tab);
    const std::vector<KVRef<KVOAsset>> assets = DraggedAssets(data);
    KVString format;
    if (!format.LoadString(12029))
        format = KVString(u"Change Category From \"%s\" to \"%s\"");
    KVString groupName;
    groupName.Format(format.GetString(), assets.front()->GetOwner()->GetName().GetString(),
                     category->GetName().GetString());
    KVUndoGroup group(groupName.GetString());
    for (const KVRef<KVOAsset>& asset : assets)
        if (asset && asset->GetOwner() != category)
            category->AdoptChild(asset.get());
    return true;
}

void KVAppGalleryTabbedPalette::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    if (m_folder && source == &m_folder->GetChildren() && code >= 700 && code <= 707) {
        PostRebuild();
        return;
    }
    if (code != kChildListChanged)
        return;
    for (const auto& child : m_listened) {
        if (child.get() != source)
            continue;
        const int children = child->GetChildren().GetCount();
        bool hasTab = false;
        for (const auto& category : m_categories)
            hasTab = hasTab || category.get() == child.get();
        if (children == 0 || (children == 1 && !hasTab))
            PostRebuild();
    }
}

void KVAppGalleryTabbedPalette::dragEnterEvent(QDragEnterEvent* event)
{
    m_fileDrag = m_onFiles && count() > 0 && !DroppedFilePaths(event->mimeData()).empty();
    if (m_fileDrag) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->setAccepted(m_editable && !DraggedAssets(event->mimeData()).empty());
}

void KVAppGalleryTabbedPalette::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_fileDrag) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    const int tab = tabBar()->tabAt(tabBar()->mapFrom(this, event->position().toPoint()));
    if (tab >= 0 && tab != currentIndex())
        setCurrentIndex(tab);
    if (DragEffectAt(event->mimeData(), tab)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KVAppGalleryTabbedPalette::dropEvent(QDropEvent* event)
{
    if (m_fileDrag) {
        m_fileDrag = false;
        if (DropFiles(DroppedFilePaths(event->mimeData()))) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    const int tab = tabBar()->tabAt(tabBar()->mapFrom(this, event->position().toPoint()));
    if (DropOnTab(event->mimeData(), tab)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}
