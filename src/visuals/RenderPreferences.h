#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

/// Where the rendering settings that outlive a run are kept: the quality level and the dynamic render scale.
/// The app points it at the player's preference store (same keys); until then the values live in memory, which is
/// also what tests use.
class RenderPreferences {
public:
    /// The keys of the player's typed settings Graphics (900) and DynamicResolutionScale (1000).
    static constexpr const char* kGraphicsKey = "playerPrefKey_900";
    static constexpr const char* kDynamicResolutionScaleKey = "playerPrefKey_1000";

    virtual ~RenderPreferences() = default;
    virtual std::optional<int> GetInt(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::optional<float> GetFloat(std::string_view key) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;

    /// The store in use; an in-memory one until SetCurrent.
    static RenderPreferences& Current();
    /// nullptr goes back to a fresh in-memory store.
    static void SetCurrent(std::shared_ptr<RenderPreferences> store);
};

/// Keeps the values in memory only.
class MemoryRenderPreferences : public RenderPreferences {
public:
    std::optional<int> GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override { _ints[std::string(key)] = value; }
    std::optional<float> GetFloat(std::string_view key) const override;
    void SetFloat(std::string_view key, float value) override { _floats[std::string(key)] = value; }
    void DeleteKey(std::string_view key) override;

private:
    std::map<std::string, int, std::less<>> _ints;
    std::map<std::string, float, std::less<>> _floats;
};

}  // namespace sv
