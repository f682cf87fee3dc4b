// The message box: controls placed as its dialog templates place them, grown to fit the text.
#include "app/KVAppMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "core/util/KVModule.h"
#include "platform/ui/ModalRunner.h"

namespace {

// Dialog units to pixels for the dialog font (8 points: 4 by 8 units per average character).
int DluX(int units)
{
    return units * 3 / 2;
}
int DluY(int units)
{
    return units * 13 / 8;
}

struct ButtonEntry {
    int id;
    const char* text;
    int x;
};

std::vector<ButtonEntry> ButtonsOf(uint32_t templateId)
{
    switch (templateId) {
    case KVAppMessageBox::kOkCancel: return {{1, "OK", 80}, {2, "Cancel", 160}};
    case KVAppMessageBox::kAbortRetryIgnore: return {{3, "Abort", 55}, {4, "Retry", 120}, {5, "Ignore", 185}};
    case KVAppMessageBox::kYesNoCancel: return {{6, "Yes", 55}, {7, "No", 120}, {2, "Cancel", 185}};
    case KVAppMessageBox::kCancelTryContinue: return {{2, "Cancel", 55}, {2010, "Try", 120}, {11, "Continue", 185}};
    case KVAppMessageBox::kYesNo: return {{6, "Yes", 78}, {7, "No", 158}};
    case KVAppMessageBox::kRetryCancel: return {{4, "Retry", 80}, {2, "Cancel", 160}};
    default: return {{1, "OK", 120}};
    }
}

} // namespace

QPixmap KVAppMessageBox::OwnIcon(uint32_t resourceId, const QSize& size)
{
    // A picture the program does not carry leaves the icon place empty, as no icon was found.
    const auto bytes = LoadResourceData(FindResourceHandle(resourceId, u"PNG"), u"PNG", resourceId);
    QImage picture;
    if (bytes.empty() || !picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"))
        return QPixmap();
    return QPixmap::fromImage(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

KVAppMessageBox::KVAppMessageBox(uint32_t templateId, QWidget* parent, const std::string& text,
                                 const std::string& caption, uint32_t iconWord, bool offerCheckBox)
    : QDialog(parent),
      m_textValue(text + "\r\n\r\n"),
      m_iconWord(iconWord),
      m_offerCheckBox(offerCheckBox),
      m_icon(new QLabel(this)),
      m_text(new QPlainTextEdit(this)),
      m_check(new QCheckBox(QStringLiteral("Don't show this message again."), this))
{
    setWindowTitle(QString::fromStdString(caption));
    const int width = templateId == kOkCancel ? 301 : 300;
    const int height = templateId == kYesNoCancel ? 131 : 130;
    setFixedSize(DluX(width), DluY(height));
    m_icon->setGeometry(DluX(10), DluY(10), DluX(20), DluY(20));
    m_text->setGeometry(DluX(40), DluY(10), DluX(250), DluY(70));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_check->setGeometry(DluX(templateId == kYesNo ? 89 : 91), DluY(90), DluX(140), DluY(10));
    QObject::connect(m_check, &QCheckBox::toggled, this, [this](bool on) { m_checked = on; });
    bool first = true;
    for (const ButtonEntry& entry : ButtonsOf(templateId)) {
        auto* button = new QPushButton(QString::fromUtf8(entry.text), this);
        button->setGeometry(DluX(entry.x), DluY(108), DluX(60), DluY(14));
        if (first)
            button->setDefault(true);
        first = false;
        QObject::connect(button, &QPushButton::clicked, this, [this, id = entry.id] { done(id); });
        m_buttons[entry.id] = button;
    }
    // The window background and text in the system window colours.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    setAutoFillBackground(true);
    Initialise();
}

QPushButton* KVAppMessageBox::GetButton(int id) const
{
    auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

void KVAppMessageBox::Initialise()
{
    QString text = QString::fromStdString(m_textValue);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(text);

    if (m_iconWord == kIconNone) {
        // No icon: the text's left margin becomes its right margin.
        m_icon->hide();
        const QRect textRect = m_text->geometry();
        const int rightMargin = width() - (textRect.x() + textRect.width());
        m_text->setGeometry(rightMargin, textRect.y(), textRect.x() + textRect.width() - rightMargin, textRect.height());
    } else {
        QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
        switch (m_iconWord) {
        case kIconHand: pixmap = QStyle::SP_MessageBoxCritical; m_sound = 0x10; break;
        case kIconQuestion: pixmap = QStyle::SP_MessageBoxQuestion; m_sound = 0x20; break;
        case kIconExclamation: pixmap = QStyle::SP_MessageBoxWarning; m_sound = 0x30; break;
        default: m_sound = 0x40; break;  // asterisk, and the application's own icons
        }
        if (m_iconWord == kIconHand || m_iconWord == kIconQuestion || m_iconWord == kIconExclamation ||
            m_iconWord == kIconAsterisk)
            m_icon->setPixmap(style()->standardIcon(pixmap).pixmap(m_icon->size()));
        else
            m_icon->setPixmap(OwnIcon(m_iconWord & 0xFFFF, m_icon->size()));
        QApplication::beep();
    }

    // The text control takes the height of its text; the dialog grows or shrinks with it.
    const int margin = static_cast<int>(m_text->document()->documentMargin());
    const int wrapWidth = std::max(m_text->width() - 2 * margin - 4, 1);
    const QRect needed = m_text->fontMetrics().boundingRect(QRect(0, 0, wrapWidth, 100000),
                                                            Qt::TextWordWrap | Qt::AlignLeft, text);
    const int newHeight = std::max(needed.height() + 2 * margin, m_text->fontMetrics().lineSpacing());
    const int growth = newHeight - m_text->height();
    m_text->resize(m_text->width(), newHeight);
    setFixedSize(width(), height() + growth);
    m_check->move(m_check->x(), m_check->y() + growth);
    for (auto& [id, button] : m_buttons)
        button->move(button->x(), button->y() + growth);
    m_check->setVisible(m_offerCheckBox);
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->geometry();
        move(owner.center() - rect().center());
    }
}

int KVAppMessageBox::DoModal()
{
    return kvp::RunModal(*this);
}
