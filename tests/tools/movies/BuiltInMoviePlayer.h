// A player holding one of the program's built-in movies, with the root natives the program
// installs recorded, and helpers to find, call and click what the movie carries.
#pragma once

#include <string>
#include <vector>

#include "player/core/KVRenderer.h"
#include "script/value/KVRenderActionObject.h"

class KVRenderActionVariable;

namespace kvtest {

class BuiltInMoviePlayer {
public:
    // One call of a root native: the button's instance name, or the new and old stops' ids.
    struct Call {
        std::string function;
        std::vector<std::string> arguments;
        bool thisIsRoot = false;
    };

    // Loads the movie at level 0 with the view at its size, installs the natives and plays two
    // frames, as the program's windows do before they look inside.
    explicit BuiltInMoviePlayer(uint16_t id);
    ~BuiltInMoviePlayer();

    bool Loaded() const { return m_root != nullptr; }
    KVRenderActionObject& Root() { return *m_root; }
    KVRenderer& Player() { return m_player; }
    const KVRect& FrameRect() const { return m_frame; }

    // The value at a dotted member path from the root ("mTextArea.label"); null when absent.
    KVRenderActionObject* Find(const std::string& path);
    // The object's own member of that name (what the program keeps a reference to).
    KVRenderActionVariable* Slot(const std::string& path);
    bool IsClip(const std::string& path);
    bool IsTextField(const std::string& path);
    bool IsFunction(const std::string& path);
    // A member's value as a boolean; false when absent.
    bool Flag(const std::string& path);
    std::string Text(const std::string& path);

    // Calls a method of the object at the path with the arguments.
    bool Invoke(const std::string& path, const char* method, const std::vector<KVRenderActionObject>& arguments);
    // The clip's bounds on the stage in pixels (xMin, yMin, xMax, yMax).
    std::vector<double> Bounds(const std::string& path);
    // A press and release at the centre of the clip, then a frame.
    void Click(const std::string& path);
    void ClickAt(double x, double y);
    void Frames(int count);

    std::vector<Call> TakeCalls();

private:
    KVRenderer m_player{0};
    KVRenderActionObject* m_root = nullptr;
    KVRect m_frame;
    int m_frameNumber = 0;
};

} // namespace kvtest
