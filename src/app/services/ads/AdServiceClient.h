#pragma once

#include <string>

#include "engine/services/AdService.h"

namespace sv {

/// What the clients of the ads service share, whatever the format: the initialisation that picks the format's ad
/// unit once and logs its result on every call, and the unit callbacks that each write their line to the log.
class AdServiceClient {
public:
    /// `logName` heads the log lines ("[<logName>] OnAdLoaded"); `format` picks the ad unit (see AdUnitIdFor).
    AdServiceClient(const char* logName, const char* format) : _logName(logName), _format(format) {}

    bool initialized() const { return _initialized; }
    const std::string& adUnitId() const { return _adUnitId; }

    /// The first call marks the client initialised and picks its ad unit; every call logs the result.
    void InitializeOnce();
    /// `callbacks` with each event also logged after it has run, leaving-the-application included.
    AdCallbacks Logged(AdCallbacks callbacks) const;

private:
    const char* _logName;
    const char* _format;
    bool _initialized = false;
    std::string _adUnitId;
};

}  // namespace sv
