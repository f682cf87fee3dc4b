// The plain message box on QMessageBox.
#include "platform/ui/StandardMessageBox.h"

#include <QMessageBox>
#include <QPushButton>

#include <vector>

#include "platform/ui/ModalRunner.h"

namespace kvp {

int ShowMessageBox(QWidget* parent, const std::string& text, const std::string& caption, MessageButtons buttons,
                   MessageIcon icon)
{
    QMessageBox box(parent);
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(QString::fromStdString(caption));
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int id;
    };
    std::vector<Choice> choices;
    switch (buttons) {
    case MessageButtons::Ok: choices = {{QMessageBox::Ok, kIdOk}}; break;
    case MessageButtons::OkCancel: choices = {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}}; break;
    case MessageButtons::YesNo: choices = {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}}; break;
    case MessageButtons::YesNoCancel:
        choices = {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}, {QMessageBox::Cancel, kIdCancel}};
        break;
    }
    int escapeId = choices.front().id;
    for (const Choice& choice : choices) {
        box.addButton(choice.button);
        if (choice.id == kIdCancel)
            escapeId = kIdCancel;
    }
    box.setDefaultButton(choices.front().button);
    const int result = RunModal(box);
    for (const Choice& choice : choices)
        if (box.clickedButton() && box.clickedButton() == box.button(choice.button))
            return choice.id;
    // An answerer may give the id itself.
    for (const Choice& choice : choices)
        if (result == choice.id)
            return result;
    return escapeId;
}

} // namespace kvp
