// Distance-field text of the interface, with outline and glow, clipped like UI.shader. The atlas holds the field in
// every channel: 0.5 on the outline, rising inwards by 1 / (2 * spread) per texel. Widths are fractions of the
// spread; the glow offset is in em, y up. Output is straight alpha.
#pragma tag RenderType Transparent
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma zwrite off
#pragma ztest Always
#pragma cull off
#pragma property _MainTex black
#pragma property _FaceColor 1 1 1 1
#pragma property _OutlineColor 0 0 0 1
#pragma property _GlowColor 0 0 0 0
#pragma property _GlowOuter 1
#pragma property _GlowSoftness 0.5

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
const float kSpread = 8.0;        // Texels; Font::kFieldSpread.
const float kTexelsPerEm = 64.0;  // Font::kFieldPixelsPerEm.

uniform sampler2D _MainTex;
uniform vec4 _FaceColor;
uniform float _FaceDilate;
uniform float _FaceSoftness;
uniform float _OutlineWidth;
uniform vec4 _OutlineColor;
uniform vec4 _GlowColor;
uniform vec4 _GlowOffset;
uniform float _GlowOuter;
uniform float _GlowSoftness;
in vec2 vUV;
in vec4 vColor;
in vec2 vCanvas;
flat in vec4 vClip;

// Draws `above` (straight alpha) over `premultipliedBelow`; the result is premultiplied.
vec4 Over(vec4 premultipliedBelow, vec4 above) {
    return vec4(above.rgb * above.a, above.a) + premultipliedBelow * (1.0 - above.a);
}

void main() {
    vec2 inside = step(vClip.xy, vCanvas) * step(vCanvas, vClip.zw);
    if (inside.x * inside.y <= 0.0) discard;
    vec2 atlasSize = vec2(textureSize(_MainTex, 0));
    float field = texture(_MainTex, vUV).r;

    // Half a screen pixel in field units, from how many texels one pixel covers: edges stay crisp at any size.
    vec2 texels = vUV * atlasSize;
    float texelsPerPixel = 0.5 * (length(dFdx(texels)) + length(dFdy(texels)));
    float smoothing = max(0.25 * texelsPerPixel / kSpread, 1e-4) + 0.5 * _FaceSoftness;

    float edge = 0.5 - 0.5 * _FaceDilate;
    float faceAlpha = smoothstep(edge - smoothing, edge + smoothing, field);
    vec4 face = vColor * _FaceColor;
    face.a *= faceAlpha;

    float outlineEdge = edge - 0.5 * _OutlineWidth;
    float outlineAlpha = smoothstep(outlineEdge - smoothing, outlineEdge + smoothing, field);
    outlineAlpha *= clamp(0.5 * _OutlineWidth / smoothing, 0.0, 1.0);
    vec4 outline = vec4(_OutlineColor.rgb, _OutlineColor.a * outlineAlpha * vColor.a);

    vec2 glowShift = vec2(_GlowOffset.x, -_GlowOffset.y) * kTexelsPerEm / atlasSize;
    float glowField = texture(_MainTex, vUV - glowShift).r;
    float reach = max(0.5 * _GlowOuter, 1e-4);
    float glow = clamp(1.0 + (glowField - edge) / reach, 0.0, 1.0);
    glow = pow(glow, 1.0 + 4.0 * (1.0 - _GlowSoftness));
    vec4 glowColor = vec4(_GlowColor.rgb, _GlowColor.a * glow * vColor.a);

    vec4 result = Over(Over(vec4(0.0), glowColor), outline);
    result = Over(result, face);
    if (result.a <= 0.002) discard;
    sv_Target = vec4(result.rgb / result.a, result.a);
}
