// The garage viewer's picture as the interface draws it: the showroom from "_MainTex" (the viewer's colour texture)
// with a depth of field around the car, an exposure and a vignette, tinted and clipped as any interface graphic.
// Drawn straight into the menu's frame, so the finished picture is never written to a texture of its own.
// "_Ilu" (the focus, 0 .. 1) lifts the light a touch when the camera stands far from the car.
// The vignette's curve is that of "_VignettePower" 10 unless GARAGE_VIGNETTE_ANY_POWER takes the property's own.
#pragma tag RenderType Transparent
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma zwrite off
#pragma ztest Always
#pragma cull off
#pragma multi_compile _ GARAGE_VIGNETTE_ANY_POWER
#pragma property _Color 1 1 1 1
#pragma property _MainTex black
#pragma property _BlurTex black
#pragma property _DepthTex white
#pragma property _Exposure 1
#pragma property _FocusDistance 0.1
#pragma property _NearFocusRange 0.08
#pragma property _FarFocusRange 0.16
#pragma property _VignettePower 10
#pragma property _VignetteThreshold 0.2
#pragma property _Ilu 0
#pragma property _Near 0.3
#pragma property _Far 60

#pragma vertex
out vec2 vUV;
out vec4 vColor;
out vec2 vCanvas;
flat out vec4 vClip;

void main() {
    vUV = sv_UV0;
    vColor = sv_Color;
    vCanvas = sv_Position.xy;
    vClip = sv_Tangent;
    gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position));
}

#pragma fragment
uniform sampler2D _MainTex;
uniform sampler2D _BlurTex;
uniform sampler2D _DepthTex;
uniform vec4 _Color;
uniform float _Exposure;
uniform float _FocusDistance;
uniform float _NearFocusRange;
uniform float _FarFocusRange;
uniform float _VignettePower;
uniform float _VignetteThreshold;
uniform float _Ilu;
uniform float _Near;
uniform float _Far;
in vec2 vUV;
in vec4 vColor;
in vec2 vCanvas;
flat in vec4 vClip;

void main() {
    vec4 sharp = texture(_MainTex, vUV);
    // The depth buffer's value made linear between the near and the far plane, 0 .. 1.
    float zNdc = texture(_DepthTex, vUV).r * 2.0 - 1.0;
    float n = _Near;
    float f = _Far;
    // What is worked out from the values alone is divided once, not at every pixel: its pixels multiply.
    float linear = (2.0 * n * f / (f + n - zNdc * (f - n)) - n) * (1.0 / max(f - n, 1e-4));
    float away = linear - _FocusDistance;
    float perRange = away < 0.0 ? -1.0 / max(_NearFocusRange, 1e-5) : 1.0 / max(_FarFocusRange, 1e-5);
    float blur = clamp(away * perRange, 0.0, 1.0);
    // The first part of each range stays sharp, so the whole car holds focus.
    vec3 c = mix(sharp.rgb, texture(_BlurTex, vUV).rgb, smoothstep(0.45, 1.0, blur));
    c *= _Exposure * (1.0 + 0.08 * _Ilu);
    // Darkens only the far corners: the power keeps the middle untouched.
    vec2 d = (vUV - 0.5) * 1.41421;
    float reach = clamp(dot(d, d), 0.0, 1.0);
#ifdef GARAGE_VIGNETTE_ANY_POWER
    float corner = pow(reach, _VignettePower * 0.25);
#else
    // The power of 2.5 as a square by a square root: the driver makes pow a logarithm and an exponential, each a
    // polynomial run at every pixel.
    float corner = reach * reach * sqrt(reach);
#endif
    c *= 1.0 - corner * (1.0 - _VignetteThreshold);
    vec2 inside = step(vClip.xy, vCanvas) * step(vCanvas, vClip.zw);
    vec4 o = vec4(c, sharp.a) * vColor * _Color;
    o.a *= inside.x * inside.y;
    if (o.a <= 0.002) discard;
    sv_Target = o;
}
