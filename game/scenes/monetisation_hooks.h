#pragma once
// Connects the level flow and the store to the parts they call: the advert glue (AdsManager), the
// hero (the store's helps) and the list of level maps (the level select's missing-map toast).

namespace game {

void installMonetisationHooks();

}  // namespace game
