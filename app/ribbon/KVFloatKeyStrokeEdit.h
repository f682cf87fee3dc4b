// An edit that takes only text that can still become a number; shows numbers with two decimals.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

class KVFloatKeyStrokeEdit : public QLineEdit {
public:
    static constexpr int kMaxRead = 128;
    static constexpr int kMaxText = 120;

    explicit KVFloatKeyStrokeEdit(QWidget* parent = nullptr);

    // The text read as a number (at most 128 characters; what does not convert reads as 0).
    double GetValue() const;
    // Shows the number with two decimals; true.
    bool SetValue(double value);
    void SetReturnHandler(std::function<void()> handler) { m_onReturn = std::move(handler); }

    // Whether the text is the start of a number: sign, digits, point and digits, and an exponent
    // mark (e, E, d or D) after at least one digit with its own sign and digits.
    static bool IsNumberPrefix(std::u16string_view text);
    // The two-decimal form SetValue shows: 0.05, 12.50, -3.00.
    static std::string FormatValue(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onReturn;
};
