// The digits-only edit: key filtering and the Return notification.
#include "app/ribbon/KVIntegerKeyStrokeEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/ribbon/KVEditKeys.h"

KVIntegerKeyStrokeEdit::KVIntegerKeyStrokeEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(kMaxLength);
}

bool KVIntegerKeyStrokeEdit::Accepts(QChar typed)
{
    return typed == u'\b' || (typed >= u'0' && typed <= u'9');
}

void KVIntegerKeyStrokeEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_onReturn)
            m_onReturn();
        return;
    case Qt::Key_Tab:
        return;
    default:
        break;
    }
    if (MovesOrErasesInEdit(event->key())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    if (text.isEmpty() || event->modifiers() & Qt::ControlModifier) {
        QLineEdit::keyPressEvent(event);  // shortcuts such as copy and paste
        return;
    }
    for (QChar typed : text)
        if (!Accepts(typed)) {
            QApplication::beep();
            return;
        }
    QLineEdit::keyPressEvent(event);
}
