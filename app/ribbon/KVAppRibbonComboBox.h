// A ribbon combo box, with or without an edit box, and the font box filled from the font list
// the font-list thread prepared. Choosing an item sends the command. Its width is the width of
// its text; the drop-down button comes on top, and the list opens as wide as its widest item.
#pragma once

#include <QPointer>
#include <QStringList>

#include "app/ribbon/KVAppRibbonElement.h"

class QComboBox;
class KVAppRibbonFontComboBox;

class KVAppRibbonComboBox : public KVAppRibbonElement {
public:
    KVAppRibbonComboBox(uint32_t commandId, bool hasEdit, int width, const QString& label,
                        Kind kind = Kind::ComboBox);
    ~KVAppRibbonComboBox() override;

    // The font names of a prepared font list (the font box).
    void SetFonts(const KVAppRibbonFontComboBox& fonts);
    void AddItem(const QString& text);
    void RemoveAllItems();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    QString GetItem(int index) const { return m_items.value(index); }
    void SelectItem(int index);
    int GetCurSel() const { return m_selection; }
    QString GetEditText() const;
    QComboBox* GetComboWindow() const;
    // The height of the opened list in pixels (0: the toolkit's own).
    void SetDropDownHeight(int height);
    int GetDropDownHeight() const { return m_dropDownHeight; }

    QSize GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const override;
    void SetRect(const QRect& rect) override;
    void Draw(QPainter& painter, const KVAppRibbonBar& bar) const override;
    void OnClick(const QPoint&) override {}
    void CreateWindows(QWidget& bar) override;
    void OnStateChanged() override;

private:
    QRect ComboRect() const;
    // The drop-down button and the frame around the text.
    static int ButtonWidth();
    void ApplyDropDownHeight();

    bool m_hasEdit;
    int m_width;
    int m_dropDownHeight = 0;
    QStringList m_items;
    int m_selection = -1;
    bool m_setting = false;
    QPointer<QComboBox> m_combo;
};
