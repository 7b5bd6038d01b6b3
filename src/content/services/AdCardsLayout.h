#pragma once

namespace sv {

class AdCardPresenter;

/// Builds the ads' placeholder cards on their own canvas above every scene's (it persists across scene loads) and
/// fills the presenter that shows them. Built once per process, from the boot scene.
AdCardPresenter& BuildAdCards();

}  // namespace sv
