// The stage's clipboard records and their traffic with the system clipboard.
#include "editor/KVStageClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdlib>
#include <cstring>

#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVActionData.h"
#include "presentation/actions/KVActionDataList.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "script/text/KVRenderActionTextFormatBlock.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "script/textfield/KVRenderActionTextField.h"

namespace {

constexpr uint32_t kPasteActorName = 12205;

kvp::Bytes Store(const std::function<void(KVArchive&)>& write)
{
    KVMemoryFile file(64 * 1024);
    {
        KVArchive ar(&file, KVArchive::modeStore, false, 4096);
        write(ar);
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    uint8_t* block = file.Detach();
    kvp::Bytes bytes(block, block + length);
    std::free(block);
    return bytes;
}

// The record's own classes: stops, point actions with their placements, data lists and data.
bool IsActorRecordClass(const KVRuntimeClass* runtimeClass)
{
    return runtimeClass->IsDerivedFrom(KV_RUNTIME_CLASS(KVPresentationPlaybackPoint)) ||
           runtimeClass->IsDerivedFrom(KV_RUNTIME_CLASS(KVPresentationPointAction)) ||
           runtimeClass->IsDerivedFrom(KV_RUNTIME_CLASS(KVActionDataList)) ||
           runtimeClass->IsDerivedFrom(KV_RUNTIME_CLASS(KVActionData)) ||
           runtimeClass->IsDerivedFrom(KV_RUNTIME_CLASS(KVRenderPlaceObject));
}
bool NoClass(const KVRuntimeClass*) { return false; }

// Reads a whole record from a private copy; any archive or memory failure, a record that does not
// end where its reader stops, or one too large reads as nothing.
bool Load(const kvp::Bytes& bytes, KVArchive::ClassFilter filter, const std::function<void(KVArchive&)>& read)
{
    if (bytes.empty() || bytes.size() > KVStageClipboard::kMaximumRecordSize)
        return false;
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes.size()));
    if (!copy)
        return false;
    std::memcpy(copy, bytes.data(), bytes.size());
    KVMemoryFile file(copy, bytes.size(), true, 0);
    try {
        KVArchive ar(&file, KVArchive::modeLoad, false, 4096);
        ar.SetClassFilter(filter);
        read(ar);
        uint8_t rest = 0;
        return ar.Read(&rest, 1) == 0;
    } catch (KVException* e) {
        KVCaughtException guard(e);
        return false;
    }
}

} // namespace

KVStageClipboard::ElementLifetime::ElementLifetime() = default;
KVStageClipboard::ElementLifetime::~ElementLifetime() = default;
KVStageClipboard::ElementLifetime::ElementLifetime(ElementLifetime&&) noexcept = default;
KVStageClipboard::ElementLifetime& KVStageClipboard::ElementLifetime::operator=(ElementLifetime&&) noexcept = default;

kvp::Bytes KVStageClipboard::StoreTextBlock(KVRenderActionTextFormatBlockList& list)
{
    return Store([&](KVArchive& ar) { list.Serialize(ar); });
}

bool KVStageClipboard::LoadTextBlock(const kvp::Bytes& bytes, KVRenderActionTextFormatBlockList& list)
{
    KVRenderActionTextFormatBlockList read;
    if (!Load(bytes, &NoClass, [&](KVArchive& ar) { read.Serialize(ar); }))
        return false;
    // Runs outside the text would format characters that are not there.
    const int32_t length = read.m_text.GetLength();
    for (const KVRenderActionTextFormatBlock& run : read.GetRuns())
        if (run.m_begin < 0 || run.m_end < run.m_begin || run.m_end > length)
            return false;
    list = read;
    return true;
}

kvp::Bytes KVStageClipboard::StoreElementLifetime(const KVUniqueID& themeId, const KVString& designElementName,
                                                  KVPresentation& presentation, int32_t actorId)
{
    return Store([&](KVArchive& ar) {
        KVUniqueID id(themeId);
        id.Serialize(ar);
        ar.WriteString(designElementName);
        presentation.SerializeActorActions(ar, actorId);
    });
}

