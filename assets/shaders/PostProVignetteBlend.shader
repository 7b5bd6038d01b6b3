// The race camera's colour multiply and vignette alone, blended onto the picture where the camera drew it: the
// target's colour times this pass's, and its alpha made opaque, as the composite (PostProComposite.shader) leaves
// them. For a camera with no other effect on, which then draws the scene straight to its target rather than into a
// texture for the composite to read. Its factor is the composite's, worked out alike.
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma blend Zero SrcColor One Zero
#pragma property _ColorMult 1 1 1 1
#pragma property _VignettePower 0
#pragma property _VignetteThreshold 0.2

#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }

#pragma fragment
uniform vec4 _ColorMult;
uniform float _VignettePower;
uniform float _VignetteThreshold;
in vec2 vUV;

void main() {
    float r = length(vUV - 0.5) * 1.4142;
    float edge = max(r - _VignetteThreshold, 0.0) / max(1.0 - _VignetteThreshold, 1e-3);
    sv_Target = vec4(_ColorMult.rgb * (1.0 - clamp(edge * edge * _VignettePower * 0.08, 0.0, 0.85)), 1.0);
}
