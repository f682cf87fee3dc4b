// The real-estate field table.
#include "assets/theme/KVRealEstateFields.h"

#include <cstdint>

#include "presentation/model/KVPresentationProperty.h"

namespace {

struct RealEstateField {
    int32_t id;
    const char16_t* variable;
    const char16_t* label;
};

constexpr RealEstateField kRealEstateFields[kRealEstateFieldCount] = {
    {0, u"KVRETitle", u"Title"},
    {1, u"KVREAddress", u"Address"},
    {2, u"KVREMLSNumber", u"MLS Number"},
    {3, u"KVREYearBuilt", u"Year Built"},
    {4, u"KVRESqFt", u"Sq. Ft."},
    {5, u"KVREPrice", u"Price"},
    {6, u"KVREDescription", u"Description"},
    {7, u"KVREBedrooms", u"Bedrooms"},
    {8, u"KVREBathrooms", u"Bathrooms"},
    {-1, u"KVREGarage", u"Garage Spaces"},
    {-1, u"KVRESchool", u"School"},
    {-1, u"KVRELocalArea", u"Local Area"},
    {9, u"KVREFeatures", u"Features"},
    {-1, u"KVREType", u"Type"},
    {-1, u"KVREContactName", u"Contact Name"},
    {-1, u"KVREContactAddress", u"Address"},
    {-1, u"KVREContactPhone", u"Phone"},
    {-1, u"KVREContactCell", u"Mobile"},
    {-1, u"KVREContactFax", u"Fax"},
    {-1, u"KVREContactEmail", u"Email"},
    {-1, u"KVREContactWebsite", u"Web Site"},
    {-1, u"KVREAboutCompany", u"About Our Company"},
    {-1, u"KVREAboutPeople", u"About Our People"},
    {-1, u"KVREServices", u"Services"},
    {-1, u"KVRECopyright", u"Copyright"},
};

} // namespace

void FillRealEstateProperty(KVPresentationProperty& record, int index)
{
    if (index < 0 || index >= kRealEstateFieldCount)
        return;
    const RealEstateField& row = kRealEstateFields[index];
    record.m_id = row.id;
    record.m_key = row.variable;
    record.m_caption = row.label;
    record.m_value.Empty();
}
