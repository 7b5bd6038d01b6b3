// Gaussian blur along "_BlurDirection": (1, 0) across, (0, 1) up and down, nine taps, "_BlurRadius" a quarter of the
// tap spacing in texture widths. With "_TapPairs" above 4 the same reach is covered by that many taps each side, for
// a blur too wide for nine taps to hide their spacing. The two passes of a blur are two materials of this one
// shader, so that the software rasteriser generates its code once for both. The rasteriser runs both sides of the
// choice between the two for every pixel; a blur that always takes one of them names it with a keyword
// (BLUR_NINE_TAPS, BLUR_WIDE) and leaves the other out.
#pragma multi_compile _ BLUR_NINE_TAPS BLUR_WIDE
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma property _MainTex white
#pragma property _BlurRadius 0.004
#pragma property _TapPairs 4
#pragma property _BlurDirection 1 0 0 0

#pragma vertex
out vec2 vUV;
#ifndef BLUR_NINE_TAPS
uniform float _TapPairs;
// The wide blur's weights follow from its count of taps alone: they are worked out once here rather than at every
// pixel, as the first side tap's weight, the ratio by which each tap's factor on the one before falls, and one over
// the weights' sum.
flat out vec3 vTapWeights;
#endif

void main() {
    gl_Position = SvFullScreenVertex(vUV);
#ifndef BLUR_NINE_TAPS
    // The nine-tap blur's shape (its spread is 0.45 of its reach) over `pairs` taps each side: tap i weighs
    // exp(-0.5 (i / spread)^2), the tap before's times exp(-(2i - 1) / (2 spread^2)), a factor that falls by
    // exp(-1 / spread^2) from one tap to the next.
    int pairs = int(_TapPairs);
    float spread = 0.45 * float(pairs);
    float first = exp(-0.5 / (spread * spread));
    float ratio = first * first;
    float sum = 1.0;
    float w = first;
    float factor = first;
    for (int i = 1; i <= pairs; ++i) {
        sum += 2.0 * w;
        factor *= ratio;
        w *= factor;
    }
    vTapWeights = vec3(first, ratio, 1.0 / sum);
#endif
}

#pragma fragment
uniform sampler2D _MainTex;
uniform float _BlurRadius;
uniform float _TapPairs;
uniform vec4 _BlurDirection;
in vec2 vUV;
#ifndef BLUR_NINE_TAPS
flat in vec3 vTapWeights;

// The nine-tap blur's shape over `pairs` taps each side of `reach`, with the weights the vertices worked out.
vec3 WideGaussianBlur(vec2 uv, vec2 reach, int pairs) {
    vec2 step = reach / float(pairs);
    vec3 sum = texture(_MainTex, uv).rgb;
    float w = vTapWeights.x;
    float factor = vTapWeights.x;
    for (int i = 1; i <= pairs; ++i) {
        // A quarter step nearer the centre, as in the nine-tap blur: a step of two texels takes both.
        vec2 offset = step * (float(i) - 0.25);
        sum += (texture(_MainTex, uv + offset).rgb + texture(_MainTex, uv - offset).rgb) * w;
        factor *= vTapWeights.y;
        w *= factor;
    }
    return sum * vTapWeights.z;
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
