// A theme card: its information record, its painting and the apply and type buttons.
#include "document/ui/KVAppThemeSelectionWindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVOstrandApp.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVSettingNames.h"
#include "document/settings/KVThemeCatalog.h"
#include "document/ui/KVAppThemeCardPreview.h"
#include "document/ui/KVAppThemeDoc.h"

namespace {

QString Text(uint32_t id, const char* fallback)
{
    KVString text;
    if (!text.LoadString(id))
        return QString::fromUtf8(fallback);
    return QString::fromStdString(text.ToUtf8());
}

QString Q(const KVString& text)
{
    return QString::fromStdString(text.ToUtf8());
}

// The frame's interface fonts are numbered from 1 (1 is the interface font itself).
QFont InterfaceFont(int number, const QFont& fallback)
{
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    return frame ? frame->GetInterfaceFonts().GetFont(number - 1) : fallback;
}

} // namespace

KVAppThemeSelectionWindow::KVAppThemeSelectionWindow(KVAppThemeDoc& document, int id, QWidget* parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("card%1").arg(id));
    setMouseTracking(true);
    const QFont buttonFont = InterfaceFont(10, font());
    m_type = new QPushButton(Text(27526, "Linear Presentation Theme"), this);
    m_type->setFont(buttonFont);
    m_type->setStyleSheet(QStringLiteral("color: #0000A0"));
    QObject::connect(m_type, &QPushButton::clicked, this, [this] { OnThemeType(); });
    m_apply = new QPushButton(Text(27523, "Apply Theme"), this);
    m_apply->setFont(buttonFont);
    QObject::connect(m_apply, &QPushButton::clicked, this, [this] { OnBindThemeWithSample(); });
    m_notesLabel = new QLabel(this);
    m_notesLabel->setWordWrap(true);
    m_notesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notesLabel->hide();
    m_preview = new KVAppThemeCardPreview(this);
    m_state |= kCreated;
}

QRect KVAppThemeSelectionWindow::GetPreviewRect() const
{
    const int previewHeight = std::max(height() - 37, 0);
    return QRect(4, 4, previewHeight * 220 / 170, previewHeight);
}

void KVAppThemeSelectionWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect preview = GetPreviewRect();
    const int w = preview.width();
    m_preview->setGeometry(preview);
    m_type->setGeometry(4, height() - 29, w, 25);
    m_apply->setGeometry(w + 8, height() - 29, std::max(width() - w - 12, 0), 25);
    update();
}

void KVAppThemeSelectionWindow::SetThemeFile(const KVString& path)
{
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    m_preview->LoadFileInfo(path);
    const bool active = frame && !path.IsEmpty() && frame->IsActiveDocument(path.ToUtf8());
    if (active != ((m_state & kActiveDocument) != 0)) {
        m_state ^= kActiveDocument;
        update();
    }
    m_path = path;
    if (path.IsEmpty()) {
        m_notes = KVString();
        return;
    }
    KVString undefined;
    if (!undefined.LoadString(1635))
        undefined = u"<Undefined>";
    m_name = m_designer = m_company = m_contact = m_notes = undefined;
    m_major = m_minor = m_build = m_flags = 0;

    uint32_t version = 0;
    std::string reason;
    // Every stored version of the record is read; one that cannot be read leaves "<Undefined>".
    if (const std::optional<KVThemeInfoRecord> record =
            KVThemeCatalog::ReadThemeFile(std::filesystem::path(path.ToUtf8()), version, reason)) {
        m_themeId = record->themeId;
        m_secondId = record->secondId;
        m_name = record->name;
        m_designer = record->designerName;
        m_company = record->designerCompany;
        m_contact = record->designerContact;
        m_notes = record->notes;
        m_major = record->versionMajor;
        m_minor = record->versionMinor;
        m_build = record->build;
        m_flags = record->flags;
    }
    m_notesLabel->setText(Q(m_notes));
    m_type->setText(IsInteractive() ? Text(27527, "Interactive Presentation Theme")
                                    : Text(27526, "Linear Presentation Theme"));
    KVString idText;
    m_themeId.Format(&idText);
    if (const KVAppData* data = KVAppData::Get())
        m_defaultPresentation = data->GetSectionString(KVSettingNames::kTemplates, idText.ToUtf8());
    // The theme's default presentation shows what a tour of the theme looks like.
    if (!m_defaultPresentation.IsEmpty())
        m_preview->LoadFileInfo(m_defaultPresentation);
    update();
}

