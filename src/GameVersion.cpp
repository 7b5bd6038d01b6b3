// The version compiled into the game; set by the build.
namespace sv {
const char* GameVersion() {
    return SORVANTA_VERSION;
}
}  // namespace sv
