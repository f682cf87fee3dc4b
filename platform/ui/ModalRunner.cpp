// Modal runs through QDialog::exec, or through the installed answerer.
#include "platform/ui/ModalRunner.h"

#include <QCoreApplication>
#include <QDialog>

namespace kvp {
namespace {
// Answerers are installed and used on the UI thread only.
ModalAnswerer* g_answerer = nullptr;
} // namespace

ModalAnswerer::ModalAnswerer(Function answer) : m_answer(std::move(answer)), m_previous(g_answerer)
{
    g_answerer = this;
}

ModalAnswerer::~ModalAnswerer()
{
    g_answerer = m_previous;
}

int RunModal(QDialog& dialog)
{
    if (ModalAnswerer* answerer = g_answerer) {
        dialog.setModal(true);
        dialog.show();
        QCoreApplication::processEvents();
        ++answerer->m_count;
        int result = answerer->m_answer ? answerer->m_answer(dialog) : QDialog::Rejected;
        // A button the answerer clicked has already finished the dialog with its own code.
        if (dialog.isVisible())
            dialog.done(result);
        else
            result = dialog.result() != 0 ? dialog.result() : result;
        return result;
    }
    return dialog.exec();
}

} // namespace kvp
