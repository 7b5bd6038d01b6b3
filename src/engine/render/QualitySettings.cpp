/*
 * Keeps one process-wide quality level and an editable table of presets; the level only selects an
 * entry.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace sv {
namespace {

std::array<QualityPreset, QualitySettings::kPresetCount>& Presets() {
    static std::array<QualityPreset, QualitySettings::kPresetCount> presets = {
        QualityPreset{"Low", 1, 0, 1, 0.5f, 0.75f, 1},
        QualityPreset{"Medium", 2, 1, 1, 0.75f, 1.0f, 1},
        QualityPreset{"High", 4, 2, 2, 1.0f, 1.0f, 2},
    };
    return presets;
}

int gLevel = 2;

}  // namespace

int QualitySettings::Level() {
    return gLevel;
}

void QualitySettings::SetLevel(int level) {
    // `Current` indexes without a check, relying on this clamp: 5 becomes 2, -1 becomes 0.
    gLevel = std::clamp(level, 0, kPresetCount - 1);
}

const QualityPreset& QualitySettings::Current() {
    return Presets()[std::size_t(gLevel)];
}

QualityPreset& QualitySettings::Preset(int level) {
    return Presets()[std::size_t(std::clamp(level, 0, kPresetCount - 1))];
}

// The pointer leads into the preset's own string, so assigning that name through `Preset` can
// invalidate it.
const char* QualitySettings::Name(int level) {
    return Preset(level).name.c_str();
}

}  // namespace sv
