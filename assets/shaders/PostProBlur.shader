// Gaussian blur along "_BlurDirection": (1, 0) across, (0, 1) up and down, nine taps, "_BlurRadius" a quarter of the
// tap spacing in texture widths. With "_TapPairs" above 4 the same reach is covered by that many taps each side, for
// a blur too wide for nine taps to hide their spacing. The two passes of a blur are two materials of this one
// shader, so that the software rasteriser generates its code once for both. The rasteriser runs both sides of the
// choice between the two for every pixel; a blur that always takes one of them names it with a keyword
// (BLUR_NINE_TAPS, BLUR_WIDE) and leaves the other out.
#pragma multi_compile _ BLUR_NINE_TAPS BLUR_WIDE
// Blended One Zero, which writes what no blending writes: the software rasteriser generates an unblended full-screen
// pass's code twice (for the blocks it covers whole and for those on its edges) and a blended one's once.
#pragma blend One Zero
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma property _MainTex white
#pragma property _BlurRadius 0.004
#pragma property _TapPairs 4
#pragma property _BlurDirection 1 0 0 0
#pragma property _TapWeights 0.857 0.7345 0.2242 0

#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }

#pragma fragment
uniform sampler2D _MainTex;
uniform float _BlurRadius;
uniform float _TapPairs;
uniform vec4 _BlurDirection;
in vec2 vUV;
#ifndef BLUR_NINE_TAPS
// The wide blur's weights, which follow from its count of taps alone: the first side tap's weight, the ratio by which
// each tap's factor on the one before falls, and one over the weights' sum (see `SetBlurTapPairs`).
uniform vec4 _TapWeights;

// The nine-tap blur's shape over `pairs` taps each side of `reach`.
vec3 WideGaussianBlur(vec2 uv, vec2 reach, int pairs) {
    vec2 step = reach / float(pairs);
    vec3 sum = texture(_MainTex, uv).rgb;
    float w = _TapWeights.x;
    float factor = _TapWeights.x;
    for (int i = 1; i <= pairs; ++i) {
        // A quarter step nearer the centre, as in the nine-tap blur: a step of two texels takes both.
        vec2 offset = step * (float(i) - 0.25);
        sum += (texture(_MainTex, uv + offset).rgb + texture(_MainTex, uv - offset).rgb) * w;
        factor *= _TapWeights.y;
        w *= factor;
    }
    return sum * _TapWeights.z;
}
#endif

void main() {
    // Steps up and down are as long on the screen as steps across.
    vec2 widths = vec2(1.0, sv_ScreenParams.x / max(sv_ScreenParams.y, 1.0));
    vec2 step = _BlurDirection.xy * widths * (_BlurRadius * 4.0);
    int pairs = int(_TapPairs);
#if defined(BLUR_WIDE)
    sv_Target = vec4(WideGaussianBlur(vUV, step * 4.0, pairs), 1.0);
#elif defined(BLUR_NINE_TAPS)
    sv_Target = vec4(SvGaussianBlur(_MainTex, vUV, step, pairs).rgb, 1.0);
#else
    if (pairs > 4) {
        sv_Target = vec4(WideGaussianBlur(vUV, step * 4.0, pairs), 1.0);
    } else {
        sv_Target = vec4(SvGaussianBlur(_MainTex, vUV, step, pairs).rgb, 1.0);
    }
#endif
}
