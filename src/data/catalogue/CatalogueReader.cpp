/*
 * Turns a JSON file into a checked object and reads typed fields from it, throwing CatalogueError
 * at the first fault. Getters without a fallback go through Field, which demands that the field
 * exists; those with one ask Has first, so an absent field gives the fallback but a present field
 * of the wrong type still fails. SetRecord has to be called before a record is read, since Fail
 * puts the stored record name in its message.
 */
#include "data/catalogue/CatalogueReader.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace sv {

// Binary mode hands the bytes to the parser without newline translation. An empty file opens
// normally and then ends as a parse error, reported under the file's name like other syntax
// errors.
CatalogueReader::json CatalogueReader::ParseFile(const std::filesystem::path& folder, const std::string& file) {
    std::ifstream in(folder / file, std::ios::binary);
    if (!in) throw CatalogueError(fmt::format("{}: the file cannot be read (in {})", file, folder.string()));
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        json root = json::parse(buffer.str());
        if (!root.is_object()) throw CatalogueError(fmt::format("{}: the file must hold a JSON object", file));
        return root;
    } catch (const json::parse_error& e) {
        throw CatalogueError(fmt::format("{}: {}", file, e.what()));
    }
}

void CatalogueReader::Fail(std::string_view field, std::string_view problem) const {
    throw CatalogueError(fmt::format("{}: record '{}': field '{}': {}", _file, _record, field, problem));
}

// The result refers into the passed object, so that object must outlive it. A field holding null
// counts as present and is left to the caller's type check.
const CatalogueReader::json& CatalogueReader::Field(const json& o, const char* field) const {
    if (!o.is_object()) Fail(field, "the record is not a JSON object");
    auto it = o.find(field);
    if (it == o.end()) Fail(field, "missing");
    return *it;
}

std::string CatalogueReader::String(const json& o, const char* field) const {
    const json& v = Field(o, field);
    if (!v.is_string()) Fail(field, "must be a text");
    return v.get<std::string>();
}

std::string CatalogueReader::String(const json& o, const char* field, const std::string& fallback) const {
    return Has(o, field) ? String(o, field) : fallback;
}

// Reading into a wider type first lets 3000000000 fail as out of range instead of wrapping in the
// cast. A value written 3.0 is refused, as JSON stores it as a floating-point number.
int CatalogueReader::Int(const json& o, const char* field) const {
    const json& v = Field(o, field);
    if (!v.is_number_integer()) Fail(field, "must be a whole number");
    long long n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(field, "out of range");
    return static_cast<int>(n);
}

int CatalogueReader::Int(const json& o, const char* field, int fallback) const {
    return Has(o, field) ? Int(o, field) : fallback;
}

float CatalogueReader::Float(const json& o, const char* field, float fallback) const {
    if (!Has(o, field)) return fallback;
    const json& v = Field(o, field);
    if (!v.is_number()) Fail(field, "must be a number");
    return v.get<float>();
}

bool CatalogueReader::Bool(const json& o, const char* field, bool fallback) const {
    if (!Has(o, field)) return fallback;
    const json& v = Field(o, field);
    if (!v.is_boolean()) Fail(field, "must be true or false");
    return v.get<bool>();
}

std::vector<std::string> CatalogueReader::Strings(const json& o, const char* field) const {
    std::vector<std::string> out;
    for (const json& v : ArrayOrEmpty(o, field)) {
        if (!v.is_string()) Fail(field, "must be a list of texts");
        out.push_back(v.get<std::string>());
    }
    return out;
}

const CatalogueReader::json& CatalogueReader::Array(const json& o, const char* field) const {
    const json& v = Field(o, field);
    if (!v.is_array()) Fail(field, "must be a list");
    return v;
}

// The empty list is static because a reference is returned; a local one would be gone before the
// caller could loop over it.
const CatalogueReader::json& CatalogueReader::ArrayOrEmpty(const json& o, const char* field) const {
    static const json kEmpty = json::array();
    return Has(o, field) ? Array(o, field) : kEmpty;
}

// Whole numbers are accepted beside fractions, and values are kept as written, without clamping.
glm::vec4 CatalogueReader::Color(const json& o, const char* field, glm::vec4 fallback) const {
    if (!Has(o, field)) return fallback;
    const json& v = Field(o, field);
    if (!v.is_array() || v.size() != 4) Fail(field, "must be four numbers (red, green, blue, alpha)");
    glm::vec4 c;
    for (int i = 0; i < 4; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number()) Fail(field, "must be four numbers (red, green, blue, alpha)");
        c[i] = v[static_cast<std::size_t>(i)].get<float>();
    }
    return c;
}

}  // namespace sv
