#pragma once

namespace sv {

class Transform;

/// The platform services that live under the persistent root: the banner, interstitial and rewarded-video
/// managers, and the cards that draw the ads.
void BuildServiceObjects(Transform& root);

}  // namespace sv
