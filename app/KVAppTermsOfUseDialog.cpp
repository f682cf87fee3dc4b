// The terms-of-use dialog and the small RTF reader for its text.
#include "app/KVAppTermsOfUseDialog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cctype>
#include <vector>

#include "app/KVAppCommandIds.h"
#include "core/util/KVModule.h"
#include "platform/ui/ModalRunner.h"

namespace {

void AppendCodePoint(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

std::string RtfToPlainText(std::string_view rtf)
{
    std::string out;
    std::vector<bool> skipping{false};  // per group: inside a destination that is not text
    size_t i = 0;
    int skipAfterUnicode = 0;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            skipping.push_back(skipping.back());
            ++i;
        } else if (c == '}') {
            if (skipping.size() > 1)
                skipping.pop_back();
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i >= rtf.size())
                break;
            const char next = rtf[i];
            if (next == '\\' || next == '{' || next == '}') {
                if (!skipping.back())
                    out.push_back(next);
                ++i;
            } else if (next == '*') {
                skipping.back() = true;
                ++i;
            } else if (next == '\'') {
                if (i + 2 < rtf.size() && !skipping.back()) {
                    const std::string hex(rtf.substr(i + 1, 2));
                    AppendCodePoint(out, static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16)));
                }
                i += 3;
            } else if (std::isalpha(static_cast<unsigned char>(next))) {
                size_t start = i;
                while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])))
                    ++i;
                const std::string word(rtf.substr(start, i - start));
                size_t numberStart = i;
                if (i < rtf.size() && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i]))))
                    ++i;
                while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i])))
                    ++i;
                const std::string number(rtf.substr(numberStart, i - numberStart));
                if (i < rtf.size() && rtf[i] == ' ')
                    ++i;
                if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
                    word == "pict" || word == "header" || word == "footer")
                    skipping.back() = true;
                else if (!skipping.back() && (word == "par" || word == "line"))
                    out.push_back('\n');
                else if (!skipping.back() && word == "tab")
                    out.push_back('\t');
                else if (!skipping.back() && word == "u" && !number.empty()) {
                    long value = std::strtol(number.c_str(), nullptr, 10);
                    if (value < 0)
                        value += 65536;
                    AppendCodePoint(out, static_cast<uint32_t>(value));
                    skipAfterUnicode = 1;
                    continue;
                }
            } else {
                ++i;  // other control symbols
            }
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            if (skipAfterUnicode > 0)
                --skipAfterUnicode;
            else if (!skipping.back())
                out.push_back(c);
            ++i;
        }
    }
    return out;
}

KVAppTermsOfUseDialog::KVAppTermsOfUseDialog(QWidget* parent)
    : QDialog(parent),
      m_terms(new QTextEdit(this)),
      m_yes(new QPushButton(QStringLiteral("Yes"), this)),
      m_no(new QPushButton(QStringLiteral("No"), this))
{
    setWindowTitle(QStringLiteral("Terms of Use"));
    resize(585, 518);
    auto* title = new QLabel(QStringLiteral("Korvent Web Site and Social Media Terms of Use"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    auto* line = new QLabel(QStringLiteral("Please read the following terms of use carefully before continuing."), this);
    auto* question = new QLabel(QStringLiteral("Do you accept the terms of use?"), this);
    m_terms->setReadOnly(true);
    m_terms->setLineWrapMode(QTextEdit::WidgetWidth);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(question);
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(line);
    layout->addWidget(m_terms, 1);
    layout->addLayout(buttons);

    m_yes->setDefault(true);
    QObject::connect(m_yes, &QPushButton::clicked, this, [this] { done(6); });
    QObject::connect(m_no, &QPushButton::clicked, this, [this] { done(7); });

    // Without the terms' text the box says why and what to do; the question is asked all the same.
    const auto bytes = LoadResourceData(GetInstanceHandle(), KVAppIds::kMovieType, KVAppIds::kTermsOfUse);
    const std::string terms =
        bytes.empty() ? std::string()
                      : RtfToPlainText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    m_terms->setPlainText(terms.find_first_not_of(" \t\r\n") != std::string::npos ? QString::fromStdString(terms)
                                                                                  : MissingTermsText());
    m_yes->setFocus();
}

QString KVAppTermsOfUseDialog::MissingTermsText()
{
    return QStringLiteral(
        "The terms of use cannot be shown: this copy of Ostrand Walk does not carry their text, and it is "
        "not fetched from the network.\n\n"
        "Read the terms on the Korvent web site before you accept them (Resources > Support, or ask Korvent's "
        "support for a copy). Choose No until you have read them.");
}

QString KVAppTermsOfUseDialog::GetTermsText() const
{
    return m_terms->toPlainText();
}

int KVAppTermsOfUseDialog::DoModal()
{
    return kvp::RunModal(*this);
}
