// The variation name dialog.
#include "app/ribbon/KVAppDialogEditVariation.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "app/ribbon/KVSimpleEdit.h"

KVAppDialogEditVariation::KVAppDialogEditVariation(const QString& name, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Edit Variation"));
    auto* layout = new QFormLayout(this);
    m_name = new QLineEdit(name, this);
    m_name->setObjectName(QStringLiteral("VariationName"));
    layout->addRow(QStringLiteral("Variation Name"), m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

QString KVAppDialogEditVariation::GetName() const
{
    return m_name->text();
}
