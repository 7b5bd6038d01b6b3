// The garage viewer's last pass: the showroom from "_ColorTex" with a depth of field around the car, an exposure
// and a vignette. "_Ilu" (the focus, 0 .. 1) lifts the light a touch when the camera stands far from the car.
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma property _ColorTex black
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
void main() { gl_Position = SvFullScreenVertex(vUV); }

#pragma fragment
uniform sampler2D _ColorTex;
uniform sampler2D _BlurTex;
uniform sampler2D _DepthTex;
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

void main() {
    vec4 sharp = texture(_ColorTex, vUV);
    // The depth buffer's value made linear between the near and the far plane, 0 .. 1.
    float zNdc = texture(_DepthTex, vUV).r * 2.0 - 1.0;
    float n = _Near;
    float f = _Far;
    float linear = (2.0 * n * f / (f + n - zNdc * (f - n)) - n) / max(f - n, 1e-4);
    float away = linear - _FocusDistance;
    float blur = away < 0.0 ? clamp(-away / max(_NearFocusRange, 1e-5), 0.0, 1.0)
                            : clamp(away / max(_FarFocusRange, 1e-5), 0.0, 1.0);
    // The first part of each range stays sharp, so the whole car holds focus.
    vec3 c = mix(sharp.rgb, texture(_BlurTex, vUV).rgb, smoothstep(0.45, 1.0, blur));
    c *= _Exposure * (1.0 + 0.08 * _Ilu);
    // Darkens only the far corners: the power keeps the middle untouched.
    vec2 d = (vUV - 0.5) * 1.41421;
    float corner = pow(clamp(dot(d, d), 0.0, 1.0), _VignettePower * 0.25);
    c *= 1.0 - corner * (1.0 - _VignetteThreshold);
    sv_Target = vec4(c, sharp.a);
}
