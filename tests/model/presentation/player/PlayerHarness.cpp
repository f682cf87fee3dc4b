// The sample theme in a presentation player for the player tests.
#include "tests/model/presentation/player/PlayerHarness.h"

#include <fstream>
#include <iterator>

#include "core/string/KVString.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace kvtest {

namespace {

void CollectTrace(void* context, const KVString& text)
{
    static_cast<PlayerHarness*>(context)->traces.push_back(text.ToUtf8());
}

} // namespace

PlayerHarness::PlayerHarness() : player(std::make_unique<KVPresentationRenderer>(1000)), theme(new KVRenderDictionary())
{
    theme->EnableUndo();
    std::ifstream in(OW_SAMPLE_THEME_MOVIE, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 0, theme.get());
    root->EnableUndo();
    theme->SetAt(KVRenderDictionary::kRootId, root);
    KVRenderSWFFilter filter;
    loaded = !bytes.empty() && filter.LoadMemory(bytes.data(), bytes.size(), 0, nullptr, theme.get(), root, false);
    player->GetHostCallbacks().context = this;
    player->GetHostCallbacks().trace = CollectTrace;
    player->SetViewRect(KVRect(0, 0, 400, 300));
    if (loaded)
        loaded = player->LoadThemeMovie(theme.get(), 30 * 256) != nullptr;
    player->Tick(now, false);
}

PlayerHarness::~PlayerHarness()
{
    player->SetPresentation(nullptr);
    player.reset();
}

void PlayerHarness::Run(uint64_t ms)
{
    for (uint64_t end = now + ms; now < end;) {
        now += 10;
        player->Tick(now, false);
    }
}

void PlayerHarness::Key(uint16_t code, uint16_t character)
{
    player->KeyEvent(code, character, 6);
    player->KeyEvent(code, character, 7);
}

std::string PlayerHarness::Actors()
{
    std::string out;
    KVRenderActionMovieClip* stage = player->GetPresentationClip();
    if (!stage)
        return "no stage";
    for (const auto& child : stage->GetChildren().InDepthOrder()) {
        KVRenderActionMovieClip* clip = child->AsMovieClip();
        if (!clip || clip->IsRemoved())
            continue;
        KVRenderActionObject alpha;
        clip->GetPropertyByIndex(6, alpha);
        out += (out.empty() ? "" : " ") + clip->GetName().ToUtf8();
    }
    return out;
}

} // namespace kvtest
