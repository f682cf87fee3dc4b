// The save prompt, wait cursor and error message of the publish commands.
#include "document/publish/ui/KVAppPublishHost.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/KVAppMessageBox.h"
#include "app/KVOstrandApp.h"
#include "document/model/KVPresentationDocument.h"
#include "platform/ui/ModalRunner.h"

namespace {

constexpr uint32_t kErrorCaption = 20009;

QString ToQString(const KVString& text)
{
    return QString::fromUtf8(text.ToUtf8().c_str());
}

} // namespace

void KVAppPublishHost::ParseDocumentType(const KVString& documentType, KVString& filter, KVString& extension)
{
    // Fields: window title, document name, new-file name, filter name, filter extension, ...
    const QStringList fields = ToQString(documentType).split(QLatin1Char('\n'));
    filter = KVString::FromUtf8(fields.value(3).toStdString());
    extension = KVString::FromUtf8(fields.value(4).toStdString());
}

bool KVAppPublishHost::PromptForPublishPath(uint32_t documentTypeId, const KVString& defaultName, KVString& path)
{
    KVString documentType;
    documentType.LoadString(documentTypeId);
    KVString filter;
    KVString extension;
    ParseDocumentType(documentType, filter, extension);
    QString folder;
    if (KVOstrandApp* app = KVOstrandApp::Get())
        folder = QString::fromStdString(app->GetFolders().exportFolder.string());
    // Without an export folder of its own the tour publishes beside its file, else among the
    // user's documents; never into the program's working folder.
    if (folder.isEmpty() && !m_document.GetPathName().IsEmpty())
        folder = QFileInfo(ToQString(m_document.GetPathName())).absolutePath();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString suggested = folder.isEmpty() ? ToQString(defaultName) : QDir(folder).filePath(ToQString(defaultName));
    // The toolkit's own dialog, run like any other modal window of the program (and answerable
    // by tests like them).
    QFileDialog dialog(m_parent, QStringLiteral("Save As"), suggested, ToQString(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (kvp::RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString chosen = dialog.selectedFiles().front();
    if (chosen.isEmpty())
        return false;
    // As the framework's dialog does: a name without an extension takes the document type's.
    if (QFileInfo(chosen).suffix().isEmpty() && !extension.IsEmpty())
        chosen += ToQString(extension);
    path = KVString::FromUtf8(chosen.toStdString());
    return true;
}

void KVAppPublishHost::BeginWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void KVAppPublishHost::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void KVAppPublishHost::ShowPublishError(const KVString& text)
{
    KVString caption;
    caption.LoadString(kErrorCaption);
    KVAppMessageBox box(KVAppMessageBox::kOk, m_parent, text.ToUtf8(), caption.ToUtf8(),
                        KVAppMessageBox::kIconExclamation, false);
    box.DoModal();
}
