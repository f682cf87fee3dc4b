// Modal runs through QDialog::exec, or through the installed answerer.
#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace kvp {
namespace {
// Answerers are installed and used on the UI thread only.
ModalAnswerer* g_answerer = nullptr;

// The window and the control that had the keyboard before a dialog get it back when the dialog
// closes: without a window manager that hands the focus back, keys would reach no window at all.
// With no window active when the dialog opens (an earlier dialog already took the keyboard away),
// the window the dialog belongs to gets it.
class FocusReturn {
public:
    explicit FocusReturn(const QDialog& dialog)
        : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget())
    {
        if (!m_window && dialog.parentWidget()) {
            m_window = dialog.parentWidget()->window();
            m_focus = m_window->focusWidget();
        }
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    ~FocusReturn()
    {
        // Left alone when the window went, or it or another window has the keyboard already.
        if (!m_window || !m_window->isVisible() || QApplication::activeWindow())
            return;
        if (m_focus && m_focus->window() == m_window && m_focus->isVisible() && m_focus->isEnabled())
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
        m_window->activateWindow();
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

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
    FocusReturn focusReturn(dialog);
    if (ModalAnswerer* answerer = g_answerer) {
        dialog.setModal(true);
        dialog.show();
        QApplication::processEvents();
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
