// The text every shader stage starts with, and the engine's own copy shader.
#include "engine/render/ShaderProgram.h"

namespace sv::gpu {

// Returns one constant GLSL text whose #ifdef branches shape it for each stage and variant, so
// SV_VERTEX or SV_FRAGMENT and the keyword defines must stand ahead of it, after the #version line
// that it doesn't contain. Both stages see the same std140 block, whose member order and padding
// the buffer filled on the C++ side must match. Under VSM, a vertex stage has to call
// SvPassShadowCoord before SvLight can shade: SvSunShadow compares that interpolated depth, bias
// already subtracted, with the map's moments. SvFullScreenVertex needs a three-vertex draw: ids 0,
// 1, 2 give uv (0,0), (2,0), (0,2), hence corners (-1,-1), (3,-1), (-1,3).
const char* PreludeSource() {
    return R"GLSL(
precision highp float;
precision highp int;

// Per camera; filled once per camera render (see FrameUniforms).
layout(std140) uniform SvFrame {
    mat4 sv_MatrixV;
    mat4 sv_MatrixP;
    mat4 sv_MatrixVP;
    mat4 sv_MatrixInvV;
    vec4 sv_CameraPosition;    // xyz; w 1 when orthographic
    vec4 sv_ProjectionParams;  // near, far, 1/far
    vec4 sv_ScreenParams;      // width, height, 1/width, 1/height in pixels
    vec4 sv_Time;              // t, t/20, t*2, delta (seconds)
    vec4 sv_SunDirection;      // toward the sun; w 1 when there is one
    vec4 sv_SunColor;
    vec4 sv_PointLightPosition[2];  // w = 1 / range^2, 0 when off
    vec4 sv_PointLightColor[2];
    vec4 sv_AmbientColor;
    vec4 sv_FogColor;
    vec4 sv_FogParams;         // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
    vec4 sv_SkyTopColor;
    vec4 sv_SkyHorizonColor;
    vec4 sv_SkyGroundColor;
    vec4 sv_ReflectionParams;  // intensity
};

uniform mat4 sv_ObjectToWorld;
uniform mat4 sv_WorldToObject;

#ifdef SV_VERTEX
layout(location = 0) in vec3 sv_Position;
layout(location = 1) in vec3 sv_Normal;
layout(location = 2) in vec4 sv_Tangent;
layout(location = 3) in vec2 sv_UV0;
layout(location = 4) in vec2 sv_UV1;
layout(location = 5) in vec4 sv_Color;

vec3 SvObjectToWorldPos(vec3 p) { return (sv_ObjectToWorld * vec4(p, 1.0)).xyz; }
// Multiplying from the left by the inverse is the inverse transpose: right for scaled objects.
vec3 SvObjectToWorldNormal(vec3 n) { return normalize(n * mat3(sv_WorldToObject)); }
vec4 SvWorldToClip(vec3 p) { return sv_MatrixVP * vec4(p, 1.0); }
// One triangle over the whole target for image steps (drawn with no vertex arrays); uv runs 0..1 over the target.
vec4 SvFullScreenVertex(out vec2 uv) {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = p;
    return vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef VSM
// The sun's soft shadows are looked up in a variance shadow map published by the game: the depth and its square as
// seen from the sun, over a box of the world, with the matrix that maps world positions into it. The sun's camera is
// orthographic, so a point's place in the map is affine in its world position: worked out at the vertices, it
// interpolates exactly across every triangle, and each pixel is spared the matrix.
uniform mat4 _ShadowMatrix;
uniform float _ShadowBias;
#ifdef SV_VERTEX
out vec3 vShadowCoord;
// A lit stage's vertices hand on where they fall in the map: xy its texture coordinates, z the depth as the map
// stores it (about the middle of the light's range, where half floats are most precise) less the bias.
void SvPassShadowCoord(vec3 worldPos) {
    vec3 c = (_ShadowMatrix * vec4(worldPos, 1.0)).xyz;
    vShadowCoord = vec3(c.xy, (c.z - 0.5) * 2.0 - _ShadowBias);
}
#else
in vec3 vShadowCoord;
#endif
#endif

// 1 where there is no fog, 0 where the fog colour covers everything; `dist` in world units from the camera.
float SvFogFactor(float dist) {
    float mode = sv_FogParams.x;
    if (mode < 0.5) return 1.0;
    if (mode < 1.5) return clamp((sv_FogParams.w - dist) / max(sv_FogParams.w - sv_FogParams.z, 1e-4), 0.0, 1.0);
    float d = sv_FogParams.y * dist;
    if (mode < 2.5) return clamp(exp(-d), 0.0, 1.0);
    return clamp(exp(-d * d), 0.0, 1.0);
}
vec3 SvApplyFog(vec3 color, float fog) { return mix(sv_FogColor.rgb, color, fog); }

// The gradient sky in a world direction.
vec3 SvSkyGradient(vec3 dir) {
    float h = normalize(dir).y;
    if (h >= 0.0) return mix(sv_SkyHorizonColor.rgb, sv_SkyTopColor.rgb, pow(h, 0.6));
    return mix(sv_SkyHorizonColor.rgb, sv_SkyGroundColor.rgb, pow(-h, 0.4));
}

// From a point toward the camera (an orthographic camera's looks along one direction).
vec3 SvViewDirection(vec3 worldPos) {
    return sv_CameraPosition.w > 0.5 ? -sv_MatrixInvV[2].xyz : normalize(sv_CameraPosition.xyz - worldPos);
}

// The share of the sky a surface of `reflectivity` reflects toward the camera: grazing angles reflect more.
float SvReflectionAmount(float reflectivity, vec3 n, vec3 v) {
    float facing = 1.0 - max(dot(n, v), 0.0);
    float fresnel = facing * facing * facing * facing * facing;
    return clamp(reflectivity * (0.3 + 0.7 * fresnel), 0.0, 1.0);
}

#ifdef SV_FRAGMENT
layout(location = 0) out vec4 sv_Target;
uniform samplerCube sv_ReflectionCube;

// 1 for any finite values. The driver drops the vertex outputs that no fragment reads and compiles the vertex stage
// without them: a fragment stage that has no use for some outputs of a vertex stage shared with other shaders scales
// by this what it reads of them, so that the stage compiles as for the others and shares their machine code.
float SvKeepsOutputs(vec4 unused) { return step(-3.0e38, unused.x + unused.y + unused.z + unused.w); }

struct SvSurface {
    vec3 albedo;
    vec3 normal;        // world space, need not be unit length
    vec3 emission;
    float specular;     // highlight strength 0..1
    float smoothness;   // 0 rough .. 1 mirror
    float reflectivity; // share of the sky reflection facing the camera; grazing angles reflect more
};

#ifdef VSM
// The share of the sun's light that reaches the pixel, from the map's moments at its place (vShadowCoord). An empty
// texel (zero) and anything outside the map read as lit.
uniform sampler2D _ShadowTex;
uniform float _ShadowIntensity;
uniform float _ShadowVarianceEpsilon;
float SvSunShadow() {
    vec2 c = vShadowCoord.xy;
    float d = vShadowCoord.z;
    if (c.x <= 0.0 || c.y <= 0.0 || c.x >= 1.0 || c.y >= 1.0 || d + _ShadowBias >= 1.0) return 1.0;
    vec2 m = texture(_ShadowTex, c).rg;
    if (m.x == 0.0 && m.y == 0.0) return 1.0;
    if (d <= m.x) return 1.0;
    float variance = max(m.y - m.x * m.x, _ShadowVarianceEpsilon);
    float diff = d - m.x;
    // The upper bound of the share of light, with the faint bleeding where casters overlap cut away.
    float lit = clamp((variance / (variance + diff * diff) - 0.25) / 0.75, 0.0, 1.0);
    return mix(1.0, lit, _ShadowIntensity);
}
#else
float SvSunShadow() { return 1.0; }
#endif

// The point lights a shader declaring the group "_ SV_ONE_POINT_LIGHT SV_NO_POINT_LIGHTS" shades: the quality
// preset's count, selected by the frame (unused ones would still cost every pixel their shading).
#if defined(SV_NO_POINT_LIGHTS)
#define SV_POINT_LIGHTS 0
#elif defined(SV_ONE_POINT_LIGHT)
#define SV_POINT_LIGHTS 1
#else
#define SV_POINT_LIGHTS 2
#endif

// Sun, up to two point lights, hemisphere ambient and the sky reflection.
vec3 SvLight(SvSurface s, vec3 worldPos) {
    vec3 n = normalize(s.normal);
    vec3 v = SvViewDirection(worldPos);
    float shininess = exp2(10.0 * s.smoothness + 1.0);
    vec3 diffuse = sv_AmbientColor.rgb * mix(0.7, 1.15, n.y * 0.5 + 0.5);
    vec3 highlight = vec3(0.0);
    if (sv_SunDirection.w > 0.5) {
        vec3 l = sv_SunDirection.xyz;
        float ndl = max(dot(n, l), 0.0);
        float shadow = ndl > 0.0 ? SvSunShadow() : 1.0;
        diffuse += sv_SunColor.rgb * ndl * shadow;
        highlight += sv_SunColor.rgb * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * step(0.0, ndl) * shadow;
    }
    for (int i = 0; i < SV_POINT_LIGHTS; ++i) {
        if (sv_PointLightPosition[i].w <= 0.0) continue;
        vec3 toLight = sv_PointLightPosition[i].xyz - worldPos;
        float d2 = dot(toLight, toLight);
        float fade = clamp(1.0 - d2 * sv_PointLightPosition[i].w, 0.0, 1.0);
        fade *= fade;
        vec3 l = toLight * inversesqrt(max(d2, 1e-6));
        float ndl = max(dot(n, l), 0.0);
        diffuse += sv_PointLightColor[i].rgb * ndl * fade;
        highlight += sv_PointLightColor[i].rgb * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * fade;
    }
    vec3 color = s.albedo * diffuse + highlight * s.specular + s.emission;
    if (s.reflectivity > 0.0) {
        float amount = SvReflectionAmount(s.reflectivity, n, v);
        vec3 sky = textureLod(sv_ReflectionCube, reflect(-v, n), (1.0 - s.smoothness) * 5.0).rgb;
        color = mix(color, sky * sv_ReflectionParams.x, amount);
    }
    return color;
}

// A nine-tap gaussian blur along `step` (the texture distance between taps) with `pairs` (up to 4) taps each side.
// The caller passes the count from a property, not a constant, so that the loop stays a loop, and the weights turn
// through a vector rather than being looked up: unrolled or indexed, the software rasteriser would generate several
// times the code when the pass is first drawn.
// The side taps stand a quarter step nearer the centre: with a filtered texture and a step of two texels each then
// falls between two texels and takes both, where on the texels' centres it would leave every other row out and the
// blur would show bands.
vec4 SvGaussianBlur(sampler2D tex, vec2 uv, vec2 step, int pairs) {
    vec4 c = texture(tex, uv) * 0.2270;
    vec4 w = vec4(0.1945, 0.1216, 0.0540, 0.0162);
    for (int i = 1; i <= pairs; ++i) {
        vec2 offset = step * (float(i) - 0.25);
        c += texture(tex, uv + offset) * w.x;
        c += texture(tex, uv - offset) * w.x;
        w = w.yzwx;
    }
    return c;
}
#endif
)GLSL";
}

}  // namespace sv::gpu
