// The number edit: prefix check of every typed character and the two-decimal form.
#include "app/ribbon/KVFloatKeyStrokeEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ribbon/KVEditKeys.h"

KVFloatKeyStrokeEdit::KVFloatKeyStrokeEdit(QWidget* parent) : QLineEdit(parent) {}

bool KVFloatKeyStrokeEdit::IsNumberPrefix(std::u16string_view text)
{
    size_t i = 0;
    auto digits = [&] {
        size_t count = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
            ++count;
        }
        return count;
    };
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        if (mantissa == 0)
            return false;
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        digits();
    }
    return i == text.size();
}

std::string KVFloatKeyStrokeEdit::FormatValue(double value)
{
    if (!std::isfinite(value))
        return "0";
    // The digit string and point position of a fixed conversion with two decimals.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(value));
    std::string all(buffer);
    const size_t point = all.find('.');
    std::string digits = all.substr(0, point) + all.substr(point + 1);
    int position = static_cast<int>(point);
    const size_t first = digits.find_first_not_of('0');
    const size_t leading = first == std::string::npos ? digits.size() : first;
    digits.erase(0, leading);
    position -= static_cast<int>(leading);

    std::string text = value < 0 ? "-" : "";
    if (position <= 0) {
        text += "0.";
        text.append(static_cast<size_t>(std::min(-position, 2)), '0');
        text += digits;
    } else {
        text += digits.substr(0, static_cast<size_t>(position));
        text += '.';
        if (digits.size() > static_cast<size_t>(position))
            text += digits.substr(static_cast<size_t>(position), 2);
    }
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

double KVFloatKeyStrokeEdit::GetValue() const
{
    const std::string text = this->text().left(kMaxRead).toStdString();
    return std::strtod(text.c_str(), nullptr);
}

bool KVFloatKeyStrokeEdit::SetValue(double value)
{
    setText(QString::fromStdString(FormatValue(value)));
    return true;
}

void KVFloatKeyStrokeEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return;
    default:
        break;
    }
    if (MovesOrErasesInEdit(event->key())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || event->modifiers() & Qt::ControlModifier) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The text as it would be with the selection replaced by what was typed.
    QString result = text().left(kMaxText);
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    result.replace(std::min(start, static_cast<int>(result.size())), length, typed);
    if (!IsNumberPrefix(result.toStdU16String())) {
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void KVFloatKeyStrokeEdit::keyReleaseEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_onReturn)
        m_onReturn();
    QLineEdit::keyReleaseEvent(event);
}
