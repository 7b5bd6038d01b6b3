// The model baker: builds every car model and wheel design from its source in assets/models and writes it as glTF
// 2.0 with PNG pictures, for the bundle baker to pack.
//
//   sorvanta-bake-models MODELS_DIR OUTPUT_DIR STAMP_FILE
//
// A model for which MODELS_DIR holds an artist's file (cars/<model>.gltf or .glb, wheels/<design>.gltf or .glb) is
// not generated: that file ships instead. Files are rewritten only when their bytes change and files that are no
// longer made are removed, so the output folder always matches the sources.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "visuals/model/CarModelFile.h"
#include "visuals/model/CarModeller.h"
#include "visuals/model/CarShape.h"
#include "visuals/model/WheelShape.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool HasArtistFile(const fs::path& folder, const std::string& ident) {
    return fs::exists(folder / (ident + ".gltf")) || fs::exists(folder / (ident + ".glb"));
}

/// Writes the files of one model below `output`, keeping files whose bytes are unchanged.
void WriteFiles(const fs::path& output, const std::string& folder,
                const std::map<std::string, std::vector<std::uint8_t>>& files, std::set<fs::path>& written) {
    for (const auto& [name, bytes] : files) {
        fs::path path = output / folder / name;
        written.insert(path);
        if (fs::exists(path) && fs::file_size(path) == bytes.size()) {
            std::string old = ReadFile(path);
            if (std::equal(old.begin(), old.end(), bytes.begin(), bytes.end())) continue;
        }
        fs::create_directories(path.parent_path());
        fs::path temporary = path;
        temporary += ".tmp";
        std::ofstream(temporary, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        fs::rename(temporary, path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: sorvanta-bake-models MODELS_DIR OUTPUT_DIR STAMP_FILE\n";
        return 2;
    }
    fs::path models = argv[1];
    fs::path output = argv[2];
    fs::path stamp = argv[3];
    try {
        std::vector<fs::path> sources;
        for (const auto& entry : fs::directory_iterator(models / "cars")) {
            if (entry.path().extension() == ".json") sources.push_back(entry.path());
        }
        std::sort(sources.begin(), sources.end());
        std::vector<sv::CarShape> shapes;
        for (const fs::path& source : sources)
            shapes.push_back(sv::CarShape::FromJson(ReadFile(source), source.string()));
        fs::path wheelsSource = models / "wheels.json";
        std::vector<sv::WheelStyle> wheels =
            sv::WheelStyle::ListFromJson(ReadFile(wheelsSource), wheelsSource.string());

        std::set<fs::path> written;
        int generated = 0;
        for (const sv::CarShape& shape : shapes) {
            if (HasArtistFile(models / "cars", shape.ident)) continue;
            sv::GltfModel file = sv::CarModelFile::GenerateCar(shape, sv::CarModeller::kTextureSize);
            WriteFiles(output, sv::CarModelFile::kCarsFolder, file.Write(shape.ident), written);
            ++generated;
        }
        // Every design at every size a model's wheels have, so that no wheel is scaled at run time.
        std::vector<glm::vec2> sizes;
        for (const sv::CarShape& shape : shapes) {
            glm::vec2 size(shape.wheelRadius, shape.wheelWidth);
            bool known = std::any_of(sizes.begin(), sizes.end(), [&](glm::vec2 s) {
                return sv::CarModelFile::SizeName(s.x, s.y) == sv::CarModelFile::SizeName(size.x, size.y);
            });
            if (!known) sizes.push_back(size);
        }
        for (const sv::WheelStyle& style : wheels) {
            if (HasArtistFile(models / "wheels", style.ident)) continue;
            sv::GltfModel file = sv::CarModelFile::GenerateWheels(style, sizes);
            WriteFiles(output, sv::CarModelFile::kWheelsFolder, file.Write(style.ident), written);
            ++generated;
        }

        if (fs::exists(output)) {
            std::vector<fs::path> stale;
            for (const auto& entry : fs::recursive_directory_iterator(output)) {
                if (entry.is_regular_file() && !written.count(entry.path())) stale.push_back(entry.path());
            }
            for (const fs::path& path : stale) fs::remove(path);
        }
        fs::create_directories(stamp.parent_path());
        std::ofstream(stamp) << generated << " models\n";
        std::cout << "baked " << generated << " car and wheel models\n";
    } catch (const std::exception& e) {
        std::cerr << "sorvanta-bake-models: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
