// The listing forms' shared base.
#include "listing/ui/KVAppREFormView.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QApplication>
#include <optional>

#include "app/KVAppMenuResource.h"
#include "app/KVOstrandApp.h"

namespace {

using KVAppREFields::EditKind;

// Enter in a description without want-return leaves the text alone; Ctrl+Enter still breaks the line.
class NoReturnFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & Qt::ControlModifier))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

KVAppREFormView::KVAppREFormView(QWidget* parent) : kvp::View(nullptr, parent)
{
    // The client area in the button-face colour; static texts are drawn over it.
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    // The template's 8-point dialog font: controls are laid out in its units.
    QFont dialogFont = font();
    dialogFont.setPixelSize(11);
    setFont(dialogFont);
    resize(DialogToPixels({0, 0, 500, 344}).size());

    m_countLine = AddSunkenLine(KVAppREFields::kCountLine, {0, 0, 0, 0});
    QPalette grey = m_countLine->palette();
    grey.setColor(QPalette::WindowText, QColor(96, 96, 96));
    m_countLine->setPalette(grey);

    using namespace KVAppREFields;
    for (unsigned command : {kEditCut, kEditCopy, kEditPaste, kEditSelectAll, kEditUndo})
        OnCommand(command, [this](uint32_t id) { RouteEditCommand(id); });
    OnUpdate(kEditUndo, [](kvp::CommandUI& state) { state.Enable(true); });
}

KVAppREFormView::~KVAppREFormView() = default;

QRect KVAppREFormView::DialogToPixels(const KVAppREFields::DialogRect& rect)
{
    // An 8-point dialog font: 6 x 13 pixel base units, a dialog unit is a quarter and an eighth.
    const auto x = [](int units) { return units * 6 / 4; };
    const auto y = [](int units) { return units * 13 / 8; };
    return QRect(x(rect.x), y(rect.y), x(rect.width), y(rect.height));
}

QString KVAppREFormView::ToQString(const KVString& text)
{
    return QString::fromUtf16(text.GetString(), text.GetLength());
}

KVString KVAppREFormView::FromQString(const QString& text)
{
    return KVString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
}

KVString KVAppREFormView::CrLfToCr(const KVString& text)
{
    KVString out = text;
    out.Replace(u"\r\n", u"\r");
    return out;
}

void KVAppREFormView::RegisterControl(int control, QWidget* widget)
{
    m_controls[control] = widget;
}

QWidget* KVAppREFormView::GetControl(int control) const
{
    const auto found = m_controls.find(control);
    return found == m_controls.end() ? nullptr : found->second;
}

QWidget* KVAppREFormView::AddEdit(int control, EditKind kind, const KVAppREFields::DialogRect& rect, bool counted)
{
    QWidget* edit = nullptr;
    if (kind == EditKind::SingleLine || kind == EditKind::Password) {
        auto* line = new QLineEdit(this);
        if (kind == EditKind::Password)
            line->setEchoMode(QLineEdit::Password);
        QObject::connect(line, &QLineEdit::textChanged, this, [this, control] { OnFieldChange(control); });
        edit = line;
    } else {
        auto* text = new QPlainTextEdit(this);
        text->setVerticalScrollBarPolicy(kind == EditKind::MultiLine ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setTabChangesFocus(true);
        if (kind == EditKind::MultiLineNoReturn)
            text->installEventFilter(new NoReturnFilter(text));
        QObject::connect(text, &QPlainTextEdit::textChanged, this, [this, control] { OnFieldChange(control); });
        edit = text;
    }
    edit->setObjectName(QString::number(control));
    edit->setGeometry(DialogToPixels(rect));
    // The program's "Edit" menu in place of the toolkit's: its commands are the form's.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
        edit->setFocus();
        if (std::unique_ptr<QMenu> menu = BuildEditMenu())
            menu->exec(edit->mapToGlobal(at));
    });
    if (counted) {
        edit->installEventFilter(this);
        m_countedFields[edit] = control;
    }
    RegisterControl(control, edit);
    return edit;
}

std::unique_ptr<QMenu> KVAppREFormView::BuildEditMenu()
{
    const KVOstrandApp* app = KVOstrandApp::Get();
    const uint16_t id = app ? app->GetContextMenu("Edit") : KVOstrandApp::kEditContextMenu;
    const std::optional<KVAppMenuResource> resource = id ? KVAppMenuResource::Load(id) : std::nullopt;
    return resource ? resource->BuildFor(*this, 0, this) : nullptr;
}

QLabel* KVAppREFormView::AddLabel(const QString& text, const KVAppREFields::DialogRect& rect, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, this);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setGeometry(DialogToPixels(rect));
    return label;
}

QLabel* KVAppREFormView::AddSunkenLine(int control, const KVAppREFields::DialogRect& rect)
{
    auto* line = new QLabel(this);
    line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    line->setGeometry(DialogToPixels(rect));
    line->setObjectName(QString::number(control));
    RegisterControl(control, line);
    return line;
}

QGroupBox* KVAppREFormView::AddGroup(const QString& title, const KVAppREFields::DialogRect& rect)
{
    auto* group = new QGroupBox(title, this);
    group->setGeometry(DialogToPixels(rect));
    group->lower();
    return group;
}

KVString KVAppREFormView::GetControlText(int control) const
{
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(GetControl(control)))
        text = line->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(GetControl(control)))
        text = plain->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQString(text);
}

void KVAppREFormView::SetControlText(int control, const KVString& value)
{
    // Records hold single CRs, settings CR LF: both show as line breaks.
    QString text = ToQString(value);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (auto* line = qobject_cast<QLineEdit*>(GetControl(control))) {
        if (line->text() != text)
            line->setText(text);
        else
            OnFieldChange(control);  // the exchange counts as a change, as the edit's own update would
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(GetControl(control))) {
        plain->setPlainText(text);
    }
}

QString KVAppREFormView::GetCountText() const
{
    return m_countLine->text();
}

void KVAppREFormView::OnFieldChange(int control)
{
    (void)control;
    UpdateCharacterCount();
}

void KVAppREFormView::UpdateCharacterCount()
{
    if (m_focusedField < 1) {
        m_countLine->setText(QString());
        return;
    }
    // UTF-16 units of the text as the form keeps it: a line break counts as two.
    const int length = GetControlText(m_focusedField).GetLength();
    m_countLine->setText(QStringLiteral("  Character Count: %1").arg(length));
}

bool KVAppREFormView::eventFilter(QObject* watched, QEvent* event)
{
    const auto field = m_countedFields.find(watched);
    if (field != m_countedFields.end()) {
        if (event->type() == QEvent::FocusIn) {
            m_focusedField = field->second;
            UpdateCharacterCount();
        } else if (event->type() == QEvent::FocusOut) {
            m_focusedField = -1;
            UpdateCharacterCount();
        }
    }
    return kvp::View::eventFilter(watched, event);
}

void KVAppREFormView::RouteEditCommand(unsigned command)
{
    using namespace KVAppREFields;
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        switch (command) {
        case kEditCut: line->cut(); break;
        case kEditCopy: line->copy(); break;
        case kEditPaste: line->paste(); break;
        case kEditUndo: line->undo(); break;
        case kEditSelectAll: line->selectAll(); break;
        default: break;
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        switch (command) {
        case kEditCut: plain->cut(); break;
        case kEditCopy: plain->copy(); break;
        case kEditPaste: plain->paste(); break;
        case kEditUndo: plain->undo(); break;
        case kEditSelectAll: plain->selectAll(); break;
        default: break;
        }
    }
}
