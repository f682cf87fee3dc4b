// The fields of the two listing forms: control ids, labels, settings keys and property records.
#pragma once

#include <array>
#include <string_view>

namespace KVAppREFields {

// How a field's edit control behaves.
enum class EditKind {
    SingleLine,     // scrolls horizontally
    MultiLine,      // Enter starts a new line, no scroll bar
    MultiLineScroll,  // Enter starts a new line, vertical scroll bar
    MultiLineNoReturn,  // vertical scroll bar; Enter does not start a line (Ctrl+Enter does)
    Password,       // single line, characters hidden
};

// Dialog-unit rectangle of a control on its form template.
struct DialogRect {
    int x, y, width, height;
};

struct CommonField {
    int control;
    std::string_view label;
    std::string_view settingsKey;  // "CommonData"
    int record;                    // position of the presentation's property record
    EditKind kind;
    DialogRect rect;
};

// In the order the form saves them; labels sit above their fields.
inline constexpr std::array<CommonField, 11> kCommonFields{{
    {1126, "Name:", "ContactName", 14, EditKind::SingleLine, {11, 25, 175, 12}},
    {1124, "Address:", "ContactAddress", 15, EditKind::MultiLine, {11, 50, 175, 40}},
    {1118, "Phone:", "ContactPhone", 16, EditKind::SingleLine, {11, 103, 175, 12}},
    {1117, "Mobile:", "ContactMobile", 17, EditKind::SingleLine, {11, 128, 175, 12}},
    {1120, "Fax:", "ContactFax", 18, EditKind::SingleLine, {11, 153, 175, 12}},
    {1122, "Email:", "ContactEmail", 19, EditKind::SingleLine, {11, 178, 175, 12}},
    {1128, "Web Site:", "ContactWebSite", 20, EditKind::SingleLine, {11, 203, 175, 12}},
    {1129, "Company:", "AboutCompany", 21, EditKind::MultiLineScroll, {207, 25, 280, 89}},
    {1130, "People:", "AboutPeople", 22, EditKind::MultiLineScroll, {207, 127, 280, 89}},
    {1133, "Services:", "Services", 23, EditKind::MultiLineScroll, {207, 230, 280, 89}},
    {1132, "Copyright:", "Copyright", 24, EditKind::SingleLine, {11, 228, 175, 12}},
}};

struct LoginField {
    int control;
    std::string_view label;
    std::string_view settingsKey;  // "CommonData", stored encrypted
    EditKind kind;
    DialogRect rect;
};

// In the order the form writes them.
inline constexpr std::array<LoginField, 4> kLoginFields{{
    {1076, "IDX Server:", "IDXServer", EditKind::SingleLine, {91, 275, 255, 12}},
    {1078, "IDX User Name:", "IDXUserName", EditKind::SingleLine, {91, 291, 95, 12}},
    {1080, "IDX Password:", "IDXPassword", EditKind::Password, {251, 291, 95, 12}},
    {1092, "IDX Agent ID:", "IDXAgentID", EditKind::SingleLine, {91, 307, 95, 12}},
}};
inline constexpr int kLoginServer = 0;
inline constexpr int kLoginUser = 1;
inline constexpr int kLoginPassword = 2;
inline constexpr int kLoginAgent = 3;

struct ListingField {
    int control;
    std::string_view label;
    int record;
    EditKind kind;
    DialogRect rect;
    bool counted;  // shows the character count while it has the focus
};

// In the order the form loads and applies them; the listing id comes first.
inline constexpr std::array<ListingField, 13> kListingFields{{
    {1071, "IDX Listing ID:", 2, EditKind::SingleLine, {251, 307, 95, 12}, false},
    {1068, "Property Title:", 0, EditKind::SingleLine, {91, 15, 255, 12}, true},
    {1069, "Description:", 6, EditKind::MultiLineNoReturn, {91, 31, 254, 94}, true},
    {1070, "Address:", 1, EditKind::SingleLine, {91, 129, 255, 12}, true},
    {1072, "Type:", 13, EditKind::SingleLine, {91, 193, 255, 12}, true},
    {1088, "School District:", 10, EditKind::SingleLine, {91, 209, 255, 12}, true},
    {1090, "Subdivision/Area:", 11, EditKind::SingleLine, {91, 225, 255, 12}, true},
    {1073, "Year Built:", 3, EditKind::SingleLine, {91, 145, 85, 12}, true},
    {1074, "Living Area (Sq. Ft.):", 4, EditKind::SingleLine, {91, 161, 85, 12}, true},
    {1075, "Price:", 5, EditKind::SingleLine, {91, 177, 85, 12}, true},
    {1082, "Bedrooms:", 7, EditKind::SingleLine, {261, 145, 85, 12}, true},
    {1084, "Bathrooms:", 8, EditKind::SingleLine, {261, 161, 85, 12}, true},
    {1086, "Garage Spaces:", 9, EditKind::SingleLine, {261, 177, 85, 12}, true},
}};
inline constexpr int kListingId = 0;
inline constexpr int kTitle = 1;
inline constexpr int kDescription = 2;
inline constexpr int kAddress = 3;
inline constexpr int kType = 4;
inline constexpr int kSchool = 5;
inline constexpr int kArea = 6;
inline constexpr int kYearBuilt = 7;
inline constexpr int kLivingArea = 8;
inline constexpr int kPrice = 9;
inline constexpr int kBedrooms = 10;
inline constexpr int kBathrooms = 11;
inline constexpr int kGarage = 12;

// Controls shared by both forms.
inline constexpr int kCountLine = 1138;
inline constexpr int kStatusLine = 1139;
inline constexpr int kPhotoPlaceholder = 1112;
inline constexpr int kRetrieveListing = 1030;
inline constexpr int kRetrievePhotos = 1031;

// The text of a listing field that has no value.
inline constexpr std::u16string_view kNotAvailable = u"<Not Available>";

// Edit commands the forms route to the focused field.
inline constexpr unsigned kEditCopy = 57634;
inline constexpr unsigned kEditCut = 57635;
inline constexpr unsigned kEditPaste = 57637;
inline constexpr unsigned kEditSelectAll = 57642;
inline constexpr unsigned kEditUndo = 57643;

} // namespace KVAppREFields
