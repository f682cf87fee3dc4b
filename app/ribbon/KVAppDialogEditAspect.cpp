// The aspect dialog: edits paired with spins, and the values taken on OK.
#include "app/ribbon/KVAppDialogEditAspect.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>

#include "app/ribbon/KVIntegerKeyStrokeEdit.h"
#include "app/ribbon/KVSimpleEdit.h"
#include "app/ribbon/KVSpinButtonControl.h"

namespace {
class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject* owner, std::function<void()> lost) : QObject(owner), m_lost(std::move(lost)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_lost();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_lost;
};
} // namespace

KVAppDialogEditAspect::KVAppDialogEditAspect(const Aspect& aspect, QWidget* parent) : QDialog(parent), m_aspect(aspect)
{
    setWindowTitle(QStringLiteral("Edit Aspect Ratio"));
    auto* layout = new QFormLayout(this);
    m_name = new KVSimpleEdit(this);
    m_name->setText(aspect.name);
    layout->addRow(QStringLiteral("Aspect Name"), m_name);
    auto pair = [&](const QString& label, int value, KVIntegerKeyStrokeEdit*& edit, KVSpinButtonControl*& spin) {
        auto* row = new QHBoxLayout;
        edit = new KVIntegerKeyStrokeEdit(this);
        edit->setText(QString::number(value));
        spin = new KVSpinButtonControl(this);
        spin->SetRange(0, kSpinMaximum);
        spin->SetPos(value);
        row->addWidget(edit);
        row->addWidget(spin);
        layout->addRow(label, row);
        setTabOrder(edit, spin);
        KVIntegerKeyStrokeEdit* target = edit;
        KVSpinButtonControl* source = spin;
        // A spin step writes its position into the edit and selects it.
        spin->SetScroll([target](int position, bool) {
            target->setText(QString::number(position));
            target->setFocus();
            target->selectAll();
        });
        edit->SetReturnHandler([target, source] {
            ApplyToSpin(*target, *source);
            target->selectAll();
        });
        edit->installEventFilter(new FocusWatcher(edit, [target, source] { ApplyToSpin(*target, *source); }));
    };
    pair(QStringLiteral("Pixel Width"), aspect.width, m_width, m_widthSpin);
    pair(QStringLiteral("Pixel Height"), aspect.height, m_height, m_heightSpin);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

void KVAppDialogEditAspect::ApplyToSpin(KVIntegerKeyStrokeEdit& edit, KVSpinButtonControl& spin)
{
    spin.SetPos(static_cast<int16_t>(edit.text().left(256).toInt()));
}

void KVAppDialogEditAspect::accept()
{
    // Taken as typed: the spins' range does not limit what was typed, and 0 is accepted.
    m_aspect.name = m_name->text();
    m_aspect.width = m_width->text().left(256).toInt();
    m_aspect.height = m_height->text().left(256).toInt();
    QDialog::accept();
}
