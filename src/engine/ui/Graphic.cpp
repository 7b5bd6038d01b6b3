#include "engine/ui/Graphic.h"

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace sv {

void UIMesh::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(bl);
    vertices.push_back(tl);
    vertices.push_back(tr);
    vertices.push_back(br);
    // Clockwise front faces seen from the camera (looking along +z).
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

void UIMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

glm::vec4 Sprite::UvRect() const {
    glm::vec2 size(std::max(textureSize.x, 1), std::max(textureSize.y, 1));
    return {pixels.x / size.x, pixels.y / size.y, (pixels.x + pixels.width) / size.x,
            (pixels.y + pixels.height) / size.y};
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture2D> texture) {
    auto sprite = std::make_shared<Sprite>();
    if (texture) {
        sprite->textureSize = {texture->Width(), texture->Height()};
        sprite->pixels = {0.0f, 0.0f, float(texture->Width()), float(texture->Height())};
    }
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Region(std::shared_ptr<Texture2D> texture, sv::Rect pixels, glm::vec4 border) {
    auto sprite = Whole(std::move(texture));
    sprite->pixels = pixels;
    sprite->border = border;
    return sprite;
}

RectTransform& Graphic::Rect() const {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) throw MissingReferenceError("a graphic needs a RectTransform");
    return *rt;
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::SetColor(glm::vec4 c) {
    if (c == color) return;
    color = c;
    _dirty = true;
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    material = std::move(m);
}

const UIMesh& Graphic::Mesh() {
    sv::Rect r = Rect().LocalRect();
    if (_dirty || r != _builtRect || color != _builtColor) {
        _mesh.Clear();
        _parts.clear();
        // Cleared first: a graphic may read its own rectangle or colour while it builds.
        _builtRect = r;
        _builtColor = color;
        _dirty = false;
        PopulateMesh(_mesh);
        PopulateExtraParts(_parts);
        ++_meshVersion;
    }
    return _mesh;
}

bool Graphic::Raycast(glm::vec2 localPoint) const {
    return Rect().LocalRect().Contains(localPoint);
}

}  // namespace sv
