// A one-line edit that tells its owner when Return is pressed and then selects its whole text.
#pragma once

#include <QLineEdit>
#include <functional>

class KVSimpleEdit : public QLineEdit {
public:
    explicit KVSimpleEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    void SetReturnHandler(std::function<void()> handler) { m_onReturn = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onReturn;
};
