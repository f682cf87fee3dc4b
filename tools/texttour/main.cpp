// texttour: writes a tour of the sample theme with a stop after the act's own that holds a title
// actor whose text container has its action data, as placing a title makes it.
#include <filesystem>
#include <iostream>

#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/object/KVObject.h"
#include "core/undo/KVUndoManager.h"
#include "core/util/KVModule.h"
#include "document/model/KVDocumentHost.h"
#include "document/model/KVPresentationDocument.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVThemeCatalog.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/RegisterPresentationClasses.h"
#include "presentation/model/KVPresentationPoint.h"
#include "resources/OstrandWalkResources.h"

namespace {

constexpr const char* kUsage = "usage: texttour OUT.kvos [PROFILE-FOLDER]\n";

bool Build(KVPresentationDocument& document)
{
    KVOPresentation& tour = *document.GetPresentation();
    KVUndoSuppressor quiet;
    KVPresentationPlaybackPoint* root = tour.GetPlaybackRoot();
    if (!root)
        return false;
    tour.SetCurrentPlaybackPoint(root->GetNext() ? root->GetNext() : root);
    KVPresentationPoint* stop = tour.AddPoint();
    if (!stop)
        return false;
    tour.SetCurrentPoint(stop);
    KVOAsset* title = document.GetTheme()->FindDescendantByName(u"SampleTitle");
    if (!title)
        return false;
    const auto actor = static_cast<int32_t>(tour.TakeNextActorNumber());
    KVOPresentationPointAction* action = tour.AddActorAction(actor, title, KVString(u"KVAddActor"), nullptr, nullptr);
    if (!action)
        return false;
    action->SetActorTarget(KVPresentationPointAction::FormatActorClipName(action->GetActorInstanceID()));
    action->SetPosition(300 * 20, 200 * 20);
    auto* data = new KVActionTextFieldData;
    data->EnableUndo();
    data->KVNamedUndoObject::SetName(u"mTitle");
    data->SetContainerName(KVString(u"mTitle"));
    action->AddActionData(data);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << kUsage;
        return 2;
    }
    SetInstanceHandle(&OstrandWalkResources());
    RegisterCoreClasses();
    RegisterModelClasses();
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    const std::filesystem::path profile =
        argc == 3 ? std::filesystem::path(argv[2]) : out.parent_path() / "texttour-profile";
    std::filesystem::create_directories(profile);
    KVAppData app;
    app.OpenProfile(profile / "profile.ini");
    app.ScanThemeFolder(std::filesystem::path(OW_SAMPLE_THEME_FILE).parent_path());
    if (app.GetThemeCatalog().GetCount() == 0) {
        std::cerr << "texttour: the sample theme is not in " << OW_SAMPLE_THEME_FILE << "\n";
        return 1;
    }
    KVDocumentHost host;
    KVPresentationDocument document(&host);
    const KVThemeCatalogEntry& entry = app.GetThemeCatalog().GetEntries().front();
    if (!document.LoadThemeFile(entry.filePath, entry.info.themeId, false, true) || !Build(document)) {
        std::cerr << "texttour: the tour could not be made\n";
        return 1;
    }
    document.GetPresentation()->SetWorkspaceMode(KVOPresentation::kModePresentation);
    if (!document.SaveDocument(KVString::FromUtf8(out.string()))) {
        std::cerr << "texttour: " << out << " could not be written\n";
        return 1;
    }
    return 0;
}
