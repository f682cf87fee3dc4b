// A movie built in memory (sprites, placements, scripts, shapes) and a player that records its traces.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "player/core/KVRenderer.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderRemoveObject.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/engine/script/ActionAssembler.h"

namespace kvtest {

// 12 frames a second: one frame every 83 ms.
constexpr uint32_t kTestFrameRate = 12 << 8;
constexpr uint64_t kTestFramePeriod = 83;

class TestMovie {
public:
    explicit TestMovie(int32_t rootFrames)
    {
        auto* dictionary = new KVRenderDictionary();
        dictionary->EnableUndo();
        m_dictionary = KVRef<KVRenderDictionary>(dictionary);
        root = NewSprite(KVRenderDictionary::kRootId, rootFrames);
        root->SetFrameRate(kTestFrameRate);
    }

    KVRenderSpriteDef* NewSprite(int32_t id, int32_t frames)
    {
        auto* sprite = new KVRenderSpriteDef(id, frames, m_dictionary.get());
        sprite->EnableUndo();
        m_dictionary->SetAt(id, sprite);
        return sprite;
    }

    // A red (or given colour) square shape of side twips at the origin.
    KVRenderShapeDef* NewSquare(int32_t id, int32_t side, uint32_t color = 0xFF0000FF)
    {
        auto* shape = new KVRenderShapeDef(id, KVRect(0, 0, side, side), m_dictionary.get());
        shape->EnableUndo();
        shape->BeginFill(color);
        shape->MoveTo(KVPoint(0, 0));
        shape->LineTo(KVPoint(side, 0));
        shape->LineTo(KVPoint(side, side));
        shape->LineTo(KVPoint(0, side));
        shape->LineTo(KVPoint(0, 0));
        shape->RefreshStyleState();
        m_dictionary->SetAt(id, shape);
        return shape;
    }

    static void Script(KVRenderSpriteDef* sprite, int32_t frame, const ActionAssembler& program)
    {
        auto* block = new KVRenderDoAction();
        block->EnableUndo();
        std::vector<uint8_t> bytes = program.Bytes();
        block->SetActionBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        sprite->GetFrame(frame)->AddTag(block);
    }

    static void Trace(KVRenderSpriteDef* sprite, int32_t frame, const std::string& text)
    {
        ActionAssembler program;
        program.Trace(Str(text));
        Script(sprite, frame, program);
    }

    // Places a character at a SWF depth (1 and up) with an instance name; returns the placement.
    static KVRenderPlaceObject* Place(KVRenderSpriteDef* sprite, int32_t frame, int32_t id, int32_t depth,
                                      const std::string& name, int32_t x = 0, int32_t y = 0)
    {
        auto* place = new KVRenderPlaceObject(id, depth, KVRenderMatrix(0x10000, 0, 0, 0x10000, x, y));
        place->EnableUndo();
        if (!name.empty()) {
            place->m_flags |= KVRenderPlaceObject::kHasName;
            place->m_instanceName = KVString::FromUtf8(name);
        }
        place->UpdateUnnamedFlag();
        sprite->GetFrame(frame)->AddTag(place);
        return place;
    }

    static void Remove(KVRenderSpriteDef* sprite, int32_t frame, int32_t depth)
    {
        auto* remove = new KVRenderRemoveObject(depth);
        remove->EnableUndo();
        sprite->GetFrame(frame)->AddTag(remove);
    }

    KVRenderDictionary* GetDictionary() const { return m_dictionary.get(); }

    KVRenderSpriteDef* root = nullptr;

private:
    KVRef<KVRenderDictionary> m_dictionary;
};

// A player whose traces and host requests are recorded.
class RecordingPlayer {
public:
    RecordingPlayer()
    {
        KVRendererHostCallbacks& callbacks = player.GetHostCallbacks();
        callbacks.context = this;
        callbacks.trace = [](void* self, const KVString& text) {
            static_cast<RecordingPlayer*>(self)->traces.push_back(text.ToUtf8());
        };
        callbacks.openURL = [](void* self, const KVString& url, const KVString&) {
            static_cast<RecordingPlayer*>(self)->opened.push_back(url.ToUtf8());
        };
        player.SetViewRect(KVRect(0, 0, 40, 30));
    }

    void Load(TestMovie& movie)
    {
        player.SetFrameRect(KVRect(0, 0, 800, 600));
        player.SetViewRect(KVRect(0, 0, 40, 30));
        player.LoadDictionary(movie.GetDictionary(), 0);
    }

    // Ticks frame by frame from the given frame number on, without drawing.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            player.Tick(static_cast<uint64_t>(m_frame++) * kTestFramePeriod, false);
    }

    // Takes the traces recorded so far.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(traces);
        return out;
    }

    std::vector<std::string> traces;
    std::vector<std::string> opened;
    KVRenderer player{0};

private:
    int m_frame = 0;
};

} // namespace kvtest
