// The badges of an actor's thumbnail: what the actor offers beyond adding and removing.
#pragma once

class KVMemoryDIB;

struct KVActorBadges {
    bool customActions = false;
    bool addContent = false;
    bool exchange = false;
};

// Draws the badges from the shared image strip into the thumbnail's bottom right corner: custom
// actions, then add content, then exchange, right to left. False when the strip is missing.
bool DrawActorBadges(KVMemoryDIB& thumbnail, const KVActorBadges& badges);
