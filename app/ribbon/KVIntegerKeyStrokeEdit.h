// An edit that takes only digits, at most eight; Return tells its owner.
#pragma once

#include <QLineEdit>
#include <functional>

class KVIntegerKeyStrokeEdit : public QLineEdit {
public:
    static constexpr int kMaxLength = 8;

    explicit KVIntegerKeyStrokeEdit(QWidget* parent = nullptr);

    // Called when Return is pressed in the edit.
    void SetReturnHandler(std::function<void()> handler) { m_onReturn = std::move(handler); }
    // Whether a typed character is taken (Backspace and digits); others beep and are dropped.
    static bool Accepts(QChar typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onReturn;
};
