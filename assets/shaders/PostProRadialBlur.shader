// Speed blur: the picture smeared towards the vanishing point, more the farther from the centre; the amount goes
// in alpha so that the composite keeps the middle sharp. The smear is drawn in two passes of this one shader (two
// materials, which share its vertex stage's code): the first averages a few taps close together, the second a few taps
// of the first's picture spread over the whole smear. Together they take as many points along the smear as the
// product of their counts, at the cost of their sum. Only the first pass (RADIAL_BLUR_FINE) jitters its taps, and only
// the second works out the amount, which the composite reads from its picture alone: the rasteriser would do both in
// each pass whatever a property made of them, so each pass's variant leaves out what it has no use for.
#pragma multi_compile _ RADIAL_BLUR_FINE
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma property _MainTex white
#pragma property _StepBlur 0.01
#pragma property _MinDistanceBlur 0
#pragma property _MaxDistanceBlur 1
#pragma property _VerticalFactor 1
#pragma property _CenterScreenCoords 0.5 0.35 0 0
#pragma property _VanishingPointScreenCoords 0.5 0.65 0 0
#pragma property _TapSpacing 0.75

#pragma vertex
uniform float _StepBlur;
uniform float _TapSpacing;
uniform vec4 _VanishingPointScreenCoords;
out vec2 vUV;
// From one tap to the next along the smear, in texture coordinates. It grows linearly with the distance to the
// vanishing point, so the vertices work it out and each pixel only adds it.
out vec2 vTapStep;
void main() {
    gl_Position = SvFullScreenVertex(vUV);
    vTapStep = (_VanishingPointScreenCoords.xy - vUV) * (_StepBlur * _TapSpacing);
}

#pragma fragment
uniform sampler2D _MainTex;
uniform float _StepBlur;
uniform float _MinDistanceBlur;
uniform float _MaxDistanceBlur;
uniform float _VerticalFactor;
uniform vec4 _CenterScreenCoords;
in vec2 vUV;
in vec2 vTapStep;
void main() {
    // Four taps (the passes' count, kRadialTapsPerPass) one step apart. The first pass starts them at a per-pixel
    // offset of up to one step, which blends its few taps into a streak instead of a stack of copies.
#ifdef RADIAL_BLUR_FINE
    float jitter = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    vec2 uv = vUV + vTapStep * jitter;
#else
    vec2 uv = vUV;
#endif
    vec3 c = texture(_MainTex, uv).rgb + texture(_MainTex, uv + vTapStep).rgb +
             texture(_MainTex, uv + 2.0 * vTapStep).rgb + texture(_MainTex, uv + 3.0 * vTapStep).rgb;
    c *= 0.25;
#ifdef RADIAL_BLUR_FINE
    // The second pass reads this picture's colour alone.
    sv_Target = vec4(c, 1.0);
#else
    vec2 fromCentre = (vUV - _CenterScreenCoords.xy) * vec2(1.0, _VerticalFactor);
    float amount = smoothstep(_MinDistanceBlur, max(_MaxDistanceBlur, _MinDistanceBlur + 1e-3), length(fromCentre));
    sv_Target = vec4(c, amount * clamp(_StepBlur * 60.0, 0.0, 1.0));
#endif
}
