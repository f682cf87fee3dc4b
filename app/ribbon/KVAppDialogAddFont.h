// The add-font dialog: an installed family and its bold and italic boxes choose a face; a face
// the theme already holds disables OK and shows the warning.
#pragma once

#include <QDialog>

#include "core/undo/KVRef.h"

class KVAppFontDisplayWindow;
class KVFont;
class KVFontFamily;
class KVFontFamilyList;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class KVRenderFontDef;

class KVAppDialogAddFont : public QDialog {
public:
    // The face the boxes choose in a family, and how the boxes are left.
    struct Choice {
        int slot = -1;  // a KVFontFamily slot, -1 none
        bool boldTicked = false;
        bool italicTicked = false;
        bool boldEnabled = false;
        bool italicEnabled = false;
    };
    static Choice ChooseFace(const KVFontFamily& family, bool boldTicked, bool italicTicked);

    // `families` is the list offered (the installed ones); `existing` the theme's, may be null.
    KVAppDialogAddFont(const KVFontFamilyList& families, const KVFontFamilyList* existing, QWidget* parent = nullptr);

    // Runs after a change of family or style.
    void UpdateSelection();
    const KVFont* GetChosenFace() const { return m_chosen; }
    // After OK: the SWF font built for the chosen face (the dialog holds one reference).
    KVRenderFontDef* GetChosenFont() const { return m_chosenFont.get(); }

    QComboBox& GetFamilyBox() { return *m_family; }
    QCheckBox& GetBoldBox() { return *m_bold; }
    QCheckBox& GetItalicBox() { return *m_italic; }
    QLabel& GetWarning() { return *m_warning; }
    KVAppFontDisplayWindow& GetSample() { return *m_sample; }
    QPushButton& GetOkButton() { return *m_ok; }
    ~KVAppDialogAddFont() override;

    void accept() override;

private:
    const KVFontFamily* SelectedFamily() const;
    bool IsPresent(const KVFont& face) const;

    const KVFontFamilyList& m_families;
    const KVFontFamilyList* m_existing;
    const KVFont* m_chosen = nullptr;
    QComboBox* m_family;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QLabel* m_warning;
    KVAppFontDisplayWindow* m_sample;
    KVRef<KVRenderFontDef> m_chosenFont;
    QPushButton* m_ok;
};
