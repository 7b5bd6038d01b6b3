/*
 * Passes custom keys on to the crash-keys file, and at start checks on a worker that the
 * diagnostics folder can be created.
 */
#include "app/analytics/FirebaseManager.h"

#include <filesystem>

#include "app/analytics/DiagnosticsFiles.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"

namespace sv {

void FirebaseManager::SetCustomKey(std::string_view key, std::string_view value) {
    DiagnosticsFiles::SetCrashKey(key, value);
}

void FirebaseManager::Start() {
    // Worked out before the worker starts and captured by value, so the worker's code does not use
    // this component.
    std::filesystem::path folder = DiagnosticsFiles::Folder();
    // The check runs on a worker and only stores its answer.
    MainThread::RunWorker(
        Id(),
        [folder] {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            // An empty text stands for success; the callback below sets app only then.
            return error ? error.message() : std::string();
        },
        [this](std::string problem) {
            if (problem.empty()) {
                app = true;
                Log::Info("[FirebaseManager] Dependency check completed");
            } else {
                Log::Error("[FirebaseManager] Could not resolve all dependencies: {}", problem);
            }
        });
}

}  // namespace sv
