// The race camera's last pass: the scene from "_ColorTex" with depth of field, the radial speed blur, a colour
// multiply, a vignette, rain drops on the lens and a sun flare, each switched by its keyword but the vignette, which a
// "_VignettePower" of 0 leaves out: the camera states switch it often, and each variant costs its own code.
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma multi_compile _ POSTPRO_DOF_ENABLED
#pragma multi_compile _ POSTPRO_RADIAL_BLUR_ENABLED
#pragma multi_compile _ POSTPRO_RAINDROPS_ENABLED
#pragma multi_compile _ POSTPRO_LENSFLARE_ENABLED
#pragma property _ColorTex black
#pragma property _DepthTex white
#pragma property _BlurTex black
#pragma property _RadialBlurTex black
#pragma property _ColorMult 1 1 1 1
#pragma property _VignettePower 0
#pragma property _VignetteThreshold 0.2
#pragma property _DOFFocusDistance 0.1
#pragma property _DOFNearFocusRange 0.01
#pragma property _DOFFarFocusRange 0.02
#pragma property _DOFExposure 1
#pragma property _LensFlareConfig 0.5 0.5 0.05 0

#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }

#pragma fragment
uniform sampler2D _ColorTex;
uniform sampler2D _DepthTex;
uniform sampler2D _BlurTex;
uniform sampler2D _RadialBlurTex;
uniform vec4 _ColorMult;
uniform float _VignettePower;
uniform float _VignetteThreshold;
uniform float _DOFFocusDistance;
uniform float _DOFNearFocusRange;
uniform float _DOFFarFocusRange;
uniform float _DOFExposure;
uniform vec4 _LensFlareConfig;
in vec2 vUV;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// Drops on the lens: each cell of a grid holds one drop that fades in, runs a little and dries, at its own pace.
// Returns the bend of the picture (xy) and a rim highlight (z).
vec3 Raindrops(vec2 uv) {
    float aspect = sv_ScreenParams.x / max(sv_ScreenParams.y, 1.0);
    vec3 result = vec3(0.0);
    for (int layer = 0; layer < 2; ++layer) {
        float cells = layer == 0 ? 7.0 : 12.0;
        vec2 grid = vec2(uv.x * aspect, uv.y) * cells;
        vec2 cell = floor(grid);
        float seed = Hash(cell + float(layer) * 17.0);
        float life = fract(sv_Time.x * (0.12 + 0.2 * seed) + seed * 7.0);
        vec2 centre = vec2(0.2 + 0.6 * Hash(cell + 3.1), 0.85 - 0.5 * life * Hash(cell + 9.7));
        vec2 d = (fract(grid) - centre) * vec2(1.0, 0.8);
        float radius = (0.12 + 0.22 * Hash(cell + 5.3)) * (1.0 - life * 0.6) * step(0.35, seed);
        float r = length(d);
        float inside = 1.0 - smoothstep(radius * 0.85, radius, r);
        float fade = smoothstep(0.0, 0.1, life) * (1.0 - smoothstep(0.75, 1.0, life));
        // A drop is a small lens: it bends the picture behind it, darkens at its rim and catches the light on
        // its upper side.
        result.xy += -d / max(radius, 1e-3) * inside * fade * 0.21 / cells;
        float rim = smoothstep(radius * 0.6, radius * 0.95, r);
        float glint = smoothstep(0.0, radius, d.y) * (1.0 - smoothstep(radius * 0.3, radius * 0.7, length(d - vec2(0.0, radius * 0.45))));
        result.z += (glint * 0.35 - rim * 0.12) * inside * fade;
    }
    return result;
}

void main() {
    vec2 uv = vUV;
#ifdef POSTPRO_RAINDROPS_ENABLED
    vec3 drops = Raindrops(uv);
    uv = clamp(uv + drops.xy, vec2(0.0), vec2(1.0));
#endif
    vec3 c = texture(_ColorTex, uv).rgb;
#ifdef POSTPRO_DOF_ENABLED
    // The depth buffer's value made linear between the near and the far plane, 0 .. 1.
    float n = sv_ProjectionParams.x;
    float f = sv_ProjectionParams.y;
    float zNdc = texture(_DepthTex, uv).r * 2.0 - 1.0;
    float linear = (2.0 * n * f / (f + n - zNdc * (f - n)) - n) / max(f - n, 1e-4);
    float away = linear - _DOFFocusDistance;
    float blur = away < 0.0 ? clamp(-away / max(_DOFNearFocusRange, 1e-5), 0.0, 1.0)
                            : clamp(away / max(_DOFFarFocusRange, 1e-5), 0.0, 1.0);
    c = mix(c, texture(_BlurTex, uv).rgb * _DOFExposure, blur);
#endif
#ifdef POSTPRO_RADIAL_BLUR_ENABLED
    vec4 radial = texture(_RadialBlurTex, uv);
    c = mix(c, radial.rgb, radial.a);
#endif
    c *= _ColorMult.rgb;
    float r = length(vUV - 0.5) * 1.4142;
    float edge = max(r - _VignetteThreshold, 0.0) / max(1.0 - _VignetteThreshold, 1e-3);
    c *= 1.0 - clamp(edge * edge * _VignettePower * 0.08, 0.0, 0.85);
#ifdef POSTPRO_RAINDROPS_ENABLED
    c += vec3(0.8, 0.85, 0.9) * drops.z;
#endif
#ifdef POSTPRO_LENSFLARE_ENABLED
    // A glow round the sun, a horizontal streak, and ghosts on the line from the sun through the middle.
    vec2 sun = _LensFlareConfig.xy;
    float size = max(_LensFlareConfig.z, 1e-3);
    float intensity = _LensFlareConfig.w;
    float aspect = sv_ScreenParams.x / max(sv_ScreenParams.y, 1.0);
    vec2 toSun = (vUV - sun) * vec2(aspect, 1.0);
    float dist = length(toSun);
    vec3 flare = vec3(1.0, 0.92, 0.75) * (exp(-dist * dist / (size * size * 2.5)) * 1.1 + 0.25 * exp(-dist / (size * 6.0)));
    flare += vec3(1.0, 0.85, 0.6) * exp(-abs(toSun.y) / (size * 0.08)) * exp(-abs(toSun.x) / (size * 9.0)) * 0.5;
    vec2 axis = vec2(0.5) - sun;
    const vec3 tints[4] = vec3[4](vec3(0.5, 0.8, 1.0), vec3(1.0, 0.6, 0.3), vec3(0.6, 1.0, 0.6), vec3(0.8, 0.5, 1.0));
    const float places[4] = float[4](0.55, 0.9, 1.35, 1.75);
    const float sizes[4] = float[4](1.6, 0.8, 2.4, 1.1);
    for (int i = 0; i < 4; ++i) {
        vec2 ghost = (vUV - (sun + axis * places[i])) * vec2(aspect, 1.0);
        float g = length(ghost) / (size * sizes[i]);
        flare += tints[i] * (1.0 - smoothstep(0.7, 1.0, g)) * 0.12 * (0.6 + 0.4 * g);
    }
    c += flare * intensity;
#endif
    sv_Target = vec4(c, 1.0);
}
