#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/catalogue/InventoryData.h"

namespace sv {

/// Reads the fields of one design-data file and names the file, record and field of any fault it finds.
class CatalogueReader {
public:
    using json = nlohmann::json;

    explicit CatalogueReader(std::string file) : _file(std::move(file)) {}

    /// Parses a file of the catalogue folder; throws CatalogueError when it is missing or not a JSON object.
    static json ParseFile(const std::filesystem::path& folder, const std::string& file);

    /// The record whose fields are read next ("CarVeltra", "leagues[2]").
    void SetRecord(std::string record) { _record = std::move(record); }

    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;

    const json& Field(const json& o, const char* field) const;
    bool Has(const json& o, const char* field) const { return o.is_object() && o.contains(field); }
    std::string String(const json& o, const char* field) const;
    std::string String(const json& o, const char* field, const std::string& fallback) const;
    int Int(const json& o, const char* field) const;
    int Int(const json& o, const char* field, int fallback) const;
    float Float(const json& o, const char* field, float fallback) const;
    bool Bool(const json& o, const char* field, bool fallback) const;
    std::vector<std::string> Strings(const json& o, const char* field) const;
    const json& Array(const json& o, const char* field) const;
    const json& ArrayOrEmpty(const json& o, const char* field) const;
    glm::vec4 Color(const json& o, const char* field, glm::vec4 fallback) const;

    /// An enumeration given by name or by number.
    template <class E>
    E Enum(const json& v, const char* field, const std::vector<std::pair<std::string_view, E>>& names) const {
        if (v.is_string()) {
            for (const auto& [name, value] : names) {
                if (v.get<std::string>() == name) return value;
            }
        } else if (v.is_number_integer()) {
            for (const auto& [name, value] : names) {
                if (v.get<int>() == static_cast<int>(value)) return value;
            }
        }
        Fail(field, "unknown value " + v.dump());
    }
    template <class E>
    E Enum(const json& o, const char* field, const std::vector<std::pair<std::string_view, E>>& names,
           E fallback) const {
        return Has(o, field) ? Enum(Field(o, field), field, names) : fallback;
    }

private:
    std::string _file;
    std::string _record;
};

/// Loads and checks the whole catalogue from the JSON files of a folder.
void LoadCatalogue(InventoryData& inventory, const std::filesystem::path& folder);

}  // namespace sv
