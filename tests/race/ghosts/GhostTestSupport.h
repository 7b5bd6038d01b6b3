/*
 * Helpers for checking ghost recordings against files kept in the source tree. A test builds a
 * fixture's path, reads its raw bytes, and parses the text listing beside it into a RaceRecord to
 * compare with. Parsing goes strictly left to right through labelled words separated by
 * whitespace. A missing file, a wrong label, too few numbers or an unknown flag name throws, so a
 * bad fixture stops the test instead of yielding a partial record.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "race/ghosts/RaceRecord.h"

namespace sv::test {

inline std::string GhostFixturePath(const std::string& name) {
    std::string path = SORVANTA_SOURCE_DIR;
    path += "/tests/race/ghosts/fixtures/";
    path += name;
    return path;
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing file " + path);
    // The two iterators pick the vector's range constructor, not its list of elements, and copy
    // raw bytes without skipping whitespace. An empty file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline RaceRecord::Flag::Id FlagIdNamed(const std::string& name) {
    using Id = RaceRecord::Flag::Id;
    static const std::pair<const char*, Id> names[] = {
        {"Spin", Id::Spin},           {"CrossLine", Id::CrossLine},   {"Boost", Id::Boost},     {"Brake", Id::Brake},
        {"SteerLeft", Id::SteerLeft}, {"SteerRight", Id::SteerRight}, {"Damaged", Id::Damaged}, {"Spawn", Id::Spawn}};
    for (const auto& [text, id] : names) {
        if (name == text) return id;
    }
    throw std::runtime_error("unknown flag " + name);
}

/// Reads the listing beside a fixture: a head line (result, race time, cursor, tick count) and one line a tick.
inline RaceRecord ParseGhostListing(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("missing file " + path);
    auto after = [](const std::string& word, const std::string& key) {
        // A listing that ends early leaves its words empty, so it fails here too.
        if (word.rfind(key, 0) != 0) throw std::runtime_error("expected " + key + " in " + word);
        return word.substr(key.size());
    };
    auto numbers = [](const std::string& text) {
        std::vector<std::string> parts;
        std::stringstream ss(text);
        std::string part;
        while (std::getline(ss, part, ',')) parts.push_back(part);
        return parts;
    };
    auto f = [](const std::string& s) { return std::strtof(s.c_str(), nullptr); };
    auto i = [](const std::string& s) { return static_cast<std::int32_t>(std::strtol(s.c_str(), nullptr, 10)); };

    RaceRecord record;
    std::string result, raceTime, cursor, count;
    in >> result >> raceTime >> cursor >> count;
    record.raceStateResult =
        result == "Damaged" ? RaceRecord::RaceStateResult::Damaged : RaceRecord::RaceStateResult::CrossedLine;
    record.raceTime = f(after(raceTime, "raceTime="));
    auto c = numbers(after(cursor, "cursor="));
    // The cursor is the last sampled time and then the tick index: cursor=0.15,2 sets time 0.15
    // and index 2.
    record.SetCursor(f(c.at(0)), i(c.at(1)));
    int ticks = i(after(count, "ticks="));
    for (int n = 0; n < ticks; ++n) {
        std::string t, p, q, speed, gear, at, flags;
        in >> t >> p >> q >> speed >> gear >> at >> flags;
        RaceRecord::Tick tick;
        tick.timestamp = f(after(t, "t="));
        auto pv = numbers(after(p, "p="));
        tick.px = f(pv.at(0));
        tick.py = f(pv.at(1));
        tick.pz = f(pv.at(2));
        auto qv = numbers(after(q, "q="));
        tick.qx = f(qv.at(0));
        tick.qy = f(qv.at(1));
        tick.qz = f(qv.at(2));
        tick.qw = f(qv.at(3));
        tick.speedUnits = f(after(speed, "speed="));
        tick.gear = i(after(gear, "gear="));
        auto av = numbers(after(at, "at="));
        tick.raceLocation = RaceLocation(i(av.at(0)), i(av.at(1)), f(av.at(2)));
        std::string list = after(flags, "flags=");
        // The word null means no flag list, while flags= with nothing after it makes an empty
        // list, which is a different state. In +Boost,-Spin the sign tells whether the flag is
        // enabled and the rest is its name.
        if (list != "null") {
            tick.flags.emplace();
            for (const std::string& entry : numbers(list)) {
                tick.flags->emplace_back(FlagIdNamed(entry.substr(1)), entry.at(0) == '+');
            }
        }
        record.ticks.push_back(std::move(tick));
    }
    return record;
}

}  // namespace sv::test
