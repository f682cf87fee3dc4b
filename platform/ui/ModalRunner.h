// Modal dialogs that tests can answer: while an answerer is installed, a dialog is shown, handed
// to it and its answer returned, without entering a nested event loop.
#pragma once

#include <functional>
#include <vector>

class QDialog;

namespace kvp {

// Runs the dialog modally and returns its result code.
int RunModal(QDialog& dialog);

// Installed for its lifetime (innermost wins); the function may look at the dialog, click its
// buttons, and returns the result code RunModal gives.
class ModalAnswerer {
public:
    using Function = std::function<int(QDialog& dialog)>;

    explicit ModalAnswerer(Function answer);
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;
    ~ModalAnswerer();

    // How many dialogs it answered.
    int GetCount() const { return m_count; }

private:
    friend int RunModal(QDialog& dialog);
    Function m_answer;
    int m_count = 0;
    ModalAnswerer* m_previous;
};

} // namespace kvp
