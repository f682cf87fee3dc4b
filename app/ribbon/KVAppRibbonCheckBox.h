// A ribbon check box: its mark follows the check state of its command.
#pragma once

#include "app/ribbon/KVAppRibbonElement.h"

class KVAppRibbonCheckBox : public KVAppRibbonElement {
public:
    KVAppRibbonCheckBox(uint32_t commandId, const QString& text);

    QSize GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const override;
    void Draw(QPainter& painter, const KVAppRibbonBar& bar) const override;

    static constexpr int kBoxSize = 13;
};
