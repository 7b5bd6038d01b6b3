// The kill test of saving: a child process saves the progress again and again through the game's save writer (the
// record's save text, enciphered, written to "sd.dat" in the data folder) and is killed at a random moment; the
// file left behind must then read as a whole save of the old progress or of a newer one, never as a torn, empty or
// missing one.
//
//   sorvanta-save-kill [--kills N] [--seed S] [--max-delay-us U] DATA_FOLDER
//
// Prints one line and exits 0 when every kill left a readable save; else names the kill and exits 1.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "data/progress/PlayerStats.h"
#include "data/save/SaveGameManager.h"
#include "data/save/StorageUtils.h"
#include "data/save/StringCipher.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

namespace {

/// The progress a save file holds (its soft currency counts the saves), or empty when it does not read as a save.
std::optional<int> ReadProgress(const sv::StringCipher& cipher) {
    sv::SaveGame::StorageUtilsImplLocal storage;
    try {
        std::string clear = cipher.Decrypt(storage.ReadAllBytes(sv::SaveGameManager::kFileName));
        sv::PlayerStats record;
        if (!record.OnLoadTemp(clear) || clear.empty()) return std::nullopt;
        return record.currencySoft;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

[[noreturn]] void SaveForever(const sv::StringCipher& cipher, int from) {
    sv::SaveGame::StorageUtilsImplLocal storage;
    sv::PlayerStats record;
    for (int progress = from + 1;; ++progress) {
        record.currencySoft = progress;
        if (storage.WriteAllText(sv::SaveGameManager::kFileName, cipher.Encrypt(record.ToJson())) != 0) _exit(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 100;
    unsigned seed = 1;
    long maxDelayUs = 20000;
    std::filesystem::path folder;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--kills" && i + 1 < argc) {
            kills = std::atoi(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--max-delay-us" && i + 1 < argc) {
            maxDelayUs = std::atol(argv[++i]);
        } else {
            folder = arg;
        }
    }
    if (folder.empty() || kills <= 0 || maxDelayUs <= 0) {
        std::fprintf(stderr, "usage: sorvanta-save-kill [--kills N] [--seed S] [--max-delay-us U] DATA_FOLDER\n");
        return 2;
    }
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    sv::Paths::SetDataFolder(folder);
    sv::Settings::SetCurrent(sv::Settings::Load(sv::Paths::AssetFolder() / "settings.json", folder / "settings.json"));
    const sv::StringCipher cipher = sv::StringCipher::FromSettings();

    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, maxDelayUs);
    int progress = 0;
    int torn = 0;
    for (int kill = 0; kill < kills; ++kill) {
        pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) SaveForever(cipher, progress);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            std::fprintf(stderr, "kill %d: the saving process failed by itself (status %d)\n", kill,
                         WEXITSTATUS(status));
            return 1;
        }
        std::optional<int> found = ReadProgress(cipher);
        // Before the first whole write there is no file, which is the old (empty) progress.
        bool noFileYet = progress == 0 && !std::filesystem::exists(folder / sv::SaveGameManager::kFileName);
        if (noFileYet) continue;
        if (!found || *found < progress) {
            std::fprintf(stderr, "kill %d: the save holds %s where progress %d or newer was due\n", kill,
                         found ? std::to_string(*found).c_str() : "nothing readable", progress);
            ++torn;
            break;
        }
        progress = *found;
    }
    // Temporary files of killed writes may stay behind; they never replace the save.
    if (torn) return 1;
    std::printf("%d kills while saving, each left a whole save (last progress %d)\n", kills, progress);
    return 0;
}
