// A new tour of the sample theme with six media slots, the first three used, shown in a strip.
#pragma once

#include <QMimeData>

#include <memory>
#include <string>
#include <vector>

#include "panes/KVAppMediaOrderWindow.h"
#include "tests/document/DocumentTestSupport.h"

class KVOAssetImage;

namespace kvtest {

class MediaStripTest : public DocumentTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The media references of slots 1..6 ("-" for an empty one).
    std::vector<std::string> Slots();
    std::vector<std::string> Titles();
    // Writes slot n (1-based) directly, outside any undo group.
    void SetSlot(int n, const char16_t* media, const char16_t* title);
    // A picture asset of that name, not in the theme.
    KVRef<KVOAssetImage> Picture(const char16_t* name);
    // Drag data as this process writes it: a handle of the registry for the object.
    std::unique_ptr<QMimeData> Payload(const char* format, std::shared_ptr<void> object);
    std::unique_ptr<QMimeData> OrderPayload();
    QPoint ItemCentre(int index);
    QPoint GapBefore(int index);

    std::unique_ptr<KVPresentationDocument> m_document;
    std::unique_ptr<KVAppMediaOrderWindow> m_strip;
    KVPresentationPointAction* m_action = nullptr;
    std::vector<uint32_t> m_handles;
};

} // namespace kvtest
