// A ribbon label: one line of text, no command; lays its panel out in rows.
#pragma once

#include "app/ribbon/KVAppRibbonElement.h"

class KVAppRibbonLabel : public KVAppRibbonElement {
public:
    explicit KVAppRibbonLabel(const QString& text) : KVAppRibbonElement(Kind::Label, 0, text) {}
    bool AlignsByColumn() const override { return false; }
    void OnClick(const QPoint&) override {}
};
