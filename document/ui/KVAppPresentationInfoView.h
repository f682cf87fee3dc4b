// The tour's listing workspace: two tabs, "Property Information" and "Common Information", with
// the two listing forms, through which the document loads and applies the listing data.
#pragma once

#include <QPointer>

#include "listing/ui/KVAppRECommonInfoView.h"
#include "listing/ui/KVAppREPropertyInfoView.h"
#include "platform/ui/View.h"

class KVAppThemeDoc;
class QTabWidget;

class KVAppPresentationInfoView : public kvp::View {
public:
    static constexpr int kPropertyTab = 0;
    static constexpr int kCommonTab = 1;

    explicit KVAppPresentationInfoView(KVAppThemeDoc& document, QWidget* parent = nullptr);
    ~KVAppPresentationInfoView() override;

    // The forms; null once the view is going.
    KVAppREPropertyInfoView* GetPropertyForm() const { return m_property; }
    KVAppRECommonInfoView* GetCommonForm() const { return m_common; }
    QTabWidget* GetTabs() const { return m_tabs; }
    // The information view of the document's tab view, or null.
    static KVAppPresentationInfoView* Of(const KVAppThemeDoc& document);

    // The document's presentation and theme into the forms, and the forms' texts from the
    // presentation's records.
    void LoadFields();
    // Applies the forms as the document leaves the listing workspace: the property form, else
    // the common form; when either changed something the tour takes the listing data (and the
    // fetched photos) and the forms' flags are cleared. True when something changed.
    bool ApplyForms();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KVAppThemeDoc& m_theme;
    QTabWidget* m_tabs = nullptr;
    QPointer<KVAppREPropertyInfoView> m_property;
    QPointer<KVAppRECommonInfoView> m_common;
};
