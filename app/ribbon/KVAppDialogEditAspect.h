// The "Edit Aspect Ratio" dialog: a name and a size in pixels, with spin controls from 0 to
// 4096; a typed size is taken as it stands, beyond the spins' range too.
#pragma once

#include <QDialog>
#include <QString>

class KVIntegerKeyStrokeEdit;
class KVSimpleEdit;
class KVSpinButtonControl;

class KVAppDialogEditAspect : public QDialog {
public:
    static constexpr int kSpinMaximum = 4096;

    // The working aspect the caller fills before and reads after the dialog.
    struct Aspect {
        QString name;
        int width = 0;
        int height = 0;
    };

    explicit KVAppDialogEditAspect(const Aspect& aspect, QWidget* parent = nullptr);

    const Aspect& GetAspect() const { return m_aspect; }

    KVSimpleEdit& GetNameEdit() { return *m_name; }
    KVIntegerKeyStrokeEdit& GetWidthEdit() { return *m_width; }
    KVIntegerKeyStrokeEdit& GetHeightEdit() { return *m_height; }
    KVSpinButtonControl& GetWidthSpin() { return *m_widthSpin; }
    KVSpinButtonControl& GetHeightSpin() { return *m_heightSpin; }

    void accept() override;

private:
    // The edit's value (at most 256 characters read) becomes the spin's position.
    static void ApplyToSpin(KVIntegerKeyStrokeEdit& edit, KVSpinButtonControl& spin);

    Aspect m_aspect;
    KVSimpleEdit* m_name;
    KVIntegerKeyStrokeEdit* m_width;
    KVIntegerKeyStrokeEdit* m_height;
    KVSpinButtonControl* m_widthSpin;
    KVSpinButtonControl* m_heightSpin;
};
