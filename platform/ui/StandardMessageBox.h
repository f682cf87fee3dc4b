// The plain message box of the window layer, answering with the usual button ids.
#pragma once

#include <string>

class QWidget;

namespace kvp {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Error, Question, Warning, Information };

// Button ids of the answers.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Runs modally (tests answer it through ModalAnswerer) and returns the id of the pressed button;
// closing the box gives Cancel where there is one, else the first button.
int ShowMessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                   MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None);

} // namespace kvp
