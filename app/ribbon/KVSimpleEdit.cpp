// The simple edit's Return handling.
#include "app/ribbon/KVSimpleEdit.h"

#include <QKeyEvent>

void KVSimpleEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_onReturn)
            m_onReturn();
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
