// The listing workspace's tab view and the document's use of its forms.
#include "document/ui/KVAppPresentationInfoView.h"

#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "assets/base/KVOAssetList.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVSettingNames.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeView.h"
#include "listing/ui/KVAppRECommonInfoView.h"
#include "listing/ui/KVAppREPropertyInfoView.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/VisualManager.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"

KVAppPresentationInfoView::KVAppPresentationInfoView(KVAppThemeDoc& document, QWidget* parent)
    : kvp::View(&document, parent), m_theme(document)
{
    setObjectName(QStringLiteral("KVAppPresentationInfoView"));
    auto* layout = new QVBoxLayout(this);
    // The view has no frame of its own: the tabs fill it edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    layout->addWidget(m_tabs);
    m_property = new KVAppREPropertyInfoView(m_tabs);
    m_tabs->addTab(m_property, QStringLiteral("Property Information"));
    m_common = new KVAppRECommonInfoView(m_tabs);
    m_tabs->addTab(m_common, QStringLiteral("Common Information"));
    m_tabs->setCurrentIndex(kPropertyTab);
    LoadFields();
}

KVAppPresentationInfoView::~KVAppPresentationInfoView()
{
    // A later save must not reach a form that is going.
    m_property = nullptr;
    m_common = nullptr;
}

KVAppPresentationInfoView* KVAppPresentationInfoView::Of(const KVAppThemeDoc& document)
{
    KVAppThemeView* tabs = document.GetTabView();
    return tabs ? dynamic_cast<KVAppPresentationInfoView*>(tabs->GetTabView(KVAppThemeView::kListingTab)) : nullptr;
}

void KVAppPresentationInfoView::LoadFields()
{
    KVOPresentation* presentation = m_theme.GetDocument().GetPresentation();
    KVOAssetTheme* theme = m_theme.GetDocument().GetTheme();
    if (m_property) {
        m_property->SetDocumentData(presentation, theme);
        if (presentation)
            m_property->LoadFields();
        m_property->UpdateData(false);
    }
    if (m_common) {
        m_common->SetPresentation(presentation);
        if (presentation)
            m_common->LoadFields();
        m_common->UpdateData(false);
    }
}

bool KVAppPresentationInfoView::ApplyForms()
{
    KVOPresentation* presentation = m_theme.GetDocument().GetPresentation();
    if (!presentation || !m_property || !m_common)
        return false;
    kvp::WaitCursor wait;
    m_property->UpdateData(true);
    m_common->UpdateData(true);
    bool changed = m_property->ApplyChanges();
    if (!changed)
        changed = m_common->SaveSettings();
    if (!changed)
        return false;
    if (m_theme.HasStageView())
        m_theme.StopPlayback();
    // The contact records come from the settings the common form has just written.
    presentation->LoadContactInfo([](const char16_t* key) {
        KVAppData* data = KVAppData::Get();
        return data ? data->GetSectionString(KVSettingNames::kCommonData, KVString(key).ToUtf8()) : KVString();
    });
    presentation->ApplyProperties(true);
    KVOAssetTheme* theme = m_theme.GetDocument().GetTheme();
    if (m_property->GetPhotosFetched() && theme && theme->GetPresentationAsset()) {
        if (KVOAsset* folder = theme->GetPresentationAsset()->FindDescendantByName(KVAppREPropertyInfoView::kPhotoFolderName)) {
            std::vector<KVString> names;
            std::vector<KVString> keys;
            KVOAssetList& children = folder->GetChildren();
            for (KVPOSITION pos = children.GetHeadPosition(); pos;) {
                KVOAsset* child = children.GetNextAsset(pos);
                names.push_back(child->GetLinkageName());
                keys.push_back(child->GetDataKey());
            }
            presentation->ReplaceListingMedia(theme->GetDefaultMediaPrefix(), names, keys);
        }
    }
    m_property->ClearFlags();
    KVPresentationRenderer* renderer = m_theme.GetDocument().GetRenderer();
    if (renderer && !presentation->PlaybackShowsLayoutPoint())
        KVPresentationPlayback(*presentation, *renderer).UpdateRenderer(true, false);
    return true;
}

void KVAppPresentationInfoView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), palette().button());
}
