// The asset baker: turns the text sources under assets/ into bundles (zip archives) at build time.
//
//   sorvanta-bake ASSETS_DIR BUNDLES_JSON BUNDLE_NAME OUTPUT_FILE DEPFILE [GENERATED_DIR]
//
// GENERATED_DIR holds files made from the sources at build time (the car and wheel models as glTF), laid out as
// assets/ is; a file of the same name under ASSETS_DIR wins.
//
// A bundle takes the files that match its patterns. Vector art (.svg) becomes PNG; everything else is stored as it
// is (glTF models, PNG pictures, JSON data, shaders, note data). The archive is reproducible: entries sorted by
// name, fixed timestamps, fixed compression. The depfile lists every input so that the build re-bakes a bundle only
// when one of them changes.
//
// A bundle may also take pictures that an installed package provides ("system": {"folder", "include", "exclude",
// "upperCase"}): the files of that folder that match its patterns, stored at the bundle's root under their own
// names, upper-cased when asked (the country flags are named by their upper-case codes).
#include <librsvg/rsvg.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

/// Glob with `?` (one character), `*` (within one folder) and `**` (any depth), over paths relative to the asset
/// folder.
bool Matches(std::string_view pattern, std::string_view path) {
    if (pattern.empty()) return path.empty();
    if (pattern.starts_with("**")) {
        std::string_view rest = pattern.substr(2);
        if (rest.starts_with("/")) rest = rest.substr(1);
        for (std::size_t i = 0; i <= path.size(); ++i) {
            if (Matches(rest, path.substr(i))) return true;
        }
        return false;
    }
    if (pattern[0] == '*') {
        for (std::size_t i = 0; i <= path.size(); ++i) {
            if (i > 0 && path[i - 1] == '/') break;
            if (Matches(pattern.substr(1), path.substr(i))) return true;
        }
        return false;
    }
    if (pattern[0] == '?') return !path.empty() && path[0] != '/' && Matches(pattern.substr(1), path.substr(1));
    return !path.empty() && pattern[0] == path[0] && Matches(pattern.substr(1), path.substr(1));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WritePng(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

/// Rasterises an SVG at `scale` times its own size into PNG bytes.
std::string SvgToPng(const fs::path& path, double scale) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error(path.string() + ": " + message);
    }
    gdouble width = 0;
    gdouble height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        g_object_unref(handle);
        throw std::runtime_error(path.string() + ": the SVG needs a width and a height");
    }
    int w = std::max(1, static_cast<int>(width * scale + 0.5));
    int h = std::max(1, static_cast<int>(height * scale + 0.5));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(w), double(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::string message = error ? error->message : "render failed";
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        throw std::runtime_error(path.string() + ": " + message);
    }
    cairo_surface_flush(surface);
    // Cairo stores premultiplied BGRA; PNG wants straight RGBA.
    const unsigned char* src = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = src + y * stride + x * 4;
            unsigned char* q = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            unsigned a = p[3];
            auto unpremultiply = [a](unsigned c) {
                return a ? static_cast<unsigned char>(std::min(255u, (c * 255 + a / 2) / a)) : 0;
            };
            q[0] = unpremultiply(p[2]);
            q[1] = unpremultiply(p[1]);
            q[2] = unpremultiply(p[0]);
            q[3] = static_cast<unsigned char>(a);
        }
    }
    cairo_surface_destroy(surface);
    std::string png;
    stbi_write_png_to_func(WritePng, &png, w, h, 4, rgba.data(), w * 4);
    return png;
}

