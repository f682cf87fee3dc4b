// The tour document and its listing forms: the forms load the tour's listing records after the
// tour is read or its theme bound, and are applied when the listing workspace is left.
#include "document/ui/KVAppPresentationInfoView.h"
#include "document/ui/KVAppThemeDoc.h"

void KVAppThemeDoc::LoadListingFields()
{
    if (KVAppPresentationInfoView* view = KVAppPresentationInfoView::Of(*this))
        view->LoadFields();
}

bool KVAppThemeDoc::ApplyListingForms()
{
    KVAppPresentationInfoView* view = KVAppPresentationInfoView::Of(*this);
    return view && view->ApplyForms();
}
