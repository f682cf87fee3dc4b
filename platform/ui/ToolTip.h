// Tooltips with a bold title and a description below it.
#pragma once

#include <string>

class QWidget;
class QString;

namespace kvp {

// The tooltip text: the title alone, the description alone, or both (the title in bold).
QString ToolTipText(const std::string& title, const std::string& description);
void SetToolTip(QWidget& widget, const std::string& title, const std::string& description);

} // namespace kvp
