// Auto-save: copies of the first three streams written into the tour's own file at an interval,
// removed again when the tour closes; recovery reads them (see OpenDocument).
#include <algorithm>

#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/file/KVStorage.h"
#include "core/object/KVException.h"
#include "document/model/KVDocumentStreams.h"
#include "document/model/KVFileReplacement.h"
#include "document/model/KVPresentationDocument.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVSettingNames.h"

namespace S = KVDocumentStreams;

namespace {

// Warning bits of the two optional messages.
constexpr uint32_t kAutoSaveWaitsForSave = 0x2000;
constexpr uint32_t kReadOnlyNoAutoSave = 0x4000;
constexpr uint32_t kMinuteMs = 60000;

} // namespace

uint32_t KVPresentationDocument::GetAutoSaveInterval()
{
    KVAppData* data = KVAppData::Get();
    return data ? data->GetSettingsInt(KVSettingNames::kAutoSaveInterval, KVSettingNames::kAutoSaveIntervalDefault)
                : KVSettingNames::kAutoSaveIntervalDefault;
}

uint32_t KVPresentationDocument::GetAutoSaveTimerPeriod()
{
    // A setting of 0 or below runs the timer each minute without saving.
    const auto interval = static_cast<int32_t>(GetAutoSaveInterval());
    return interval <= 0 ? kMinuteMs : static_cast<uint32_t>(interval);
}

uint32_t KVPresentationDocument::ParseAutoSaveMinutes(const KVString& text)
{
    KVString digits = text;
    digits.Remove(u',');
    // Leading digits, as the C library reads them; anything else counts as 0.
    int64_t minutes = 0;
    int i = 0;
    while (i < digits.GetLength() && (digits[i] == u' ' || digits[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < digits.GetLength() && (digits[i] == u'-' || digits[i] == u'+'))
        negative = digits[i++] == u'-';
    for (; i < digits.GetLength() && digits[i] >= u'0' && digits[i] <= u'9'; ++i)
        minutes = std::min<int64_t>(minutes * 10 + (digits[i] - u'0'), 1000);
    if (negative)
        minutes = -minutes;
    return static_cast<uint32_t>(std::clamp<int64_t>(minutes, 1, 10)) * kMinuteMs;
}

void KVPresentationDocument::StoreAutoSaveIntervalText(const KVString& text)
{
    if (KVAppData* data = KVAppData::Get())
        data->WriteSettingsInt(KVSettingNames::kAutoSaveInterval, ParseAutoSaveMinutes(text));
}

KVString KVPresentationDocument::GetAutoSaveIntervalText()
{
    KVString text;
    text.Format(u"%d", static_cast<int>(GetAutoSaveInterval() / kMinuteMs));
    return text;
}

bool KVPresentationDocument::OnAutoSaveTimer(uint32_t armedInterval)
{
    if (!(m_stateFlags & (kOpening | kRestoredAwaitsSave))) {
        const auto interval = static_cast<int32_t>(GetAutoSaveInterval());
        if (interval > 0)
            AutoSave();
    }
    return GetAutoSaveInterval() != armedInterval;
}

bool KVPresentationDocument::AutoSave()
{
    if (IsUploadRunning() || m_host->IsDragOverStage())
        return false;
    if (m_path.IsEmpty()) {
        if (!(m_stateFlags & kNoPathWarningShown)) {
            m_stateFlags |= kNoPathWarningShown;
            m_host->ShowOptionalMessage(22071, kAutoSaveWaitsForSave);
        }
        return false;
    }
    if (KVFileReplacement::IsReadOnly(m_path)) {
        if (!(m_stateFlags & kReadOnlyWarningShown)) {
            m_stateFlags |= kReadOnlyWarningShown;
            m_host->ShowOptionalMessage(22074, kReadOnlyNoAutoSave);
        }
        return false;
    }

    KVString progress;
    progress.LoadString(2001);
    m_host->ShowProgress(true, false);
    m_host->SetProgress(0, progress);
    bool written = false;
    // The copies go into a copy of the file that replaces it whole: a crash while writing them
    // leaves the saved streams as they were.
    KVFileReplacement replacement(m_path);
    KVStorage storage;
    if (!replacement.Prepare(true) || !storage.Open(replacement.GetTemporaryPath(), S::kChangeFile)) {
        ReportFileError(nullptr, m_path, true, 20007);
    } else {
        try {
            KVArchive ar(&storage, KVArchive::modeStore);
            m_stateFlags |= kWritingAutoSave;
            Serialize(ar);
            ar.Close();
            storage.Close();
            written = replacement.Commit();
        } catch (KVException* e) {
            // Silent: the next tick tries again.
            KVCaughtException guard(e);
            storage.Abort();
        }
    }
    if (written)
        m_stateFlags |= kHasAutoSaveStreams;
    m_stateFlags &= ~kWritingAutoSave;
    m_host->ShowProgress(false, false);
    return written;
}

bool KVPresentationDocument::DeleteAutoSaveStreams()
{
    if (m_path.IsEmpty() || KVFileReplacement::IsReadOnly(m_path))
        return false;
    KVFileReplacement replacement(m_path);
    KVStorage storage;
    if (!replacement.Prepare(true) || !storage.Open(replacement.GetTemporaryPath(), S::kChangeFile)) {
        ReportFileError(nullptr, m_path, true, 20007);
        return false;
    }
    try {
        for (const char16_t* name : {S::kAutoSaveVersion, S::kAutoSavePresentation, S::kAutoSavePresentationAsset})
            if (storage.HasStream(KVString(name)))
                storage.DeleteStream(KVString(name));
        storage.Close();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        storage.Abort();
        return false;
    }
    if (!replacement.Commit())
        return false;
    m_stateFlags &= ~kHasAutoSaveStreams;
    return true;
}