void KVAppThemeSelectionWindow::SetCurrent(bool current)
{
    if (current == ((m_state & kCurrent) != 0))
        return;
    m_apply->setEnabled(!current);
    m_state ^= kCurrent;
    update();
}

void KVAppThemeSelectionWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool checked = (m_state & (kCurrent | kActiveDocument)) != 0;
    QColor textColor = Qt::black;
    if (checked) {
        painter.fillRect(rect(), palette().highlight());
        textColor = palette().highlightedText().color();
    } else {
        painter.fillRect(rect(), palette().base());
    }
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect preview = GetPreviewRect();

    painter.setPen(textColor);
    const QFont titleFont = InterfaceFont(13, font());
    const QFont textFont = InterfaceFont(1, font());
    painter.setFont(titleFont);
    int top = preview.top();
    const int labelX = preview.right() + 22;
    painter.drawText(QPoint(preview.right() + 12, top + QFontMetrics(titleFont).ascent()), Q(m_name));
    top += QFontMetrics(titleFont).height() + 4;
    painter.setFont(textFont);
    const QFontMetrics metrics(textFont);
    auto row = [&](const QString& label, const QString& value) {
        painter.drawText(QPoint(labelX, top + metrics.ascent()), label);
        painter.drawText(QPoint(labelX + 75, top + metrics.ascent()), value);
        top += metrics.height();
    };
    row(QStringLiteral("Version:"), QStringLiteral("%1.%2  Build: %3").arg(m_major).arg(m_minor).arg(m_build));
    if (!m_designer.IsEmpty())
        row(Text(1639, "Designer: %s").replace(QStringLiteral("%s"), QString()), Q(m_designer));
    if (!m_company.IsEmpty())
        row(Text(1640, "Company: %s").replace(QStringLiteral("%s"), QString()), Q(m_company));
    if (!m_notes.IsEmpty()) {
        const int y = top + metrics.height() / 2;
        m_notesLabel->setFont(textFont);
        m_notesLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent").arg(textColor.name()));
        m_notesLabel->setGeometry(labelX, y, std::max(width() - (preview.right() + 20) - 30, 0),
                                  std::max((height() - 29) - (top + metrics.height()) - 22, 0));
        m_notesLabel->show();
    } else {
        m_notesLabel->hide();
    }
}

void KVAppThemeSelectionWindow::mousePressEvent(QMouseEvent* event)
{
    m_state |= kPressed;
    QWidget::mousePressEvent(event);
}

void KVAppThemeSelectionWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_state &= ~kPressed;
    QWidget::mouseReleaseEvent(event);
}

void KVAppThemeSelectionWindow::enterEvent(QEnterEvent* event)
{
    m_state |= kHover;
    update();
    QWidget::enterEvent(event);
}

void KVAppThemeSelectionWindow::leaveEvent(QEvent* event)
{
    m_state &= ~kHover;
    update();
    QWidget::leaveEvent(event);
}

void KVAppThemeSelectionWindow::OnThemeType()
{
    const bool interactive = IsInteractive();
    KVString text;
    text.LoadString(interactive ? 1460 : 1461);
    const QString caption = interactive ? Text(27527, "Interactive Presentation Theme")
                                        : Text(27526, "Linear Presentation Theme");
    KVAppMessageBox box(KVAppMessageBox::kOk, this, text.ToUtf8(), caption.toStdString(), 0x50, false);
    box.DoModal();
}

bool KVAppThemeSelectionWindow::OnBindThemeWithSample()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    if (KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr) {
        if (!frame->GetActiveDocument())
            return false;
        frame->SetWorkspaceTitle(480);
    }
    return m_document.ApplyTheme(m_path, m_themeId);
}

