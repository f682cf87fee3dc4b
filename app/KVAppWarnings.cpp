// The optional messages.
#include "app/KVAppWarnings.h"

#include <QWidget>

#include "app/KVAppMessageBox.h"
#include "app/KVAppTermsOfUseDialog.h"
#include "app/KVOstrandApp.h"
#include "core/string/KVString.h"

int ShowWarningMessage(uint32_t bit, uint32_t* flags, const std::string& text, uint32_t captionId,
                       uint32_t templateId, uint32_t iconWord)
{
    KVOstrandApp* app = KVOstrandApp::Get();
    if (!app || !app->GetMainWindow() || !flags || (*flags & bit) == 0)
        return -1;
    KVString caption;
    caption.LoadString(captionId);
    QWidget* parent = app->GetMainWindow()->window();
    if (bit == KVWarningFlags::kTermsOfUse) {
        KVAppTermsOfUseDialog terms(parent);
        const int answer = terms.DoModal();
        if (answer == 6) {
            *flags &= ~bit;
            app->SaveWarningFlags();
        }
        return answer;
    }
    KVAppMessageBox box(templateId, parent, text, caption.ToUtf8(), iconWord, true);
    const int result = box.DoModal();
    if (box.IsChecked()) {
        *flags &= ~bit;
        app->SaveWarningFlags();
    }
    return result;
}

int ShowWarningMessageById(uint32_t textId, uint32_t* flags, uint32_t bit, uint32_t captionId, uint32_t templateId,
                           uint32_t iconWord)
{
    KVString text;
    text.LoadString(textId);
    return ShowWarningMessage(bit, flags, text.ToUtf8(), captionId, templateId, iconWord);
}