struct Entry {
    std::string name;  ///< Path inside the bundle.
    std::string bytes;
    fs::path source;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::cerr << "usage: sorvanta-bake ASSETS_DIR BUNDLES_JSON BUNDLE_NAME OUTPUT_FILE DEPFILE [GENERATED_DIR]\n";
        return 2;
    }
    fs::path assets = argv[1];
    fs::path manifest = argv[2];
    std::string bundleName = argv[3];
    fs::path output = argv[4];
    fs::path depfile = argv[5];
    fs::path generated = argc == 7 ? fs::path(argv[6]) : fs::path();
    try {
        nlohmann::json bundles = nlohmann::json::parse(ReadFile(manifest));
        const nlohmann::json* bundle = nullptr;
        for (auto& b : bundles.at("bundles")) {
            if (b.at("name") == bundleName) bundle = &b;
        }
        if (!bundle) throw std::runtime_error(manifest.string() + ": no bundle named " + bundleName);
        double svgScale = bundle->value("svgScale", 1.0);
        std::vector<std::string> patterns = bundle->at("include").get<std::vector<std::string>>();

        std::vector<Entry> entries;
        std::set<std::string> names;
        auto collect = [&](const fs::path& root) {
            if (root.empty() || !fs::exists(root)) return;
            std::vector<fs::path> files;
            for (auto& item : fs::recursive_directory_iterator(root)) {
                if (item.is_regular_file()) files.push_back(item.path());
            }
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) {
                std::string relative = fs::relative(file, root).generic_string();
                bool included = std::any_of(patterns.begin(), patterns.end(),
                                            [&](const std::string& p) { return Matches(p, relative); });
                if (!included) continue;
                Entry e;
                e.source = file;
                if (file.extension() == ".svg") {
                    e.name = fs::path(relative).replace_extension(".png").generic_string();
                    e.bytes = SvgToPng(file, svgScale);
                } else {
                    e.name = relative;
                    e.bytes = ReadFile(file);
                }
                if (!names.insert(e.name).second) continue;
                entries.push_back(std::move(e));
            }
        };
        collect(assets);
        collect(generated);
        if (auto system = bundle->find("system"); system != bundle->end()) {
            fs::path folder = system->at("folder").get<std::string>();
            if (!fs::is_directory(folder)) throw std::runtime_error(folder.string() + ": no such folder");
            auto wanted = system->at("include").get<std::vector<std::string>>();
            auto unwanted = system->value("exclude", std::vector<std::string>{});
            bool upperCase = system->value("upperCase", false);
            auto matchesAny = [](const std::vector<std::string>& list, const std::string& name) {
                return std::any_of(list.begin(), list.end(), [&](const std::string& p) { return Matches(p, name); });
            };
            std::vector<fs::path> files;
            for (auto& item : fs::directory_iterator(folder)) {
                if (item.is_regular_file()) files.push_back(item.path());
            }
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) {
                std::string name = file.filename().string();
                if (!matchesAny(wanted, name) || matchesAny(unwanted, name)) continue;
                Entry e;
                e.source = file;
                e.name = name;
                if (upperCase) {
                    std::string stem = file.stem().string();
                    std::transform(stem.begin(), stem.end(), stem.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                    e.name = stem + file.extension().string();
                }
                e.bytes = ReadFile(file);
                if (!names.insert(e.name).second) continue;
                entries.push_back(std::move(e));
            }
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

        fs::create_directories(output.parent_path());
        fs::path temporary = output;
        temporary += ".tmp";
        fs::remove(temporary);
        int error = 0;
        zip_t* zip = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!zip) throw std::runtime_error(output.string() + ": cannot create the bundle");
        for (auto& e : entries) {
            zip_source_t* source = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
            zip_int64_t index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0) throw std::runtime_error(e.name + ": " + zip_strerror(zip));
            // Fixed time and compression make the same sources give the same bytes.
            zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), 315532800, 0);
            bool compressible = !(e.name.ends_with(".png") || e.name.ends_with(".jpg"));
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                     compressible ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
        }
        if (zip_close(zip) != 0) throw std::runtime_error(output.string() + ": " + zip_strerror(zip));
        if (entries.empty()) {
            // libzip writes no file for an empty archive; an empty bundle is still a valid one.
            static const char kEmptyZip[22] = {'P', 'K', 5, 6};
            std::ofstream(temporary, std::ios::binary).write(kEmptyZip, sizeof(kEmptyZip));
        }
        fs::rename(temporary, output);

        std::ofstream dep(depfile);
        dep << output.string() << ":";
        dep << " \\\n  " << manifest.string();
        for (auto& e : entries) dep << " \\\n  " << e.source.string();
        dep << "\n";
        std::cout << "baked " << bundleName << ": " << entries.size() << " assets\n";
    } catch (const std::exception& e) {
        std::cerr << "sorvanta-bake: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
