// The add-font dialog: the face rules, the sample and the check against the theme's fonts.
#include "app/ribbon/KVAppDialogAddFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/KVAppFontDisplayWindow.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "swf/tags/KVRenderFontDef.h"

namespace {
QString Text(const KVString& text)
{
    return QString::fromStdString(text.ToUtf8());
}
} // namespace

KVAppDialogAddFont::Choice KVAppDialogAddFont::ChooseFace(const KVFontFamily& family, bool boldTicked, bool italicTicked)
{
    const bool regular = family.GetFace(KVFontFamily::kRegular) != nullptr;
    const bool bold = family.GetFace(KVFontFamily::kBold) != nullptr;
    const bool italic = family.GetFace(KVFontFamily::kItalic) != nullptr;
    const bool boldItalic = family.GetFace(KVFontFamily::kBoldItalic) != nullptr;
    Choice choice{-1, boldTicked, italicTicked, bold, italic};
    // A ticked box of a style the family lacks counts as not ticked; its tick stays.
    const bool b = boldTicked && bold;
    const bool i = italicTicked && italic;
    if (regular)
        choice.slot = KVFontFamily::kRegular;
    if (b && !i)
        choice.slot = KVFontFamily::kBold;
    else if (i && !b)
        choice.slot = KVFontFamily::kItalic;
    else if (b && i && boldItalic)
        choice.slot = KVFontFamily::kBoldItalic;
    if (!regular && choice.slot < 0) {
        // No regular face: the one style there is, ticked and fixed.
        if (bold && !italic && !boldItalic) {
            choice.slot = KVFontFamily::kBold;
            choice.boldTicked = true;
            choice.boldEnabled = false;
        } else if (italic && !boldItalic) {
            choice.slot = KVFontFamily::kItalic;
            choice.italicTicked = true;
            choice.italicEnabled = false;
        } else if (boldItalic) {
            choice.slot = KVFontFamily::kBoldItalic;
            choice.boldTicked = choice.italicTicked = true;
            choice.boldEnabled = choice.italicEnabled = false;
        }
    }
    return choice;
}

KVAppDialogAddFont::KVAppDialogAddFont(const KVFontFamilyList& families, const KVFontFamilyList* existing, QWidget* parent)
    : QDialog(parent), m_families(families), m_existing(existing)
{
    setWindowTitle(QStringLiteral("Add Font"));
    auto* layout = new QVBoxLayout(this);
    m_family = new QComboBox(this);
    for (KVPOSITION pos = families.GetHeadPosition(); pos;) {
        KVPOSITION here = pos;
        families.GetNext(pos);
        const KVNamedObject* family = KVNamedObjectList::NamedAt(families, here);
        if (family && family->GetName().GetLength() > 0)
            m_family->addItem(Text(family->GetName()));
    }
    m_family->setCurrentIndex(m_family->count() > 0 ? 0 : -1);
    layout->addWidget(m_family);
    m_bold = new QCheckBox(QStringLiteral("Bold"), this);
    m_italic = new QCheckBox(QStringLiteral("Italic"), this);
    layout->addWidget(m_bold);
    layout->addWidget(m_italic);
    // The sample sheet, 4:3.
    m_sample = new KVAppFontDisplayWindow(this);
    m_sample->setFixedSize(320, 240);
    m_sample->SetViewSize(m_sample->size());
    layout->addWidget(m_sample);
    m_warning = new QLabel(QStringLiteral("This font is already part of the theme."), this);
    m_warning->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_warning->hide();
    layout->addWidget(m_warning);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_family, &QComboBox::currentIndexChanged, this, [this] { UpdateSelection(); });
    connect(m_bold, &QCheckBox::clicked, this, [this] { UpdateSelection(); });
    connect(m_italic, &QCheckBox::clicked, this, [this] { UpdateSelection(); });
    UpdateSelection();
}

KVAppDialogAddFont::~KVAppDialogAddFont() = default;

const KVFontFamily* KVAppDialogAddFont::SelectedFamily() const
{
    if (m_family->currentIndex() < 0)
        return nullptr;
    const KVPOSITION pos = m_families.FindByName(KVString::FromUtf8(m_family->currentText().toStdString()));
    return pos ? dynamic_cast<const KVFontFamily*>(KVNamedObjectList::NamedAt(m_families, pos)) : nullptr;
}

bool KVAppDialogAddFont::IsPresent(const KVFont& face) const
{
    if (!m_existing)
        return false;
    const KVPOSITION pos = m_existing->FindByName(KVString::FromUtf8(m_family->currentText().toStdString()));
    const auto* family = pos ? dynamic_cast<const KVFontFamily*>(KVNamedObjectList::NamedAt(*m_existing, pos)) : nullptr;
    if (!family)
        return false;
    for (KVFontFamily::Slot slot : {KVFontFamily::kRegular, KVFontFamily::kBold, KVFontFamily::kItalic, KVFontFamily::kBoldItalic})
        if (const KVFont* other = family->GetFace(slot); other && other->GetFaceFullName() == face.GetFaceFullName())
            return true;
    return false;
}

void KVAppDialogAddFont::UpdateSelection()
{
    const KVFontFamily* family = SelectedFamily();
    m_chosen = nullptr;
    if (!family) {
        m_bold->setEnabled(false);
        m_italic->setEnabled(false);
        m_ok->setEnabled(true);
        m_warning->hide();
        return;
    }
    const Choice choice = ChooseFace(*family, m_bold->isChecked(), m_italic->isChecked());
    m_bold->setChecked(choice.boldTicked);
    m_italic->setChecked(choice.italicTicked);
    m_bold->setEnabled(choice.boldEnabled);
    m_italic->setEnabled(choice.italicEnabled);
    m_chosen = choice.slot >= 0 ? family->GetFace(static_cast<KVFontFamily::Slot>(choice.slot)) : nullptr;
    m_sample->SetFont(m_chosen);
    const bool present = m_chosen && IsPresent(*m_chosen);
    m_ok->setEnabled(!present);
    m_warning->setVisible(present);
}

void KVAppDialogAddFont::accept()
{
    UpdateSelection();
    m_chosenFont = KVRef<KVRenderFontDef>(m_sample->GetSampleFont());
    QDialog::accept();
}
