#pragma once

#include <functional>
#include <memory>

namespace sv {

class CupConfig;
class Object;
struct CupData;

/// The two exchanges of ghosts with the backend: fetching a cup's ghosts as the opponents of a new cup, and
/// offering the player's own runs of a finished cup.
class GhostBackend {
public:
    /// The performance-rating window asked for.
    static constexpr int kMinPR = 0;
    static constexpr int kMaxPR = 1000;

    /// Asks for the cup's ghosts. `onReady` gets a ghost cup of those that can race; `onError` runs for every other
    /// answer (refused, not logged, an error). Exactly one of them runs, on the main thread, unless `owner` is gone.
    static void RequestGhostCup(const CupData& cup, std::function<void(std::shared_ptr<CupConfig>)> onReady,
                                std::function<void()> onError, const Object* owner = nullptr);
    /// Offers the recordings of the cup just finished (the cup hand-over's) with the player's car, then forgets
    /// them. An OK reply's message is logged; any other answer drops the offer.
    static void UploadCupGhosts();
};

}  // namespace sv
