// The "Edit Variation" dialog: the name of a variation.
#pragma once

#include <QDialog>

class QLineEdit;

class KVAppDialogEditVariation : public QDialog {
public:
    static constexpr int kNameId = 1114;

    KVAppDialogEditVariation(const QString& name, QWidget* parent = nullptr);

    // The name as the edit holds it (the caller reads it after OK).
    QString GetName() const;
    QLineEdit& GetNameEdit() { return *m_name; }

private:
    QLineEdit* m_name;
};
