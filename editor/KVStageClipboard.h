// The stage's two clipboard records, the edited text's runs and an actor over its lifetime: their
// stored forms, the bounded reader that takes them from the system clipboard (only the record's own
// classes are created; a damaged or foreign record reads as nothing), and the clipboard traffic of
// the text and actor Copy and Paste.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/object/KVUniqueID.h"
#include "core/string/KVString.h"
#include "platform/ui/ClipboardFormats.h"

class KVOAssetTheme;
class KVOPresentation;
class KVPresentation;
class KVPresentationPlaybackPoint;
class KVRenderActionTextField;
class KVRenderActionTextFormatBlockList;

class KVStageClipboard {
public:
    static constexpr const char* kTextBlockFormat = "KVTextFieldBlockClipboardFormat";
    static constexpr const char* kElementLifetimeFormat = "KVElementLifetimeClipboardFormat";
    // Records larger than this are not read.
    static constexpr size_t kMaximumRecordSize = 64u << 20;

    // An actor read from its record.
    struct ElementLifetime {
        KVUniqueID themeId;
        KVString designElementName;
        std::unique_ptr<KVPresentationPlaybackPoint> chain;
        ElementLifetime();
        ~ElementLifetime();
        ElementLifetime(ElementLifetime&&) noexcept;
        ElementLifetime& operator=(ElementLifetime&&) noexcept;
    };

    static kvp::Bytes StoreTextBlock(KVRenderActionTextFormatBlockList& list);
    static bool LoadTextBlock(const kvp::Bytes& bytes, KVRenderActionTextFormatBlockList& list);
    static kvp::Bytes StoreElementLifetime(const KVUniqueID& themeId, const KVString& designElementName,
                                           KVPresentation& presentation, int32_t actorId);
    // With a theme the record's actions take their actors from it, as a tour's actions do when the
    // tour is opened; without one they name their actors only.
    static std::optional<ElementLifetime> LoadElementLifetime(const kvp::Bytes& bytes, KVOAssetTheme* theme = nullptr);

    // "\r\n" and "\n" become "\r".
    static KVString SingleCarriageReturns(const KVString& text);

    // Text Copy: the record, then the plain text, on the clipboard; false when the field has no
    // selection.
    static bool CopyTextSelection(KVRenderActionTextField& field);
    // Text Paste into the field's selection: the record when offered and readable, else the plain
    // text. False when nothing usable is offered.
    static bool PasteIntoField(KVRenderActionTextField& field);
    static bool CanPasteText();
    static bool CanPasteActor();

    // Actor Copy: false (the clipboard keeps its content) when the actor has no "KVAddActor" action.
    static bool CopyActor(const KVUniqueID& themeId, KVPresentation& presentation, int32_t actorId);
    enum class PasteResult { kPasted, kOtherTheme, kNothing };
    // Actor Paste into the current stop, inside the undo group "Paste Actor: %s"; another theme's
    // actor is refused (the caller shows the message) and changes nothing.
    static PasteResult PasteActor(KVOAssetTheme& theme, KVOPresentation& presentation);
};
