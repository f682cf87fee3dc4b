// Type tags, value and member flags, and the NaN value of script values.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

enum KVRenderActionType : uint32_t {
    kActionUndefined = 0,
    kActionNull = 1,
    kActionString = 2,
    kActionBoolean = 3,
    kActionByte = 4,
    kActionShort = 5,
    kActionInteger = 6,
    kActionInt64 = 7,
    kActionNumber = 8,
    kActionArray = 9,
    kActionButton = 10,
    kActionColor = 11,
    kActionDate = 12,
    kActionDisplayObject = 13,
    kActionFunction = 14,
    kActionKey = 15,
    kActionMath = 16,
    kActionMouse = 17,
    kActionMovieClip = 18,
    kActionNativeFunction = 19,
    kActionObject = 20,
    kActionReference = 21,
    kActionSelection = 22,
    kActionSound = 23,
    kActionStage = 24,
    kActionSystem = 25,
    kActionTextField = 26,
    kActionTextFormat = 27,
    kActionVideo = 28,
    kActionScriptProperty = 31,
    kActionNativeProperty = 32,
};

// One prototype slot per tag 0..33.
constexpr int kActionTypeCount = 34;

// Value flags.
constexpr uint16_t kValueHeap = 0x0001;           // counted, deleted by its last Release
constexpr uint16_t kValueHoldsReference = 0x0002; // a reference that counted its target
constexpr uint16_t kValueBare = 0x0004;           // an object without type prototype (activations)
constexpr uint16_t kValueStackSlot = 0x1000;      // a slot of an operand stack
constexpr uint16_t kValueBorrowedText = 0x2000;   // the text's buffer is not counted by this value

// Member flags.
constexpr uint16_t kMemberHidden = 0x0001;    // not enumerated
constexpr uint16_t kMemberPermanent = 0x0002; // delete leaves it in place
constexpr uint16_t kMemberReadOnly = 0x0004;  // assignments leave the value unchanged
// A clip's entry for a child by instance name, made by the player: it goes with the child, unless
// a script has written the member since (then it is the script's variable).
constexpr uint16_t kMemberChildEntry = 0x0008;
// Built-in methods: hidden and permanent, yet a script may still replace them.
constexpr uint16_t kMemberBuiltIn = kMemberHidden | kMemberPermanent;
// Members a movie older than the given version does not see (the bits ASSetPropFlags sets).
constexpr uint16_t kMemberVersion6 = 0x0080;
constexpr uint16_t kMemberVersion7 = 0x0400;
constexpr uint16_t kMemberVersion8 = 0x1000;
constexpr uint16_t kMemberVersion9 = 0x2000;
constexpr uint16_t kMemberVersion10 = 0x4000;
// Hides a member from version-6 movies only.
constexpr uint16_t kMemberNotVersion6 = 0x0100;
// Passed to SetMember only: overrides read-only.
constexpr uint16_t kMemberForce = 0x8000;

// The runtime's NaN is a finite double (-2^1021) so that it survives every copy bit for bit;
// IEEE NaNs (0/0) are treated as NaN too wherever a value is tested.
constexpr double kActionNaN = std::bit_cast<double>(uint64_t{0xFFC0000000000000});

inline bool IsActionNaN(double value)
{
    return value == kActionNaN || std::isnan(value);
}

inline bool IsNumericType(uint32_t type)
{
    return type >= kActionByte && type <= kActionNumber;
}

inline bool IsDisplayObjectType(uint32_t type)
{
    return type == kActionButton || type == kActionDisplayObject || type == kActionMovieClip ||
           type == kActionTextField || type == kActionVideo;
}
