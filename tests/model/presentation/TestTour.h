// A stand-in for the product's presentation class, and a small tour built on it.
#pragma once

#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionSoundData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/model/KVPresentation.h"
#include <string>

#include "tests/support/ArchiveBytes.h"

namespace kvtest {

// Fills the defaults the product class fills: a first act with its layout as presentation layout,
// actor numbers for new actors and action ids for new actions.
class TestPresentation : public KVPresentation {
    KV_DECLARE_SERIAL(TestPresentation)
public:
    static KVRef<TestPresentation> Make();

    KVPresentationPoint* CreatePoint() override;
    // A new action of a new actor (or of an existing one when actor is not 0), appended to the point.
    KVPresentationPointAction* AddAction(KVPresentationPoint* point, const char16_t* sequence, int32_t actor = 0);
};

void RegisterTourTestClasses();

// Act "Harbour" with three points; the layout's own stop adds a sound; point 1 adds an actor
// with media, text and transform data, point 2 moves it, point 3 removes it.
struct Tour {
    KVRef<TestPresentation> presentation;
    KVPresentationSection* act = nullptr;
    KVPresentationLayout* layout = nullptr;
    KVPresentationPoint* points[3] = {};
    KVPresentationPointAction* add = nullptr;
    KVPresentationPointAction* move = nullptr;
    KVPresentationPointAction* sound = nullptr;
    KVActionGeneralData* photo = nullptr;
    KVActionTextFieldData* caption = nullptr;
    KVActionTransformData* tween = nullptr;
    int32_t actor = 0;
};
Tour MakeTour();

// The document form of the presentation, as a tagged record.
Bytes SaveTagged(KVObject* object);
// "same", or where two byte strings first differ and their lengths.
std::string DescribeDifference(const Bytes& a, const Bytes& b);

// Loads one tagged record; the caller owns the object.
KVObject* LoadTagged(const Bytes& bytes);

} // namespace kvtest
