#pragma once

namespace sv {

/// Forgets the ads of the process: the shared rewarded-video client and the ads service (a game started again in
/// the same process begins afresh).
void ResetAdsProcessState();

}  // namespace sv
