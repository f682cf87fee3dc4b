// Fixture of the listing form tests: a private settings profile and password key, a presentation
// and a theme whose presentation asset has the listing-photo folder, and an answerer that
// records every message box.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVRef.h"
#include "core/undo/KVUndoStack.h"
#include "document/settings/KVAppData.h"
#include "platform/ui/ModalRunner.h"
#include "tests/support/TempDir.h"

namespace kvtest {

class ListingFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A theme with the listing-photo folder (or without it) and a default container of 300 x 200 pixels.
    void MakeTheme(bool withPhotoFolder = true);
    KVOAsset* PhotoFolder() const;
    // The stored (encrypted) value of a "CommonData" entry.
    KVString Stored(std::string_view key) const;
    void Store(std::string_view key, const KVString& value);

    // Every message box shown, by its text; each is answered with OK.
    std::vector<QString> m_messages;

    std::unique_ptr<TempDir> m_folder;
    std::unique_ptr<KVAppData> m_data;
    KVRef<KVOPresentation> m_presentation;
    KVRef<KVOAssetTheme> m_theme;
    KVUndoStack m_undoStack;
    KVUndoStack m_redoStack;
    uint32_t m_stamp = 0;
    std::unique_ptr<kvp::ModalAnswerer> m_answerer;
};

} // namespace kvtest