std::optional<KVStageClipboard::ElementLifetime> KVStageClipboard::LoadElementLifetime(const kvp::Bytes& bytes,
                                                                                      KVOAssetTheme* theme)
{
    ElementLifetime record;
    const bool read = Load(bytes, &IsActorRecordClass, [&](KVArchive& ar) {
        record.themeId.Serialize(ar);
        record.designElementName = ar.ReadString();
        // Without its design element a pasted actor would have no name, tools or duration.
        KVArchive::ContextScope scope(ar, theme);
        auto chain = std::make_unique<KVPresentationPlaybackPoint>();
        chain->SerializeActorActions(ar, 0);
        record.chain = std::move(chain);
    });
    if (!read)
        return std::nullopt;
    return record;
}

KVString KVStageClipboard::SingleCarriageReturns(const KVString& text)
{
    std::u16string out;
    const char16_t* data = text.GetString();
    const int32_t length = text.GetLength();
    out.reserve(static_cast<size_t>(length));
    // Windows ("\r\n") and Unix ("\n") line ends both become the field's paragraph end.
    for (int32_t i = 0; i < length; ++i) {
        if (data[i] == u'\r' && i + 1 < length && data[i + 1] == u'\n')
            ++i;
        out.push_back(data[i] == u'\n' ? u'\r' : data[i]);
    }
    return KVString(out.c_str());
}

bool KVStageClipboard::CopyTextSelection(KVRenderActionTextField& field)
{
    if (field.GetSelectionStart() >= field.GetSelectionEnd())
        return false;
    KVRenderActionTextFormatBlockList list;
    field.GetSelectionRuns(list, false);
    auto mime = std::make_unique<QMimeData>();
    kvp::SetFormatData(*mime, kTextBlockFormat, StoreTextBlock(list));
    // The plain text for other programs, which end lines with line feeds; fields end paragraphs
    // with carriage returns.
    QString plain = QString::fromStdU16String(std::u16string(list.m_text.GetString(), list.m_text.GetLength()));
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\r'), QChar(u'\n'));
    mime->setText(plain);
    QGuiApplication::clipboard()->setMimeData(mime.release());
    return true;
}

bool KVStageClipboard::CanPasteText()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && (kvp::HasFormatData(*mime, kTextBlockFormat) || mime->hasText());
}

bool KVStageClipboard::CanPasteActor()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && kvp::HasFormatData(*mime, kElementLifetimeFormat);
}

bool KVStageClipboard::PasteIntoField(KVRenderActionTextField& field)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    if (kvp::HasFormatData(*mime, kTextBlockFormat)) {
        // A record from any process is read; a damaged one pastes nothing.
        std::optional<kvp::Bytes> bytes = kvp::GetFormatData(*mime, kTextBlockFormat, kvp::DataSource::AnyProcess);
        KVRenderActionTextFormatBlockList list;
        if (!bytes || !LoadTextBlock(*bytes, list))
            return false;
        field.ReplaceSelectionWithRuns(list);
        return true;
    }
    if (!mime->hasText())
        return false;
    const std::u16string text = mime->text().toStdU16String();
    field.ReplaceSelection(SingleCarriageReturns(KVString(text.c_str())));
    return true;
}

bool KVStageClipboard::CopyActor(const KVUniqueID& themeId, KVPresentation& presentation, int32_t actorId)
{
    KVPresentationPointAction* add = presentation.FindPointAction(actorId, KVString(u"KVAddActor"), false);
    if (!add)
        return false;
    const kvp::Bytes bytes = StoreElementLifetime(themeId, add->GetActorName(), presentation, actorId);
    auto mime = std::make_unique<QMimeData>();
    kvp::SetFormatData(*mime, kElementLifetimeFormat, bytes);
    QGuiApplication::clipboard()->setMimeData(mime.release());
    return true;
}

KVStageClipboard::PasteResult KVStageClipboard::PasteActor(KVOAssetTheme& theme, KVOPresentation& presentation)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return PasteResult::kNothing;
    std::optional<kvp::Bytes> bytes = kvp::GetFormatData(*mime, kElementLifetimeFormat, kvp::DataSource::AnyProcess);
    if (!bytes)
        return PasteResult::kNothing;
    std::optional<ElementLifetime> record = LoadElementLifetime(*bytes, &theme);
    if (!record)
        return PasteResult::kNothing;
    if (!(record->themeId == theme.GetThemeID()))
        return PasteResult::kOtherTheme;
    KVString format;
    format.LoadString(kPasteActorName);
    KVString name;
    name.Format(format, record->designElementName);
    KVUndoGroup group(name.GetString());
    presentation.InsertActorChain(record->chain.get());
    return PasteResult::kPasted;
}
